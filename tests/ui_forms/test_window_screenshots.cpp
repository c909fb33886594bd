// A picture of every window built from a form, and of every page of its
// page and tab panels, in English and in French, under
// <build>/screenshots/windows/<language>/, for people to look at.
#include "framework/ui/Window.h"
#include "tests/support/FormCheck.h"
#include "tests/support/TestSupport.h"
#include "tests/ui_forms/FormWindows.h"

namespace {

using FormWindows::Case;

class WindowScreenshots : public FormWindows::Fixture {};

TEST_P(WindowScreenshots, AreTakenInBothLanguages) {
    const Case &c = GetParam();
    for (const char *language : {"en", "fr"}) {
        Ref<Window> w = Open(c, QString::fromLatin1(language));
        ASSERT_TRUE(w) << c.name;
        const QStringList shots = TestSupport::SaveFormScreenshots(
            *w, c.table(), QStringLiteral("windows/%1/%2").arg(language, c.name));
        EXPECT_FALSE(shots.contains(QString()))
            << "a screenshot of " << c.name << " in " << language << " could not be saved";
        w->Close(true);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowScreenshots, ::testing::ValuesIn(FormWindows::All()),
                         TestSupport::NameOfCase());

} // namespace
