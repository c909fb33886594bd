#include "ui/drawer/ImagePage.h"

#include "gallery/HTMLHelpers.h"
#include "ui/drawer/DrawerControls.h"
#include "ui/drawer/FloatSettings.h"

namespace {

// The pages of single pictures that the kind pop-up offers: rows 0 (none),
// 4 and 5 (the lightboxes) write no picture page of the program's own.
bool WritesPicturePages(int row) {
    return row != 0 && row != 4 && row != 5;
}
constexpr int CustomLinkRow = 6;

QString RefusedLink(const QString &link) {
    if (ZuvuroHTML::IsScriptAddress(link))
        return QStringLiteral("A custom link cannot run a script (\"javascript:\"); the link "
                              "stays as it was.");
    return {};
}

} // namespace

std::vector<ChangeRule> ImagePage::ChangeRules() {
    std::vector<ChangeRule> rules;
    for (const char *control :
         {"CheckBoxTitreImagesPages", "CheckBoxResizeImagesWhileAll", "CheckImagesAndTextsInImage",
          "CheckPutImageDimensionInImage", "CheckPutFileSizeInImage", "CheckDescriptionInImage",
          "PopupRBIW", "PopupLinksInImageHTML", "PopupLinksOnImages"})
        rules.push_back({.Control = control});
    // The delay belongs to the document like every other setting; only the
    // index preview has nothing to show of it (the preview's rule).
    rules.push_back({.Control = "PopupHTMLSlideShowDelay"});
    return rules;
}

std::vector<EnablingRule> ImagePage::EnablingRules() {
    return {
        {.Sources = {"PopupRBIW"},
         .Controls = {"PopupLinksInImageHTML", "PopupLinksOnImages", "PopImagesBorder",
                      "CheckImagesAndTextsInImage", "CheckPutImageDimensionInImage",
                      "CheckDescriptionInImage", "CheckPutFileSizeInImage",
                      "CheckBoxTitreImagesPages"},
         .When =
             [](const FloatSettingsWindow &w) {
                 return WritesPicturePages(DrawerRules::Row(w, "PopupRBIW"));
             }},
        {.Sources = {"PopupLinksOnImages"},
         .Controls = {"EditCustomLinkFromImage", "BevelEditPersonnalizedLink"},
         .When =
             [](const FloatSettingsWindow &w) {
                 return DrawerRules::Row(w, "PopupLinksOnImages") == CustomLinkRow;
             }},
    };
}

void ImagePage::BevelEditPersonnalizedLink_Action() {
    // A link is one line: the one-line editor keeps line breaks out of it.
    static const DrawerControls::FieldEditor editor{
        "BevelEditPersonnalizedLink",
        "EditCustomLinkFromImage",
        "ZuvuroHTML.PersonnalizedLink",
        true,
        {"ZuvuroStrings.StaticLinkToPersonnalized", "Custom link"},
        {"ZuvuroStrings.TextExplainCustomLink", "Custom link url"},
        false,
        RefusedLink};
    DrawerControls::EditFieldText(w_, editor);
}
