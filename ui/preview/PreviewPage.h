#pragma once
#include "core/images/ImageList.h"
#include "framework/core/Ref.h"

#include <QString>
#include <optional>
#include <vector>

class FolderItem;

// The first index page of a source folder as the HTML preview shows it: the
// gallery's head, colours, title, thumbnails (a table or a run of links),
// slideshow link, footer and badge, with every picture and decoration
// addressed by its file URL on this disk so that the page needs no site.
// The open folder's pictures come in the image list's order, the gallery's;
// any other folder is read as it lies on disk each time: nothing is cached.
//
// A build never touches the progress bar and shows no alert: whatever fails
// ends the build, and the caller keeps the page it showed before.
class PreviewPage {
  public:
    // The page for folder; nothing when there is no folder (any more) or
    // when the build failed part-way.
    std::optional<QString> Build(const Ref<FolderItem> &folder);

    // The file URL of target: "file://localhost/volumes/" and its absolute
    // path without the leading "/", a folder's ending with "/"; nothing is
    // escaped. base is not read. A nil target raises NilObjectException.
    static QString DifFold(const Ref<FolderItem> &base, const Ref<FolderItem> &target);
    // The opening BODY tag, its background taken from the decoration
    // libraries (the user's overlay first).
    static QString EcrireCouleursPreview();
    // The badge's file: written into the run's private folder by every
    // build that shows it.
    static Ref<FolderItem> BadgeFile();

  private:
    void Line(const QString &text);
    void FillItems(const Ref<FolderItem> &folder);
    void FillOpenItems(const Ref<FolderItem> &folder);
    void FillFolderItems(const Ref<FolderItem> &folder);
    bool PageIsFull() const;
    void EcrireHEAD(const QString &title);
    void EcrireTitle(const Ref<FolderItem> &folder);
    void EcrireSupport();
    void WriteTable();
    void WriteThumbnailCell(int k);
    void WriteCaptionCell(int k);
    void WriteInline();
    void WriteClosing();

    QString s; // the page being built
    std::vector<Ref<MyImageItemType>> items_;
    int lastIndex_ = -1;
    QString Dif_IdxF_HTMLF; // prefix of picture and slideshow pages: none here
};
