// One page per published picture in the site's html folder: the picture at
// its own size (or the movie player), its caption, a companion sound and the
// way to its neighbours and back to its index page.
#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/BackupRecord.h"
#include "core/images/DecorationLibrary.h"
#include "core/images/Filters.h"
#include "core/images/PictureExport.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "gallery/HTMLHelpers.h"
#include "gallery/MakeAllHTML.h"
#include "gallery/PageLines.h"

#include <QSet>
#include <cmath>

namespace {

// Gives every published picture a page name, then builds its page from the item and the site
// settings. AssignPageNames has to run first, because the page files and the links between them
// both take their names from PicturePageName. For each item MakeImagesPages sets PageNum, has
// PictureNeighbours work out the previous, next and home addresses, and passes these to
// PictureNavigation for the link rows and to PictureLine for the picture itself. An empty address
// means that there is no such neighbour, or nothing to open.
QString Body(const QString &name) {
    const int dot = name.indexOf(QLatin1Char('.'));
    // The cut is at the first dot, so "trip.day1.jpg" gives "trip". Without a dot, or with one
    // only in front as in ".jpg", the name stays whole and the body is never empty for a name that
    // is not.
    return dot <= 0 ? name : name.left(dot);
}

} // namespace

// For "photo.jpg" this is "photo.wav" in the same folder. Nothing is checked on disk here: the
// caller must test for null, for existence and for a folder of that name.
Ref<FolderItem> CompanionSound(const Ref<FolderItem> &picture) {
    Ref<FolderItem> folder = picture->Parent();
    return folder ? folder->Child(Body(picture->Name()) + QStringLiteral(".wav")) : nullptr;
}

void MakeAllHTML::AssignPageNames() {
    PageNames.clear();
    // Names compared without regard to case: the site may be served from a
    // file system that does not tell them apart.
    QSet<QString> taken;
    auto isTaken = [&](const QString &name) { return taken.contains(name.toCaseFolded()); };
    // The slideshow has a page name for each item, and all are reserved before any picture gets a
    // name.
    if (ZuvuroStrings::MakeSlideshow)
        for (int i = 0; i <= z; ++i)
            taken.insert(ZuvuroHTML::NewNameSlideshowHTML(i, z).toCaseFolded());
    taken.insert(QStringLiteral("images.php"));
    taken.insert(QStringLiteral("images.asp"));
    // With the picture pages beside the index pages (both in the picture
    // folder, say) a picture named index.jpg must not take the first index
    // page's name.
    const bool besideIndex = MyHTMLFolder && MyIndexFolder &&
                             (MyHTMLFolder->AbsolutePath() == MyIndexFolder->AbsolutePath() ||
                              (MyHTMLFolder->Exists() && MyIndexFolder->Exists() &&
                               MyHTMLFolder->SameItem(*MyIndexFolder)));
    // The empty number covers the unnumbered index name, and the loop covers the numbered ones
    // from 1 to NumberPages.
    if (besideIndex) {
        taken.insert(ZuvuroHTML::NumeroteIndex(QString()).toCaseFolded());
        for (int k = 1; k <= NumberPages; ++k)
            taken.insert(
                ZuvuroHTML::NumeroteIndex(ZuvuroHTML::NumeroIndex(NumberPages, k)).toCaseFolded());
    }
    // Items are served in list order, so on a clash the earlier picture keeps the plain name.
    for (int i = 0; i <= z; ++i) {
        const QString file = MyImgFiles(i)->Chemin->Name();
        // Three attempts, each only if the one before is taken. If a.jpg and a.png both lead to
        // a.html, the second becomes a.png.html, and should that be taken too, a-2.html, then
        // a-3.html and so on.
        QString name = ZuvuroHTML::NewNameHTML(file);
        if (isTaken(name))
            name = file + QStringLiteral(".html");
        for (int k = 2; isTaken(name); ++k)
            name = Body(file) + QLatin1Char('-') + Text::Str(k) + QStringLiteral(".html");
        // The set holds the folded form for comparison, while PageNames keeps the name with its
        // own case.
        taken.insert(name.toCaseFolded());
        // The position in PageNames is the item's index, so the names must be given once the list
        // has its final order; sorting the items afterwards would pair names with the wrong
        // pictures.
        PageNames << name;
    }
}

// Page files and links to them must both get their names here. A link built directly from the
// picture's name would miss its page whenever a clash had changed that name.
QString MakeAllHTML::PicturePageName(int itemIndex) const {
    if (itemIndex < 0 || itemIndex >= PageNames.size()) {
        // Items appended after the names were given (never in a run) fall
        // back to the plain rule.
        return ZuvuroHTML::NewNameHTML(MyImgFiles(itemIndex)->Chemin->Name());
    }
    return PageNames[itemIndex];
}

MakeAllHTML::Neighbours MakeAllHTML::PictureNeighbours(int i) {
    Neighbours n;
    // The first item keeps an empty Previous and the last, at index z, an empty Next; the code
    // that builds links tests for that.
    if (i > 0)
        n.Previous = ZuvuroHTML::OSize(PicturePageName(i - 1));
    if (i < z)
        n.Next = ZuvuroHTML::OSize(PicturePageName(i + 1));
    // Relies on PageNum already being set for this item. The part after the # is the picture's
    // file name, so the index page needs an anchor of that name for the link to land on the
    // picture.
    n.Home = ZuvuroHTML::OSize(Dif_HTMLF_IdxF + ZuvuroHTML::NumeroteIndex(PageNum)) +
             QLatin1Char('#') + ZuvuroHTML::OSize(MyImgFiles(i)->Chemin->Name());
    return n;
}

// The line opens a paragraph but does not close it: the caller adds the end tag.
QString MakeAllHTML::PictureNavigation(const Neighbours &links) {
    // In script mode the only way on is to close the window, so no neighbour or home link is
    // written.
    if (ZuvuroStrings::PutTargetWindow == LinkTarget::Script)
        return QStringLiteral("<P>") +
               ZuvuroHTML::HtmlLink(QStringLiteral("javascript:close()"),
                                    ZuvuroHTML::Htmlize(ZuvuroStrings::TextClose()), QString(),
                                    QString(), QString(), QString(), QString(), QString(), 0, true);
    const bool set = !ZuvuroStrings::IsNoneName(ZuvuroFichiers::NextPreviousName);
    const bool home = !ZuvuroStrings::IsNoneName(ZuvuroFichiers::HomeName);
    // With the setting on, text only stands in for a button that is not used; with it off, text
    // links are written as well as the buttons.
    const bool textToo = !ZuvuroHTML::InsertTextWhenNoImage;
    auto button = [&](const QString &address, const QString &label, const QString &picture,
                      const Ref<Picture> &pic) {
        return ZuvuroHTML::HtmlLink(address, QString(), label, QString(), QString(),
                                    ZuvuroHTML::OSize(Dif_HTMLF_PictF + picture),
                                    Text::Str(pic->Width()), Text::Str(pic->Height()), 0, true);
    };
    auto text = [](const QString &address, const QString &label) {
        return ZuvuroHTML::HtmlLink(address, ZuvuroHTML::Htmlize(label), label, QString(),
                                    QString(), QString(), QString(), QString(), 0, true);
    };

    QString line = QStringLiteral("<P>");
    if (!links.Previous.isEmpty() && set)
        line += button(links.Previous, ZuvuroStrings::StringPrevious,
                       ZuvuroFichiers::GetDestinationNextPreviousName(QStringLiteral("previous")),
                       ZuvuroFichiers::PreviousPicture) +
                QLatin1Char(' ');
    if (home)
        line += button(links.Home, ZuvuroStrings::StringHome, ZuvuroFichiers::HomeName,
                       ZuvuroFichiers::HomePicture) +
                QLatin1Char(' ');
    if (!links.Next.isEmpty() && set)
        line += button(links.Next, ZuvuroStrings::StringNext,
                       ZuvuroFichiers::GetDestinationNextPreviousName(QStringLiteral("next")),
                       ZuvuroFichiers::NextPicture);
    // Parts the buttons from the text links. It depends on the settings alone, not on whether this
    // page really got a button.
    if (set || home)
        line += QStringLiteral("<br>");
    // For a picture in the middle, with arrow buttons, no home button and textToo false, the
    // result is two buttons, a break and the text link for home.
    if (!links.Previous.isEmpty() && (!set || textToo))
        line += text(links.Previous, ZuvuroStrings::StringPrevious) + QLatin1Char(' ');
    if (!home || textToo)
        line += text(links.Home, ZuvuroStrings::StringHome) + QLatin1Char(' ');
    if (!links.Next.isEmpty() && (!set || textToo))
        line += text(links.Next, ZuvuroStrings::StringNext);
    return line;
}

bool MakeAllHTML::IsOwnBackup(const Ref<FolderItem> &picture, const Ref<FolderItem> &backup) {
    // The record is read by the first call that needs it and kept for the later ones, so that it
    // is not loaded again for each picture.
    if (!backupRecord_)
        backupRecord_ = std::make_shared<const ZuvuroFichiers::BackupRecord>(
            ZuvuroFichiers::BackupRecord::Load(MyImagesFolder));
    return ZuvuroFichiers::BondOf(picture->NativePath(), backup->NativePath(),
                                  backupRecord_->Find(picture->Name())) !=
           ZuvuroFichiers::BackupBond::Stranger;
}

// Chooses where a click on the picture leads. An empty result means that it opens nothing.
QString MakeAllHTML::PictureClickAddress(int i, const Neighbours &links) {
    // Tested before the setting for picture links, which therefore has no effect in script mode.
    if (ZuvuroStrings::PutTargetWindow == LinkTarget::Script)
        return QStringLiteral("javascript:close()");
    switch (ZuvuroHTML::LinksOnImages) {
    case 1:
        // The first picture has no previous one, so its click goes home instead of nowhere; the
        // next case does the same for the last picture.
        return links.Previous.isEmpty() ? links.Home : links.Previous;
    case 2:
        return links.Next.isEmpty() ? links.Home : links.Next;
    case 3:
        return links.Home;
    case 4:
        return ZuvuroHTML::OSize(DifFold(MyHTMLFolder, MyImgFiles(i)->Chemin));
    case 5: {
        // A picture that the resize step replaced by its JPEG has its
        // original under the name it had; another photo that took the name
        // of a backup has none but itself.
        const Ref<FolderItem> picture = MyImgFiles(i)->Chemin;
        const Ref<FolderItem> backup = ZuvuroFichiers::BackupOf(picture, MyOriginalsFolder);
        // The file in the originals folder belongs to another photo, so the link goes to the
        // published picture rather than to a wrong original.
        if (backup && !IsOwnBackup(picture, backup))
            return ZuvuroHTML::OSize(DifFold(MyHTMLFolder, picture));
        return ZuvuroHTML::OSize(Dif_HTMLF_OrigF + (backup ? backup : picture)->Name());
    }
    case 6:
        // A script link would run in the visitor's browser: the picture then
        // opens nothing.
        return ZuvuroHTML::IsScriptAddress(ZuvuroHTML::PersonnalizedLink)
                   ? QString()
                   : ZuvuroHTML::PersonnalizedLink;
    default:
        return {};
    }
}

QString MakeAllHTML::MovieLine(const QString &source, int width, int height, bool autoplay) {
    // The pages have always closed a table cell after the player; browsers
    // drop the stray end tag, and sites made before keep their text.
    return PageLines::MovieBlock(source, width, height, ZuvuroHTML::ImagesBorder, autoplay) +
           QStringLiteral("</TD>");
}

QString MakeAllHTML::PictureLine(int i, const QString &pageName, const Neighbours &links) {
    const Ref<MyImageItemType> item = MyImgFiles(i);
    const QString source = ZuvuroHTML::OSize(DifFold(MyHTMLFolder, item->Chemin));
    // A movie leaves here, so it gets no click address, caption or companion sound.
    if (ZuvuroFichiers::FiltrerMovie(item->Chemin))
        return MovieLine(source, item->Width, item->Height, false);
    const QString click = PictureClickAddress(i, links);
    // The name shown in the caption is that of the page, not of the picture file.
    const QString caption =
        LegendeInImage(i, pageName, item->Width, item->Height, item->Size, item->Description);
    QString text = caption;
    const Ref<FolderItem> sound = CompanionSound(item->Chemin);
    // Only a real file counts. The sound player then comes first, followed by a link without a
    // picture and by the caption; without a sound the text is the caption alone.
    if (sound && sound->Exists() && !sound->Directory())
        text = PageLines::SoundBlock(ZuvuroHTML::OSize(DifFold(MyHTMLFolder, sound)), item->Width,
                                     ZuvuroHTML::ImagesBorder) +
               ZuvuroHTML::HtmlLink(click, QString(), QString(), QString(), QString(), QString(),
                                    QString(), QString(), 0, false) +
               caption;
    return QStringLiteral("<P>") +
           ZuvuroHTML::HtmlLink(click, text, QString(), QString(), QString(), source,
                                Text::Str(item->Width), Text::Str(item->Height),
                                ZuvuroHTML::ImagesBorder, true) +
           QStringLiteral("</P>");
}

void MakeAllHTML::MakeImagesPages() {
    const IndexLayout layout = ZuvuroHTML::ImagesInHTML;
    // These two layouts use one server page in place of a page per picture, so the loop below is
    // not reached.
    if (layout == IndexLayout::PHPPage || layout == IndexLayout::ASPPage) {
        if (!ZuvuroErreurs::Guard(QStringLiteral("MKALIM"), [&] { WriteServerPage(); },
                                  {.PassDiskFull = true, .Folder = RunFolder()}))
            ZuvuroInterface::FixNullProgress();
        return;
    }
    if (layout != IndexLayout::HTMLPages)
        return;
    WriteItemPages(
        QStringLiteral("MKALIM"), [&](int i) { return PicturePageName(i); },
        [&](int i, const QString &pageName, Ref<TextOutputStream> &stream) {
            // The index page that shows it: each writing of the site says
            // anew which, whatever the last one said.
            const int perPage = PerPage;
            // The division is done in floating point and rounded up, with items counted from 1. At
            // 12 per page, index 11 gives 12/12 and page 1, while index 12 gives 13/12 and page 2.
            // The test on perPage also keeps a zero out of the division.
            if (LimitPages && perPage > 0 && NumberPages > 1)
                PageNum = ZuvuroHTML::NumeroIndex(
                    NumberPages, static_cast<int>(std::ceil(double(i + 1) / perPage)));
            else
                PageNum = FirstPageNumber();
            // Must follow the choice of PageNum, which goes into the home address; earlier, it
            // would point to the index page of the item before.
            const Neighbours links = PictureNeighbours(i);
            EcrireHEAD(stream, pageName, false, QString(), 0);
            stream->WriteLine(ZuvuroHTML::EcrireCouleurs(Dif_HTMLF_PictF));
            const bool asHTML = ZuvuroStrings::HTMLinEntetePiedPage;
            // The header is written as it stands when the user's text is declared to be HTML, and
            // otherwise converted first. The footer below follows the same rule.
            if (ZuvuroStrings::EntetePiedPageImagesAsIndex && !ZuvuroHTML::Entete.isEmpty())
                stream->WriteLine(asHTML ? ZuvuroHTML::Entete
                                         : ZuvuroHTML::Htmlize(ZuvuroHTML::Entete));
            stream->WriteLine(QStringLiteral("<div align=\"center\">"));
            EcrireTitle(MyImagesFolder, stream, false, Dif_HTMLF_PictF);
            const auto where = LinkPlaces(ZuvuroHTML::LinksInImageHTML);
            // In script mode the navigation is just a close link, and it is left out above the
            // picture; the place below still gets it.
            if (LinksAbove(where) && ZuvuroStrings::PutTargetWindow != LinkTarget::Script)
                stream->WriteLine(PictureNavigation(links) + QStringLiteral("</P>"));
            stream->WriteLine(PictureLine(i, pageName, links));
            if (LinksBelow(where))
                stream->WriteLine(PictureNavigation(links) + QStringLiteral("</P>"));
            // With false for the index page, EcrireSupport returns at once, so picture pages carry
            // no badge.
            EcrireSupport(stream, MyImagesFolder, false, Dif_HTMLF_PictF);
            // Closes the centred block before the footer, which stands outside it just as the
            // header does.
            stream->WriteLine(QStringLiteral("</div>"));
            if (ZuvuroStrings::EntetePiedPageImagesAsIndex && !ZuvuroHTML::PiedPage.isEmpty())
                stream->WriteLine(asHTML ? ZuvuroHTML::PiedPage
                                         : ZuvuroHTML::Htmlize(ZuvuroHTML::PiedPage));
        });
}
