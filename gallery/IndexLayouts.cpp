// The two other forms of an index page's thumbnails: the inline run of links
// (without a table) and the frame of decoration pieces around a table cell.
#include "core/host/ProgressHelpers.h"
#include "core/images/DecorationLibrary.h"
#include "core/images/Thumbnails.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "gallery/HTMLHelpers.h"
#include "gallery/MakeAllHTML.h"
#include "gallery/PageLines.h"

void MakeAllHTML::WriteInlineThumbnails(IndexPage &page) {
    QString line;
    for (int itemIndex = page.PageFirstItem; itemIndex <= page.PageLastItem; ++itemIndex) {
        ZuvuroInterface::FixValueProgress(itemIndex);
        const Ref<MyImageItemType> item = MyImgFiles(itemIndex);
        const QString name = item->Chemin->Name();
        // The inline run links the picture file or the picture's page and
        // knows no window targets; for the server-side and lightbox choices
        // it takes the table's address without its attributes.
        QString address;
        if (ZuvuroHTML::ImagesInHTML == IndexLayout::PictureFiles)
            address = ZuvuroHTML::OSize(DifFold(MyIndexFolder, item->Chemin));
        else if (ZuvuroHTML::ImagesInHTML == IndexLayout::HTMLPages)
            address = ZuvuroHTML::OSize(Dif_IdxF_HTMLF + PicturePageName(itemIndex));
        else
            address = IndexLinkTarget(itemIndex, false).Address;
        if (address.startsWith(QLatin1String("javascript:")))
            address = ZuvuroHTML::OSize(DifFold(MyIndexFolder, item->Chemin));

        // A thumbnail is shown once the list's thumbnails are all made, or
        // when this one is there already: a thumbnail worker started by the
        // same command may still be at work.
        const Ref<FolderItem> mini = ZuvuroFichiers::TheMini(item->Chemin);
        const bool thumb = ZuvuroStrings::ThumbsAvailable || (mini && mini->Exists());
        QString title, picture;
        if (thumb) {
            title = item->Description;
            picture = ZuvuroHTML::OSize(DifFold(MyIndexFolder, mini));
        }
        const QString text =
            !thumb || ZuvuroFichiers::ImagesAndTexts ? ZuvuroHTML::HtmlizeText(name) : QString();
        line += ZuvuroHTML::HtmlLink(address, text, title, QString(), QString(), picture, QString(),
                                     QString(), ZuvuroStrings::ThumbsBorder, true);
        GiveWay();
    }
    page.PageStream->WriteLine(line);
}

void MakeAllHTML::WriteFramedCell(IndexPage &page, int itemIndex) {
    Ref<TextOutputStream> &out = page.PageStream;
    const PageLines::LineSink sink = [&](const QString &line) { out->WriteLine(line); };
    // Asked for twice, as before: the cell itself may change nothing, but the
    // frame must never be opened without being closed the same way.
    auto framed = [] { return !ZuvuroStrings::IsNoneName(ZuvuroFichiers::CadreName); };
    auto pieces = [&] {
        return PageLines::LoadedFramePieces([&](const QString &name) {
            return ZuvuroHTML::OSize(Dif_IdxF_PictF +
                                     ZuvuroFichiers::GetDestinationCadreName(name));
        });
    };
    const PageLines::FrameStyle style;
    if (framed())
        PageLines::WriteFrameOpening(sink, pieces(), style);
    WriteThumbnailCell(page, itemIndex);
    if (framed())
        PageLines::WriteFrameClosing(sink, pieces(), style);
}
