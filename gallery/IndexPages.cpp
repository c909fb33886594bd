// The index pages: the paged entrance of a gallery, each page a table (or a
// run) of thumbnails linked to their pictures, with captions and the links to
// the other pages and to the slideshow.
#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/DecorationLibrary.h"
#include "core/images/PageAssets.h"
#include "core/images/SiteOwnFiles.h"
#include "core/images/Thumbnails.h"
#include "core/images/Trash.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "gallery/HTMLHelpers.h"
#include "gallery/MakeAllHTML.h"
#include "gallery/PageLines.h"

#include <algorithm>

namespace {

// Writes no line for an empty text. asHTML tells that the text is finished markup; otherwise its
// accented letters and "&" become entities, while tags in it still pass, as Htmlize copies them.
void WriteIfAny(Ref<TextOutputStream> &stream, const QString &text, bool asHTML) {
    if (!text.isEmpty())
        stream->WriteLine(asHTML ? text : ZuvuroHTML::Htmlize(text));
}

} // namespace

// Writes the pages one after the other: the range of items, the addresses of the neighbours, the
// file, then the content through WriteIndexPage. The items are numbered from 0 to z, both
// included, and each page's range includes its last item as well.
void MakeAllHTML::MakeIndexPages() {
    // Outside the guarded work, so that the stream of a page that failed can still be reached and
    // closed after it.
    IndexPage page;
    ZuvuroErreurs::Guard(
        QStringLiteral("MKALIX"),
        [&] {
            // The head of every index page asks for "js/" beside the page itself,
            // so that is where the scripts go (the picture folder by default).
            const LightboxKind lightbox = LightboxOf(ZuvuroHTML::ImagesInHTML);
            if (lightbox == LightboxKind::Single)
                ZuvuroFichiers::CreateLightbox(MyIndexFolder);
            else if (lightbox == LightboxKind::Set)
                ZuvuroFichiers::CreateLightbox2(MyIndexFolder);

            // The counter is the page's own field, which WriteIndexNavigation reads to tell which
            // page it is on. One IndexPage serves all the turns.
            for (page.PageIndex = 0; page.PageIndex < NumberPages; ++page.PageIndex) {
                const int p = page.PageIndex;
                const int perPage = PerPage;
                // Without the test for a positive perPage, a value of 0 would give page 0 the
                // range 0 to -1 and show nothing; such a setting puts all the items on the page
                // instead.
                if (LimitPages && perPage > 0) {
                    page.PageFirstItem = p * perPage;
                    page.PageLastItem = (p + 1) * perPage - 1;
                    // The last page ends at the last item, not at a full page: with 12 per page, 3
                    // pages and z = 29, the ranges are 0 to 11, 12 to 23 and 24 to 29 instead of
                    // 24 to 35.
                    if (p == NumberPages - 1)
                        page.PageLastItem = z;
                } else {
                    page.PageFirstItem = 0;
                    // With no item z is -1, and the range is empty.
                    page.PageLastItem = z;
                }
                // The page object is reused, so the addresses of the turn before must go: the last
                // page would otherwise keep a next address.
                page.PreviousPageURL.clear();
                page.NextPageURL.clear();
                if (LimitPages && NumberPages >= 2) {
                    // Counted from 1 and padded to the width of NumberPages: "01" to "12" for
                    // twelve pages. It names the file below, and IndexLinkTarget sends it as the
                    // index value of the server-side pages.
                    PageNum = ZuvuroHTML::NumeroIndex(NumberPages, p + 1);
                    // p counts from 0, so as a number from 1 it names the page before, and p + 2
                    // the page after. For p = 1, the second page, these are 1 and 3; number 1
                    // gives IndexName without a number.
                    if (p > 0)
                        page.PreviousPageURL = ZuvuroHTML::OSize(
                            ZuvuroHTML::NumeroteIndex(ZuvuroHTML::NumeroIndex(NumberPages, p)));
                    if (p < NumberPages - 1)
                        page.NextPageURL = ZuvuroHTML::OSize(
                            ZuvuroHTML::NumeroteIndex(ZuvuroHTML::NumeroIndex(NumberPages, p + 2)));
                }

                const QString name = ZuvuroHTML::NumeroteIndex(PageNum);
                page.PageFile = MyIndexFolder->Child(name);
                // A page of ours from an earlier run goes to the Trash rather
                // than being overwritten; one of the user's put there since the
                // run began stops it (the run's start stopped at one that was
                // there). A link is not taken away (CreatePageFile names it).
                // (One this run wrote, before a picture left, is simply written
                // again.)
                if (!page.PageFile->IsLink() && page.PageFile->Exists() &&
                    !sitePages_.contains(page.PageFile->NativePath())) {
                    // Must come before the move: it throws for a page that is not ours, so the
                    // user's file never gets to the Trash.
                    StopAtPageNotOurs(page.PageFile);
                    // The item is asked for anew by name, so that the page is created in the index
                    // folder. When the move fails, the item at hand is kept and CreatePageFile
                    // still tries it.
                    if (ZuvuroFichiers::MoveFileToTrash(page.PageFile))
                        page.PageFile = MyIndexFolder->Child(name);
                }
                page.PageStream = ZuvuroHTML::CreatePageFile(page.PageFile);
                if (!page.PageStream) {
                    ZuvuroErreurs::Message(AlertLevel::Stop,
                                           ZuvuroErreurs::ErreurUnableCreateFile(),
                                           QStringLiteral("MKALIX"));
                    // Leaves only the guarded work: no further page is written, but the lines
                    // after Guard still run, with a nil stream.
                    return;
                }
                WriteIndexPage(page);
                page.PageStream->Close();
                // Marks the page as finished: after a normal end, CloseAfterFailure below is
                // handed nil and not a stream that was closed already.
                page.PageStream = nullptr;
                page.PageFile->SetMacCreator(ZuvuroStrings::Brows);
                ZuvuroInterface::FixNullProgress();
                GiveWay();
            }
        },
        {.PassDiskFull = true, .Folder = RunFolder()});
    // After a failure: the page stays as far as it got.
    ZuvuroInterface::FixNullProgress();
    CloseAfterFailure(page.PageStream);
}

// The names that a run of at most this many pages could write. For 12 these are IndexName, then
// numbers 2 to 9 at width 1 and 02 to 12 at width 2; for 1 or less, IndexName alone.
QStringList MakeAllHTML::IndexPageNamesUpTo(int pages) {
    QStringList names{ZuvuroFichiers::IndexName};
    // A count of c pages writes the numbers at the width of c: every width
    // up to that of pages, each with the numbers that count can reach.
    const int widest = int(Text::Str(pages).length());
    // most is the largest number of that width: 9, 99, 999. The numbers start at 2 because page 1
    // has IndexName, already in the list.
    for (int width = 1, most = 9; width <= widest; ++width, most = most * 10 + 9)
        for (int p = 2; p <= std::min(pages, most); ++p)
            names << ZuvuroHTML::NumeroteIndex(
                ZuvuroStrings::StringOf(QStringLiteral("0"), width - int(Text::Str(p).length())) +
                Text::Str(p));
    names.removeDuplicates();
    return names;
}

// A nil item, a link or a missing file passes without a word; only an existing file that is not
// one of our pages throws. Links are left to CreatePageFile, which has its own message for them.
void MakeAllHTML::StopAtPageNotOurs(const Ref<FolderItem> &page) {
    if (page && !page->IsLink() && page->Exists() && !ZuvuroFichiers::IsOwnPage(page->NativePath()))
        throw PlaceRefusedException(ZuvuroErreurs::ErreurPageNotOurs().arg(page->NativePath()));
}

// Looks at every name the run may use and throws at the first page that is not ours. It writes and
// moves nothing itself, so when it is called ahead of the pages, a refusal leaves the folder as it
// was.
void MakeAllHTML::StopAtPagesNotOurs() {
    // The count for all z + 1 items. Should items leave later, the count may drop, say from 10
    // pages to 9, and the numbers lose a digit; IndexPageNamesUpTo lists the narrower names for
    // that.
    const int most =
        IndexPageCount(z + 1, ZuvuroStrings::LimitImagePage, ZuvuroStrings::NumberImagePage);
    for (const QString &name : IndexPageNamesUpTo(most))
        StopAtPageNotOurs(MyIndexFolder->Child(name));
}

// Writes the page from top to bottom into a stream that is open already; opening and closing it is
// left to MakeIndexPages. The order of the calls is the order of the lines in the page, so the
// head must precede EcrireCouleurs, which writes the BODY tag closed near the end.
void MakeAllHTML::WriteIndexPage(IndexPage &page) {
    Ref<TextOutputStream> &out = page.PageStream;
    out->WriteLine(QStringLiteral("<HTML>"));
    EcrireHEAD(out, ZuvuroStrings::PageTitle, true, QString(), 0);
    out->WriteLine(ZuvuroHTML::EcrireCouleurs(Dif_IdxF_PictF));
    WriteIfAny(out, ZuvuroHTML::Entete, ZuvuroStrings::HTMLinEntetePiedPage);
    EcrireTitle(MyImagesFolder, out, true, Dif_IdxF_PictF);
    out->WriteLine(QStringLiteral("<div align=\"center\">"));
    // The maximum is the number of items in the whole list, since the progress value is an item's
    // place in that list, not on the page: a second page of 12 starts at 12.
    ZuvuroInterface::FixMaxProgress(z + 1);
    if (ZuvuroStrings::ThumbsInTable)
        WriteThumbnailTable(page);
    else
        WriteInlineThumbnails(page);
    WriteIndexNavigation(page);
    WriteIfAny(out, ZuvuroHTML::PiedPage, ZuvuroStrings::HTMLinEntetePiedPage);
    EcrireSupport(out, MyImagesFolder, true, Dif_IdxF_PictF);
    out->WriteLine(QStringLiteral("</BODY>"));
    out->WriteLine(QStringLiteral("</HTML>"));
}

// Splits a link into its address and its further attributes, which begin with a blank as HtmlLink
// needs. The cell and its caption both ask here, so they lead to the same place; forCaption
// changes only the group name of a lightbox set.
MakeAllHTML::ThumbLink MakeAllHTML::IndexLinkTarget(int itemIndex, bool forCaption) {
    const Ref<MyImageItemType> item = MyImgFiles(itemIndex);
    const Ref<FolderItem> file = item->Chemin;
    const QString name = file->Name();
    const IndexLayout layout = ZuvuroHTML::ImagesInHTML;
    ThumbLink link;

    // Every layout but the pages of the pictures links the picture file; a
    // lightbox shows it over the page.
    if (layout != IndexLayout::HTMLPages && layout != IndexLayout::PHPPage &&
        layout != IndexLayout::ASPPage) {
        link.Address = ZuvuroHTML::OSize(DifFold(MyIndexFolder, file));
        if (layout == IndexLayout::Lightbox)
            link.Attributes = QStringLiteral(" rel=\"lightbox\"");
        else if (layout == IndexLayout::LightboxSet)
            link.Attributes = forCaption ? QStringLiteral(" rel=\"lightbox[txt]\"")
                                         : QStringLiteral(" rel=\"lightbox[minis]\"");
        return link;
    }

    QString address;
    if (layout == IndexLayout::HTMLPages) {
        // Folder and page name are encoded together, which is possible because OSize keeps "/".
        address = ZuvuroHTML::OSize(Dif_IdxF_HTMLF + PicturePageName(itemIndex));
    } else {
        // The picture's name travels as a query value: escaped, so that no
        // name can end the value (or the script call of the pop-up form);
        // the server-side page receives it decoded.
        const QString page = layout == IndexLayout::PHPPage ? QStringLiteral("images.php?img=")
                                                            : QStringLiteral("images.asp?img=");
        // Encoded in parts, since OSize on the whole would turn the "?", "=" and "&" of the query
        // into "%3F", "%3D" and "%26". A picture "my pic.jpg" of 800 by 600 on page "02" gives
        // "images.php?img=my%20pic.jpg&width=800&height=600&index=02" after the folder.
        address = ZuvuroHTML::OSize(Dif_IdxF_HTMLF) + page + ZuvuroHTML::OSize(name) +
                  QStringLiteral("&width=") + Text::Str(item->Width) + QStringLiteral("&height=") +
                  Text::Str(item->Height) + QStringLiteral("&index=") + PageNum;
    }
    // Reached only by the layouts that link a page; a link to the picture file returned above,
    // whatever window is chosen.
    switch (LinkTarget(ZuvuroStrings::PutTargetWindow)) {
    case LinkTarget::NewWindow:
        link.Address = address;
        link.Attributes = QStringLiteral(" target=\"_blank\"");
        break;
    case LinkTarget::Script:
        // The pop-up is asked for 30 wider and 150 higher than the picture: 830 by 750 for one of
        // 800 by 600. The call is the address itself, so there are no attributes to add.
        link.Address = QStringLiteral("javascript:OpenWindow('") + address + QStringLiteral("','") +
                       Text::Str(item->Width + 30) + QStringLiteral("','") +
                       Text::Str(item->Height + 150) + QStringLiteral("')");
        break;
    default:
        link.Address = address;
    }
    return link;
}

void MakeAllHTML::WriteThumbnailTable(IndexPage &page) {
    Ref<TextOutputStream> &out = page.PageStream;
    // One choice that gives a caption something to show is enough for the caption cells to be
    // asked for.
    const bool captions = ZuvuroStrings::PutDescription || ZuvuroFichiers::ImagesAndTexts ||
                          ZuvuroFichiers::ImagesDimensions || ZuvuroStrings::FilesSizes;
    // PageLines lays out the rows and columns and calls back for the content of each cell. The
    // callbacks hold page and out by reference, so they must not be kept beyond this call.
    PageLines::TableCallbacks table;
    table.RowStart = [](int itemIndex) { ZuvuroInterface::FixValueProgress(itemIndex); };
    table.Cell = [&](int itemIndex) { WriteFramedCell(page, itemIndex); };
    table.Caption = [&](int itemIndex) { WriteCaptionCell(page, itemIndex); };
    table.GiveWay = [this] { GiveWay(); };
    PageLines::WriteThumbnailTable([&](const QString &line) { out->WriteLine(line); },
                                   page.PageFirstItem, page.PageLastItem,
                                   ZuvuroStrings::NumberColumns, captions, table);
}

void MakeAllHTML::WriteThumbnailCell(IndexPage &page, int itemIndex) {
    Ref<TextOutputStream> &out = page.PageStream;
    const Ref<MyImageItemType> item = MyImgFiles(itemIndex);
    const ThumbLink link = IndexLinkTarget(itemIndex, false);
    QString picture, width, height;
    // Without CreaMin the three texts stay empty, and HtmlLink then writes no IMG tag.
    if (ZuvuroStrings::CreaMin) {
        picture = ZuvuroHTML::OSize(DifFold(MyIndexFolder, ZuvuroFichiers::TheMini(item->Chemin)));
        width = Text::Str(item->WidthMini);
        height = Text::Str(item->HeightMini);
    }
    out->WriteLine(QStringLiteral("<TD valign=\"") +
                   ZuvuroHTML::HtmlAttribute(ZuvuroStrings::PosInTable) + QStringLiteral("\">"));
    out->WriteLine(QStringLiteral("<div align=\"center\">"));
    // The anchor is left open by HtmlLink (false) and closed here with a blank after it.
    out->WriteLine(ZuvuroHTML::HtmlLink(link.Address, QString(), item->Description, QString(),
                                        link.Attributes, picture, width, height,
                                        ZuvuroStrings::ThumbsBorder, false) +
                   QStringLiteral("</A> "));
    out->WriteLine(QStringLiteral("</div>"));
    out->WriteLine(QStringLiteral("</TD>"));
}

void MakeAllHTML::WriteCaptionCell(IndexPage &page, int index) {
    Ref<TextOutputStream> &out = page.PageStream;
    const Ref<MyImageItemType> item = MyImgFiles(index);
    const QString fileName = item->Chemin->Name();
    const QString shown =
        ZuvuroHTML::ImagesInHTML == IndexLayout::PictureFiles ? fileName : PicturePageName(index);
    // The caption becomes the link text, which HtmlLink copies as markup, so any escaping of the
    // description and the name has to be done by the time CaptionText returns.
    const QString caption =
        PageLines::CaptionText(item->Description, shown, item->Width, item->Height, item->Size);
    // Asked for as a caption, so that in a lightbox set it joins the group of the texts and not
    // that of the thumbnails.
    const ThumbLink link = IndexLinkTarget(index, true);
    out->WriteLine(QStringLiteral("<TD align=\"center\" valign=\"bottom\">"));
    out->WriteLine(ZuvuroHTML::HtmlLink(link.Address, caption, item->Description, QString(),
                                        link.Attributes, QString(), QString(), QString(),
                                        ZuvuroStrings::ThumbsBorder, true));
    out->WriteLine(QStringLiteral("</TD>"));
}

// Writes two independent parts: the links among the index pages, when there is more than one, and
// the link to the slideshow. The addresses of the neighbours come encoded from MakeIndexPages and
// must not pass through OSize again.
void MakeAllHTML::WriteIndexNavigation(IndexPage &page) {
    Ref<TextOutputStream> &out = page.PageStream;
    const bool buttons = !ZuvuroStrings::IsNoneName(ZuvuroFichiers::NextPreviousName);
    auto pageLink = [&](const QString &address, const QString &label, const QString &button,
                        const Ref<Picture> &picture) {
        // With a button set the label is the button's title and alternative text, and the size is
        // read from the loaded picture; without one the label itself is the link.
        if (buttons) {
            const QString src = ZuvuroHTML::OSize(
                Dif_IdxF_PictF + ZuvuroFichiers::GetDestinationNextPreviousName(button));
            return ZuvuroHTML::HtmlLink(address, QString(), label, QString(), QString(), src,
                                        Text::Str(picture->Width()), Text::Str(picture->Height()),
                                        0, true);
        }
        return ZuvuroHTML::HtmlLink(address, ZuvuroHTML::Htmlize(label), label, QString(),
                                    QString(), QString(), QString(), QString(), 0, true);
    };

    // What the line amounts to when nothing was added between its two ends, as with a single page.
    // Comparing with it below keeps such a line out of the page.
    const QString empty = QStringLiteral("<P><div align=\"center\"></div></P>");
    QString line = QStringLiteral("<P><div align=\"center\">");
    if (NumberPages > 1) {
        if (page.PageIndex > 0)
            line += pageLink(page.PreviousPageURL, ZuvuroStrings::StringPrevious,
                             QStringLiteral("previous"), ZuvuroFichiers::PreviousPicture) +
                    QLatin1Char(' ');
        for (int k = 0; k < NumberPages; ++k) {
            if (k == page.PageIndex) {
                // The page being shown has its number without an address, so it can't be clicked.
                line += QStringLiteral("<A>") + Text::Str(k + 1) + QStringLiteral(" </A> ");
            } else {
                // Must build the name just as MakeIndexPages does, padded to the width of
                // NumberPages, or the link would miss the file. For twelve pages k = 2 leads to
                // number "03", while the text shown is a plain 3.
                const QString address = ZuvuroHTML::OSize(
                    ZuvuroHTML::NumeroteIndex(ZuvuroHTML::NumeroIndex(NumberPages, k + 1)));
                line += ZuvuroHTML::HtmlLink(address, Text::Str(k + 1), QString(), QString(),
                                             QString(), QString(), QString(), QString(), 0, true) +
                        QLatin1Char(' ');
            }
            GiveWay();
        }
        if (page.PageIndex < NumberPages - 1)
            line += pageLink(page.NextPageURL, ZuvuroStrings::StringNext, QStringLiteral("next"),
                             ZuvuroFichiers::NextPicture);
    }
    line += QStringLiteral("</div></P>");
    if (line != empty)
        out->WriteLine(line);

    // Without a published item no slideshow page exists to link to.
    if (ZuvuroStrings::MakeSlideshow && z >= 0) {
        // The first slideshow page has position 0, padded to the digits of z: "00" when z is 24.
        const QString first = ZuvuroHTML::OSize(ZuvuroHTML::NewNameSlideshowHTML(0, z));
        const QString folder = ZuvuroHTML::OSize(Dif_IdxF_HTMLF);
        QString address, attributes;
        if (ZuvuroStrings::PutTargetWindow == LinkTarget::Script) {
            address = QStringLiteral("javascript:OpenWindow('") + folder + first +
                      QStringLiteral("','") + Text::Str(MaxWidth + 30) + QStringLiteral("','") +
                      Text::Str(MaxHeight + 150) + QStringLiteral("')");
        } else {
            address = folder + first;
            if (ZuvuroStrings::PutTargetWindow == LinkTarget::NewWindow)
                attributes = QStringLiteral(" target=\"_blank\"");
        }
        // A copy, because Htmlize gives way while it works: the text of the link and its title
        // stay the same even if the setting changes meanwhile.
        const QString label = ZuvuroStrings::StringSlideshow;
        out->WriteLine(QStringLiteral("<div align=\"center\"><P>") +
                       ZuvuroHTML::HtmlLink(address, ZuvuroHTML::Htmlize(label), label, QString(),
                                            attributes, QString(), QString(), QString(), 0, true) +
                       QStringLiteral("</div></P>"));
    }
}
