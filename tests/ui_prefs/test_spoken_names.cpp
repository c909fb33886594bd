// What a screen reader says of the controls of the preferences, the
// assistant and the about window: every control a user can work has a
// name, the label beside it or words of its own.
#include "framework/core/LocalizedText.h"
#include "framework/forms/FormWindow.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/EditField.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/StaticText.h"
#include "tests/support/AccessibleNames.h"
#include "tests/support/PreferencesSetup.h"
#include "ui/prefs/About.h"
#include "ui/prefs/Assistant.h"
#include "ui/prefs/WindowPrefs.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A field named by its label, a field alone, a box with its caption, a
// "..." button alone and a label: the walk names only the two silent ones.
class SomeSilentControls : public FormWindow {
  public:
    FormTable Form() const override {
        using Forms::Kind;
        FormTable form;
        form.Properties = {.Name = "SomeSilentControls", .Width = 300, .Height = 200};
        form.Rows = {
            {.Name = "Label",
             .Kind = Kind<StaticText>(),
             .Place = {10, 10, 80, 20},
             .Text = "Size"},
            {.Name = "Named", .Kind = Kind<EditField>(), .Place = {100, 10, 80, 20}},
            {.Name = "Lone", .Index = 0, .Kind = Kind<EditField>(), .Place = {100, 80, 80, 20}},
            {.Name = "Box", .Kind = Kind<CheckBox>(), .Place = {10, 130, 80, 20}, .Text = "Wrap"},
            {.Name = "Dots",
             .Kind = Kind<PushButton>(),
             .Place = {200, 160, 30, 20},
             .Text = "..."},
        };
        return form;
    }
};

TEST(SpokenNames, TheWalkNamesTheOperableControlsThatSayNothing) {
    auto w = MakeRef<SomeSilentControls>();
    w->Create();
    EXPECT_EQ(TestSupport::SpokenName(*w->Control(QStringLiteral("Named"))), "Size");
    EXPECT_EQ(TestSupport::UnnamedControls(*w),
              QStringList({"Lone(0) EditField", "Dots PushButton"}));
    const ::testing::AssertionResult named = TestSupport::EveryControlIsNamed(*w);
    EXPECT_FALSE(named);
    EXPECT_NE(std::string(named.message()).find("Lone(0) EditField"), std::string::npos);
    w->Close(true);
}

// A control the window's own words do not name well, and what it is called
// instead.
struct Spoken {
    const char *control;
    int index;
    const char *en, *fr;
};

struct Made {
    const char *name;
    std::function<Ref<Window>()> make;
    std::vector<Spoken> wants;
};

class WindowNames : public TestSupport::WithPreferences<>,
                    public ::testing::WithParamInterface<Made> {
  protected:
    void TearDown() override { Localization::SetLanguage("en"); }
};

TEST_P(WindowNames, EveryControlAUserCanWorkIsNamedInBothLanguages) {
    for (const char *language : {"en", "fr"}) {
        SCOPED_TRACE(language);
        Localization::SetLanguage(language);
        Ref<Window> w = GetParam().make();
        ASSERT_TRUE(w);
        EXPECT_TRUE(TestSupport::EveryControlIsNamed(*w));
        const bool en = QLatin1String(language) == QLatin1String("en");
        for (const Spoken &want : GetParam().wants) {
            const QString name = QString::fromLatin1(want.control);
            ::Control *c = want.index < 0 ? w->Control(name) : w->Control(name, want.index);
            ASSERT_TRUE(c) << want.control;
            EXPECT_EQ(TestSupport::SpokenName(*c), QString::fromUtf8(en ? want.en : want.fr))
                << want.control << "(" << want.index << ")";
        }
        w->Close(true);
    }
}

const Made kWindows[] = {
    {"Preferences",
     [] { return Ref<Window>(WindowPrefs()); },
     {
         {"TabPanelSection", -1, "Preference pages", "Pages des préférences"},
         {"RadioBrowser", 0, "A browser from the list", "Un navigateur de la liste"},
         {"RadioBrowser", 1, "Another browser, by its creator code",
          "Un autre navigateur, par son code créateur"},
         {"edit", 2, "Browser creator code", "Code créateur du navigateur"},
         // Between the last type's box and its own caption-less box: with
         // no words of its own it was "DAVI".
         {"CheckTypeSup", -1, "Another type code", "Un autre code de type"},
         {"edit", 0, "Another type code", "Un autre code de type"},
         {"CheckExtSup", -1, "Another extension", "Une autre extension"},
         {"edit", 1, "Another extension", "Une autre extension"},
         // Only a pop-up beside it: with no words of its own it was the
         // page's tab.
         {"EditSmall", -1, "Thumbnail name affix", "Affixe du nom des vignettes"},
         {"RadioProgram", 1, "Another program, by its creator code",
          "Un autre programme, par son code créateur"},
         {"edit", 3, "Program creator code", "Code créateur du programme"},
         {"EditFieldStartNumbering", -1, "Start numbering with", "Commencer la numérotation à"},
     }},
    {"Assistant",
     [] { return Ref<Window>(Assistant()); },
     {{"PushButtonNext", -1, "Next >", "Suivant >"}}},
    {"About",
     [] { return Ref<Window>(about()); },
     {{"CanvasZelvaro", -1, "About Vignora Pro", "À propos de Vignora Pro"}}},
};

INSTANTIATE_TEST_SUITE_P(Windows, WindowNames, ::testing::ValuesIn(kWindows),
                         [](const auto &info) { return std::string(info.param.name); });
} // namespace
