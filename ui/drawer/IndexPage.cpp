/*
 * Sets which index page controls are enabled and which of them make the thumbnails stale, and
 * steps the thumbnail size by its arrows. The arrows start from the stored size, not from the
 * field's text, and pass the bounded result to one helper that updates setting, field and marks
 * together. The thumbnail check box governs all the enabling rules, alone or along with a second
 * box.
 */
#include "ui/drawer/IndexPage.h"

#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/ui/EditField.h"
#include "ui/drawer/FloatSettings.h"

#include <algorithm>

namespace {

// These bounds serve both the field's change rule and the arrows, so typing and stepping share one
// range.
constexpr int SmallestSize = 0;
constexpr int LargestSize = 200;

const QString ThumbsBox = QStringLiteral("CheckThumbsInIndex");

// Shows size in the field, whose own change stores it, then marks the
// thumbnails stale and the document modified even when the size stayed at
// a bound: the click was a change the user asked for.
void StepSize(FloatSettingsWindow &w, int size) {
    // While the window is warming up a step is dropped whole: nothing is stored, shown or marked.
    if (w.WarmingUp())
        return;
    SettingsRegistry::Assign(SettingsRegistry::Named("ZuvuroStrings.Taille"), size);
    w.Get<EditField>(QStringLiteral("EditTaille"))->SetText(QString::number(size));
    DrawerRules::ThumbnailsNoLongerMatch();
    DrawerRules::MarkChanged(w);
}

} // namespace

std::vector<ChangeRule> IndexPage::ChangeRules() {
    return {
        {.Control = "EditTaille",
         .ClearsThumbs = true,
         .Bounds = std::pair{SmallestSize, LargestSize}},
        {.Control = "PopupThumbsSize", .ClearsThumbs = true},
        {.Control = "PopupImageQuality", .ClearsThumbs = true},
    };
}

std::vector<EnablingRule> IndexPage::EnablingRules() {
    using DrawerRules::Checked;
    return {
        {.Sources = {ThumbsBox},
         .Controls = {"PopBorder", "PopWhereOpen", "PopupCadres", "CheckLimitImagePage",
                      "EditTaille", "DimensionArrows", "PopupThumbsSize", "PopupImageQuality",
                      "CheckThumbsTable"},
         .When = [](const FloatSettingsWindow &w) { return Checked(w, ThumbsBox); }},
        {.Sources = {ThumbsBox, "CheckLimitImagePage"},
         .Controls = {"EditImagePage"},
         .When =
             [](const FloatSettingsWindow &w) {
                 // Both boxes are tested because a box that is merely disabled can still be
                 // checked.
                 return Checked(w, ThumbsBox) && Checked(w, "CheckLimitImagePage");
             }},
        {.Sources = {ThumbsBox, "CheckThumbsTable"},
         .Controls = {"PopColumns", "PopTableBorder", "PopPosInTable", "PopCellPadding",
                      "PopCellSpacing"},
         .When =
             [](const FloatSettingsWindow &w) {
                 return Checked(w, ThumbsBox) && Checked(w, "CheckThumbsTable");
             }},
    };
}

void IndexPage::DimensionArrows_Up() {
    const int size = ZuvuroStrings::Taille;
    // A stored -5 becomes 0, not -4; 200 steps to 201 and is clamped back to 200; 250 also ends at
    // 200.
    StepSize(w_,
             std::clamp(size < SmallestSize ? SmallestSize : size + 1, SmallestSize, LargestSize));
}

void IndexPage::DimensionArrows_Down() {
    const int size = ZuvuroStrings::Taille;
    // The mirror of the upward step: 250 becomes 200, not 249, while 0 steps to -1 and is clamped
    // back to 0.
    StepSize(w_,
             std::clamp(size > LargestSize ? LargestSize : size - 1, SmallestSize, LargestSize));
}
