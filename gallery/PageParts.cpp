// The parts every generated page shares: the head, the title block, the
// made-with badge and the caption under a single picture; and the loop that
// writes one page per item.
#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/PageAssets.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Fonts.h"
#include "framework/graphics/PictureFiles.h"
#include "gallery/HTMLHelpers.h"
#include "gallery/MakeAllHTML.h"
#include "gallery/PageLines.h"
#include "gallery/SiteInfo.h"

// Runs the loop that writes one HTML page per item and supplies the blocks those pages share.
// WriteItemPages takes the indices 0 to z in order, asks pageName for a file name, opens the page,
// lets writePage fill it and closes it before going on. The callback calls EcrireHEAD, EcrireTitle
// and EcrireSupport on the stream it was handed, so the order of its calls is the order on the
// page. LegendeInImage is different: it returns its text, and the caller places it. Global
// settings decide which blocks appear.
void MakeAllHTML::WriteItemPages(const QString &placeCode,
                                 const std::function<QString(int itemIndex)> &pageName,
                                 const PageBody &writePage) {
    // Declared outside the guarded block so that the failure path below can still reach the page
    // that was open.
    Ref<TextOutputStream> stream;
    // One guard covers the whole loop, so a failure on one page also ends the run for the pages
    // after it.
    if (ZuvuroErreurs::Guard(placeCode,
                             [&] {
                                 // z is the last index, not the count: with z = 4 the maximum is 5
                                 // and the loop reports 0 to 4.
                                 ZuvuroInterface::FixMaxProgress(z + 1);
                                 for (int i = 0; i <= z; ++i) {
                                     ZuvuroInterface::FixValueProgress(i);
                                     const QString name = pageName(i);
                                     // Nil when the name is no file name ("/" in it).
                                     Ref<FolderItem> file = MyHTMLFolder->Child(name);
                                     // The new page takes the former one's place only once
                                     // complete.
                                     stream = ZuvuroHTML::CreatePageFile(file);
                                     stream.get(); // a page that cannot be made is a missing object
                                     stream->WriteLine(QStringLiteral("<HTML>"));
                                     writePage(i, name, stream);
                                     EndPage(stream, file);
                                     // Comes after EndPage, so no half-written page is open while
                                     // the run gives way.
                                     GiveWay();
                                 }
                             },
                             {.PassDiskFull = true, .Folder = RunFolder()}))
        return;
    ZuvuroInterface::FixNullProgress();
    // The page being written stays as far as it got.
    CloseAfterFailure(stream);
}

void MakeAllHTML::EcrireHEAD(Ref<TextOutputStream> &stream, const QString &headTitle,
                             bool withScript, const QString &refreshURL, int refreshDelay) {
    // WriteHead knows nothing of the stream: it hands over its lines one at a time, and the lambda
    // writes them to the page.
    ZuvuroErreurs::Guard(QStringLiteral("ECRHAD"),
                         [&] {
                             PageLines::WriteHead(
                                 [&](const QString &line) { stream->WriteLine(line); }, headTitle,
                                 withScript, refreshURL, refreshDelay, true);
                         },
                         {.PassDiskFull = true, .Folder = RunFolder()});
}

void MakeAllHTML::EcrireTitle(const Ref<FolderItem> &imagesFolder, Ref<TextOutputStream> &stream,
                              bool isIndexPage, const QString &prefix) {
    // Index pages follow their own setting. Other pages also drop the title when links open
    // through a script.
    const bool wanted = isIndexPage ? ZuvuroStrings::TitlePut
                                    : ZuvuroHTML::TitleInImage &&
                                          ZuvuroStrings::PutTargetWindow != LinkTarget::Script;
    if (!wanted)
        return;
    QString line;
    if (ZuvuroStrings::TitleAsBanner) {
        // A banner that is missing or unreadable leaves the line empty.
        Ref<FolderItem> files =
            ZuvuroFichiers::CalculerDossierSpecial(ZuvuroFichiers::FilesFolderName, imagesFolder);
        Ref<FolderItem> banner = files ? files->Child(QStringLiteral("banner.png")) : nullptr;
        // A default QSize is invalid, so a missing banner and one whose size cannot be read take
        // the same path below.
        const QSize size = banner ? PictureFileSize(banner) : QSize();
        if (size.isValid())
            line = PageLines::BannerLine(ZuvuroHTML::OSize(prefix + QStringLiteral("banner.png")),
                                         size);
    } else {
        line = PageLines::TitleLine();
    }
    // Once a title is wanted a line is written even if it is empty; only the early return above
    // writes nothing.
    stream->WriteLine(line);
}

void MakeAllHTML::EcrireSupport(Ref<TextOutputStream> &stream, const Ref<FolderItem> &imagesFolder,
                                bool isIndexPage, const QString &prefix) {
    if (!isIndexPage || !ZuvuroHTML::Support)
        return;
    // The folder serves this call only, while the address in the page comes from the prefix, so
    // the caller must pass two that belong together.
    ZuvuroFichiers::CreateSupport(imagesFolder);
    stream->WriteLine(
        PageLines::BadgeLine(ZuvuroHTML::OSize(prefix + QStringLiteral("support.jpg")),
                             ZuvuroFichiers::wSupport, ZuvuroFichiers::hSupport));
}

QString MakeAllHTML::LegendeInImage(int itemIndex, const QString &shownName, int pictureWidth,
                                    int pictureHeight, const QString &sizeText,
                                    const QString &descriptionText) {
    (void)itemIndex;
    // Each part brings its own leading break, so the caption can directly follow the picture and
    // is empty when no part applies. With only dimensions and file size on, a 640 by 480 picture
    // of size text "90 KB" gives "<br>640x480<br>(90 KB)".
    QString out;
    if (ZuvuroHTML::PutDescriptionInImage && !descriptionText.isEmpty())
        out += QStringLiteral("<br>") + ZuvuroHTML::HtmlizeText(descriptionText);
    if (ZuvuroHTML::ImagesAndTextsInImage)
        out += QStringLiteral("<br>") + ZuvuroHTML::HtmlizeText(shownName);
    if (ZuvuroHTML::ImagesDimensionsInImage)
        out += QStringLiteral("<br>") + Text::Str(pictureWidth) + QLatin1Char('x') +
               Text::Str(pictureHeight);
    if (ZuvuroHTML::FilesSizesInImage)
        out += QStringLiteral("<br>(") + sizeText + QLatin1Char(')');
    return out;
}
