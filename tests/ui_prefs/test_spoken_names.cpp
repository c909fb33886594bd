// What a screen reader says of the controls of the preferences, the
// assistant and the about window: every control a user can work has a
// name, the label beside it or words of its own.
#include "framework/forms/FormWindow.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/EditField.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/StaticText.h"
#include "tests/support/AccessibleNames.h"

#include <gtest/gtest.h>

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

} // namespace
