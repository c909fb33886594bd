/*
 * Builds the HTML for a run of gallery items by appending one link per item to a single string,
 * taking the addresses from the caller's two callbacks and the rest from the current settings.
 */
#include "gallery/InlineThumbnails.h"

#include "app/ProgressHelpers.h"
#include "core/images/ImageList.h"
#include "core/images/Thumbnails.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "gallery/HTMLHelpers.h"

// Both ends are included: first 0 and last 2 give three links, while first 3 and last 2 give an
// empty string.
QString InlineThumbnailLine(const ImageItemList &items, int first, int last,
                            const InlineThumbnailSite &site) {
    QString line;
    for (int i = first; i <= last; ++i) {
        ZuvuroInterface::FixValueProgress(i);
        const Ref<MyImageItemType> item = items(i);
        const QString address = site.PictureAddress(i);
        // Read at every item: the thumbnail worker of the same command may
        // end while the pages are written.
        const bool thumbs = ZuvuroStrings::ThumbsAvailable;
        QString title, picture;
        if (thumbs) {
            // HtmlLink escapes its attribute values itself.
            title = item->Description;
            picture = ZuvuroHTML::OSize(
                site.DifFold(site.IndexFolder, ZuvuroFichiers::TheMini(item->Chemin)));
        }
        // Testing the same copy of the flag as above gives each link a picture or a name, even if
        // the setting changes in between.
        const QString text = !thumbs || ZuvuroFichiers::ImagesAndTexts
                                 ? ZuvuroHTML::Htmlize(item->Chemin->Name())
                                 : QString();
        line += ZuvuroHTML::HtmlLink(address, text, title, QString(), QString(), picture, QString(),
                                     QString(), ZuvuroStrings::ThumbsBorder, true);
        // Other threads may run here, so the caller's list, held by reference, must keep its items
        // up to last until the return.
        if (OnFiber())
            Yield();
    }
    return line;
}
