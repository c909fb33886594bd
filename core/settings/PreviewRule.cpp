#include "core/settings/PreviewRule.h"

#include <QSet>
#include <QString>

namespace PreviewRule {

namespace {

const QSet<QString> &LeftForTheNextRebuild() {
    static const QSet<QString> names = {
        // The preview window's place and whether it is shown.
        "ZuvuroStrings.PreviewHTMLLeft",
        "ZuvuroStrings.PreviewHTMLTop",
        "ZuvuroStrings.PreviewHTMLWidth",
        "ZuvuroStrings.PreviewHTMLHeight",
        "ZuvuroStrings.ShowPreviewWindow",
        // Whether the thumbnails made still match: nothing on the page.
        "ZuvuroStrings.ThumbsAvailable",
        // The site's folders and its index page's name.
        "ZuvuroFichiers.OriginalsFolderName",
        "ZuvuroFichiers.FilesFolderName",
        "ZuvuroFichiers.SkippedFolderName",
        "ZuvuroStrings.minidir",
        "ZuvuroStrings.htmldir",
        "ZuvuroFichiers.IndexFolder",
        "ZuvuroFichiers.IndexName",
        // Index page settings the preview's page leaves out.
        "ZuvuroHTML.InsertTextWhenNoImage",
        "ZuvuroFichiers.ImageQuality",
        "ZuvuroStrings.PutTargetWindow",
        // The head's description, keywords and code, and the home link.
        "ZuvuroStrings.HTMLDescription",
        "ZuvuroStrings.Keywords",
        "ZuvuroHTML.HeadHead",
        "ZuvuroStrings.StringHome",
        // The picture pages and their slideshow.
        "ZuvuroHTML.TitleInImage",
        "ZuvuroStrings.ResizeImagesWhileAll",
        "ZuvuroHTML.ImagesAndTextsInImage",
        "ZuvuroHTML.ImagesDimensionsInImage",
        "ZuvuroHTML.FilesSizesInImage",
        "ZuvuroHTML.PutDescriptionInImage",
        "ZuvuroHTML.ImagesInHTML",
        "ZuvuroHTML.LinksInImageHTML",
        "ZuvuroHTML.LinksOnImages",
        "ZuvuroStrings.HTMLSlideShowDelay",
        // The batch tools.
        "ZuvuroStrings.TailleAll",
        "ZuvuroStrings.Size4Pics",
        "ZuvuroFichiers.ImageQualityAll",
        // The watermark's picture and text (its colour rebuilds).
        "ZuvuroFichiers.CopyrightPictureName",
        "ZuvuroFichiers.CopyrightPictureIndex",
        "ZuvuroFichiers.CopyrightString",
        "ZuvuroFichiers.CopyrightPolice",
        "ZuvuroFichiers.CopyrightTextSize",
        "ZuvuroFichiers.CopyrightTransparency",
        "ZuvuroFichiers.CopyrightPosition",
        // The slideshow movie.
        "ZuvuroStrings.QuicktimeDuration",
        "ZuvuroStrings.QuicktimeFramePerEffect",
    };
    return names;
}

} // namespace

bool RebuildsAtOnce(QAnyStringView setting) {
    return !LeftForTheNextRebuild().contains(setting.toString());
}

} // namespace PreviewRule
