#pragma once
#include "core/images/CommandRun.h"
#include "core/images/ImageList.h"
#include "core/images/WorkList.h"
#include "core/settings/SettingsModes.h"
#include "framework/core/Ref.h"
#include "framework/files/FileAccess.h"
#include "framework/threads/Thread.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <memory>

class FolderItem;
class QByteArray;
class TextOutputStream;
namespace ZuvuroFichiers {
struct PreparedPicture;
class BackupRecord;
} // namespace ZuvuroFichiers

// The make-all worker: builds the whole web site of one picture folder on a
// cooperative thread. The make-pages starter creates one, sets
// MyImagesFolder (and IsMetaFolder) and calls Run once; the worker lives
// until its run ends.
//
// A run gathers the items to publish with their sizes, resolves and creates
// the site's folders and the relative addresses between them, writes the
// picture pages, the slideshow pages and the index pages, then records the
// first index page, enables the step that opens it and posts "Make all
// completed".
class MakeAllHTML : public Thread {
  public:
    // The name the command table and the starters know the worker by.
    static constexpr char WorkerName[] = "MakeAllHTML";

    Ref<FolderItem> MyImagesFolder;
    bool IsMetaFolder = false; // nothing depends on it
    // The items to publish, 0 to z: the run's own, taken when it starts. For
    // the folder open in the browser window they are copies of the image
    // list's items, taken in one go: the user's edits of the list meanwhile
    // (another folder opened among them) change nothing of the run, and the
    // sizes the run measures are written into the list's items too, so that
    // they are seen there.
    ImageItemList MyImgFiles;
    QString PageNum; // number text of the index page being written
    Ref<FolderItem> MyIndexFolder;
    Ref<FolderItem> MyHTMLFolder;
    Ref<FolderItem> MyOriginalsFolder;
    int NumberPages = 0;
    // The page limit the site is being written with, fixed as its pages are
    // counted: every page of one writing of the site agrees on it.
    bool LimitPages = false;
    int PerPage = 0;
    // The make-pages command hands the run the folder's thumbnails: they are
    // made in the resize step's pass, from the same reading of each picture,
    // and the run posts "Thumbs created" as the thumbnail worker would.
    bool MakesThumbnails = false;

  protected:
    void Event_Run() override;

    // Page parts that every page writer shares.
    void EcrireSupport(Ref<TextOutputStream> &stream, const Ref<FolderItem> &imagesFolder,
                       bool isIndexPage, const QString &prefix);
    void EcrireHEAD(Ref<TextOutputStream> &stream, const QString &headTitle, bool withScript,
                    const QString &refreshURL, int refreshDelay);
    void EcrireTitle(const Ref<FolderItem> &imagesFolder, Ref<TextOutputStream> &stream,
                     bool isIndexPage, const QString &prefix);
    QString LegendeInImage(int itemIndex, const QString &shownName, int pictureWidth,
                           int pictureHeight, const QString &sizeText,
                           const QString &descriptionText);

    // One page per item of the run, in the html folder under pageName(i):
    // the progress bar counts the items, writePage(i, pageName, stream)
    // writes what stands between "<HTML>" and the page's end, and each page
    // takes the former one's place only once complete. A failure is told
    // under placeCode (a full disk goes on to the run); the page being
    // written then stays as far as it got.
    using PageBody =
        std::function<void(int itemIndex, const QString &pageName, Ref<TextOutputStream> &stream)>;
    void WriteItemPages(const QString &placeCode,
                        const std::function<QString(int itemIndex)> &pageName,
                        const PageBody &writePage);
    void MakeSlideShowFiles();
    void MakeImagesPages();
    void MakeIndexPages();
    // The relative address from a page in from (a folder, or the folder of a
    // file) to target: "../" per folder of from below the common part, the
    // folders down to target's each followed by "/", and a file's name last.
    // Unescaped. A nil argument raises NilObjectException.
    QString DifFold(const Ref<FolderItem> &from, const Ref<FolderItem> &target);
    // The pass that reads every picture once: the resize step (when
    // ResizeImagesWhileAll), the thumbnails (when MakesThumbnails), and the
    // check that finds the pictures that cannot be read (NoteUnreadable).
    void ResizeAllImages();
    // Its steps, in order: the originals and thumbnails folders made; what
    // each item needs; its reading and reductions on the pool; what is done
    // with each prepared picture (a JPEG replaced behind the run, another
    // kind replaced by its JPEG, the thumbnail written); the items following
    // pictures that took new names; the step's alerts and notices.
    struct ResizePass;
    struct PassPicture; // a prepared picture, and what its backup is to it
    void RunResizePass(ResizePass &pass);
    void MakeResizeFolders(ResizePass &pass);
    void PlanResizePass(ResizePass &pass);
    std::function<PassPicture()> PreparationOf(const ResizePass &pass, size_t i);
    void TakePrepared(ResizePass &pass, size_t i, const PassPicture &made);
    void ReplaceJPEGBehind(ResizePass &pass, size_t i, const PassPicture &made,
                           const QByteArray &data);
    void ReplaceByJPEG(ResizePass &pass, MyImageItemType &item, const PassPicture &made,
                       const QByteArray &data);
    void FollowRenamedPictures(ResizePass &pass);
    void EndResizePass(ResizePass &pass);
    // The end of the thumbnails made by the run, as the thumbnail worker ends.
    void EndThumbnails();
    // DifFold between two folders that the site uses as folders, made or
    // not yet made (the files and originals folders come later).
    QString FolderAddress(const Ref<FolderItem> &from, const Ref<FolderItem> &folder);
    static QString FolderPathOf(const Ref<FolderItem> &item, bool isFolder);
    static QString RelativeAddress(const QString &fromFolder, const QString &toFolder,
                                   const QString &fileName);

    // Notification texts of the run and of the resize step.
    static QString EventTitle();
    static QString EventDescription();
    static QString EventTitleResize();
    static QString EventDescriptionResize();

    int z = -1;   // last position in MyImgFiles
    int maxi = 0; // entries of the picture folder minus one
    int MaxWidth = 0;
    int MaxHeight = 0;
    QString Dif_IdxF_HTMLF;
    QString Dif_HTMLF_IdxF;
    QString Dif_HTMLF_PictF;
    QString Dif_IdxF_PictF;
    QString Dif_HTMLF_OrigF;
    QString Dif_HTMLF_ImgF;

    // The yield of the run's loops; then the picture folder must still be
    // where the run found it.
    void GiveWay();
    // The picture folder is still where the run found it, else the run stops
    // (FolderGoneException, reported by the run's handler). Outside a run
    // (the preview's use of the page writers) there is nothing to check.
    void CheckFolderStays() const;
    // A folder of the site, made when missing, only while the picture folder
    // is still where the run found it (it is never made anew).
    void MakeFolder(const Ref<FolderItem> &folder) const;
    // The run (nil outside one): its places, its work list, its notes.
    std::unique_ptr<ZuvuroFichiers::CommandRun> run_;
    // The folder as the run found it, for the handlers of its steps; nil
    // outside a run.
    const Files::FolderIdentity *RunFolder() const;

    // --- the site as a whole
    // Writes every page of the site from the run's items: the picture pages
    // (or the server page), the slideshow pages and the index pages.
    void WriteSite();
    // Writes the site until it names no picture that left: a picture that
    // leaves while the pages are written (moved to the Trash, unchecked,
    // renamed, removed by another program) is left out of every page, the
    // pages that named it written again, its own pages and thumbnail
    // removed. False when pictures kept leaving through every round: the
    // site may still name one of them (the run then announces nothing).
    bool WriteSiteMatchingFolder();
    // The pages the site has now, as its items are (their files' paths).
    QStringList SitePages() const;
    // Removes the pages the run wrote that the site no longer has (the page
    // of a picture that left, the last slideshow pages, the last index
    // pages), when they are still this program's pages; then the site's
    // pages are those it has now.
    void RemovePagesNoLongerWritten();
    QStringList sitePages_;

    // --- steps of the run
    // True when folder is the folder open in the browser window.
    bool IsOpenFolder(const Ref<FolderItem> &folder) const;
    // names: the picture folder's entries as the run counted them.
    void GatherItems(const QStringList &names);
    void MeasureItems();
    void SetUpSiteFolders();
    void CountPages();
    QString FirstPageNumber() const;
    // A folder with no picture to publish: said once, naming the command and
    // the folder; the run ends with nothing written and no notification.
    void EndWithNothingToDo(const QString &command);
    // Every picture taken left or could not be read: the run ends with its
    // alert, nothing of the site written. True when so.
    bool NothingLeftToPublish();

    // --- the index pages
    struct IndexPage {
        int PageIndex = 0;
        int PageFirstItem = 0;
        int PageLastItem = -1;
        QString PreviousPageURL;
        QString NextPageURL;
        Ref<FolderItem> PageFile;
        Ref<TextOutputStream> PageStream;
    };
    // The names the index pages of a run of at most pages pages may take:
    // the first page's, and the others' at every width their numbers may be
    // written at (index2.html when there are 9 pages, index02.html at 12).
    static QStringList IndexPageNamesUpTo(int pages);
    // A page of the user's (not one this program wrote) where an index page
    // goes is left as it is: the run stops there, naming it
    // (PlaceRefusedException). StopAtPagesNotOurs looks at every name the
    // run's index pages may take, before anything of the site is written.
    static void StopAtPageNotOurs(const Ref<FolderItem> &page);
    void StopAtPagesNotOurs();
    void WriteIndexPage(IndexPage &page);
    void WriteThumbnailTable(IndexPage &page);
    void WriteThumbnailCell(IndexPage &page, int itemIndex);
    void WriteCaptionCell(IndexPage &page, int itemIndex);
    void WriteInlineThumbnails(IndexPage &page);
    void WriteIndexNavigation(IndexPage &page);
    // Where an index thumbnail (or its caption) leads, and the relation
    // attribute it carries; the new-window target is one more attribute.
    struct ThumbLink {
        QString Address;
        QString Attributes;
    };
    ThumbLink IndexLinkTarget(int itemIndex, bool forCaption);
    void WriteFramedCell(IndexPage &page, int itemIndex);

    // --- the picture pages
    // The page name of each item, fixed once per run. Pictures whose names
    // agree up to their first dot (a.jpg and a.png) would share a page; the
    // later ones get names of their own, and every page that links to a
    // picture page asks here.
    QStringList PageNames;
    void AssignPageNames();
    QString PicturePageName(int itemIndex) const;
    struct Neighbours {
        QString Previous; // P
        QString Next;     // N
        QString Home;     // H
    };
    Neighbours PictureNeighbours(int itemIndex);
    QString PictureNavigation(const Neighbours &links);
    QString PictureClickAddress(int itemIndex, const Neighbours &links);
    // The backup is the picture's own, not another photo's that had its
    // name (the record is read once per run).
    bool IsOwnBackup(const Ref<FolderItem> &picture, const Ref<FolderItem> &backup);
    std::shared_ptr<const ZuvuroFichiers::BackupRecord> backupRecord_;
    QString PictureLine(int itemIndex, const QString &pageName, const Neighbours &links);
    QString MovieLine(const QString &source, int width, int height, bool autoplay);
    void WriteServerPage();
    // Measures the items again after the resize step changed their files.
    void RemeasureItems();

    // Pictures that cannot be read are left out of the gallery and named
    // once, in the run's alert at its end (the run's notes); so are those
    // that left their place meanwhile (moved to the Trash, renamed,
    // unchecked, gone), with what became of them.
    void NoteUnreadable(const Ref<FolderItem> &file, const QString &why);
    void DropUnreadable();
    // True when item i is no longer where the run took it: noted, and left
    // out at the next DropDeparted. Asked right before the run uses the
    // picture's file.
    bool Departed(int i);
    // The same for an item found changed as its new version was to be
    // written, when it left meanwhile for a place the program can name
    // (WentSomewhereKnown); any other change is the step's to tell.
    bool LeftMeanwhile(const MyImageItemType *item);
    void DropDeparted();
    // Every item is asked once more, and those that left are left out;
    // answers their files.
    std::vector<Ref<FolderItem>> LeaveOutDeparted();
    // The pictures the run itself wrote anew have new files (whose former
    // inodes the disk may give to other files): those are the pictures from
    // now on.
    void RetakeWritten();
    // The items came from the image list, in the order the user gave them,
    // whatever folder the window shows by now.
    bool fromList_ = false;
    // The image list's item that the run's item own was taken from, while
    // the list still holds it; nil otherwise.
    Ref<MyImageItemType> ListedItem(const MyImageItemType &own) const;
    // The run's item now stands for file (its JPEG, written in its place),
    // and so does the list's item it came from, where it still names the
    // picture.
    void FollowFile(MyImageItemType &own, const Ref<FolderItem> &file);
};

// The sound that accompanies a picture: the picture's name up to its first
// "." followed by ".wav", beside the picture itself. It need not exist.
Ref<FolderItem> CompanionSound(const Ref<FolderItem> &picture);

// Closes (and lets go of) a page that a failure left open: the page stays as
// far as it got. That failure was reported; one more about closing the same
// page would tell nothing new, so a failure to close it is not.
void CloseAfterFailure(Ref<TextOutputStream> &stream);
// Ends a picture or slideshow page: its closing lines written, the file
// closed (and let go of) and given the chosen browser as its creator.
void EndPage(Ref<TextOutputStream> &stream, const Ref<FolderItem> &file);

// Thumbnail size that the pages announce for a W x H picture: by width, by
// height, by the longer side (never enlarged), in percent. A side of 0 (a
// file that did not open) gives 0 where the rule would divide by it. Any
// other number leaves the size as it is.
void ThumbnailGeometry(int width, int height, int size, SizeMode mode, int &widthMini,
                       int &heightMini);
// Fills the item's Width and Height (0 for a file that does not open), its
// size text from the file's length (in 64 bits) and its thumbnail size at the current settings.
void MeasureItem(MyImageItemType &item);
// The number of index pages for count items, perPage per page when limit.
int IndexPageCount(int count, bool limit, int perPage);
