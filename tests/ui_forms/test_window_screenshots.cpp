// A picture of every window built from a form, and of every page of its
// page and tab panels, in English and in French, under
// <build>/screenshots/windows/<language>/, for people to look at. Each
// language runs in a process of its own, so that the menu bar, built once
// per start, is in the window's language too.
#include "framework/ui/Window.h"
#include "tests/support/FormCheck.h"
#include "tests/support/TestSupport.h"
#include "tests/ui_forms/FormWindows.h"

#include <tuple>

namespace {

using FormWindows::Case;
using Shot = std::tuple<Case, const char *>;

class WindowScreenshots : public FormWindows::Program,
                          public ::testing::WithParamInterface<Shot> {};

TEST_P(WindowScreenshots, AreTakenInTheirLanguage) {
    const auto &[c, language] = GetParam();
    Ref<Window> w = Open(c, QString::fromLatin1(language));
    ASSERT_TRUE(w) << c.name;
    const QStringList shots = TestSupport::SaveFormScreenshots(
        *w, c.table(), QStringLiteral("windows/%1/%2").arg(language, c.name));
    EXPECT_FALSE(shots.contains(QString()))
        << "a screenshot of " << c.name << " in " << language << " could not be saved";
    w->Close(true);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowScreenshots,
                         ::testing::Combine(::testing::ValuesIn(FormWindows::All()),
                                            ::testing::Values("en", "fr")),
                         [](const ::testing::TestParamInfo<Shot> &info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param);
                         });

} // namespace
