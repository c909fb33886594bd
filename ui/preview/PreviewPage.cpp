#include "ui/preview/PreviewPage.h"

#include "core/images/DecorationLibrary.h"
#include "core/images/Descriptions.h"
#include "core/images/Filters.h"
#include "core/images/OpenFolder.h"
#include "core/images/PictureExport.h"
#include "core/images/SiteOwnFiles.h"
#include "core/images/SpecialFolders.h"
#include "core/images/Thumbnails.h"
#include "core/settings/InterfacePictures.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/threads/Thread.h"
#include "gallery/HTMLHelpers.h"
#include "gallery/MakeAllHTML.h"
#include "gallery/PageLines.h"

#include <algorithm>
#include <optional>

namespace {

// The preview's lines end with a carriage return alone, whoever writes them.
const QChar kCR = QChar(13);

QString N(int value) {
    return Text::Str(value);
}

QString Address(const Ref<FolderItem> &file) {
    return ZuvuroHTML::OSize(PreviewPage::DifFold({}, file));
}

} // namespace

QString PreviewPage::DifFold(const Ref<FolderItem> &, const Ref<FolderItem> &target) {
    if (!target)
        throw NilObjectException();
    QString path = target->AbsolutePath();
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    if (target->Directory() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return QStringLiteral("file://localhost/volumes/") + path;
}

QString PreviewPage::EcrireCouleursPreview() {
    const QString name = ZuvuroFichiers::BackPlaneName;
    const Ref<FolderItem> file =
        ZuvuroStrings::IsNoneName(name) ? nullptr : ZuvuroFichiers::GetBackPlaneFile(name);
    return ZuvuroHTML::BodyTag(file ? Address(file) : QString());
}

Ref<FolderItem> PreviewPage::BadgeFile() {
    return SpecialFolder::Temporary()->Child(QStringLiteral("support.jpg"));
}

void PreviewPage::Line(const QString &text) {
    s += text;
    s += kCR;
}

std::optional<QString> PreviewPage::Build(const Ref<FolderItem> &folder) {
    if (!folder || !folder->Exists() || !folder->Directory())
        return std::nullopt;
    s.clear();
    items_.clear();
    try {
        FillItems(folder);
        Dif_IdxF_HTMLF.clear();
        Line(QStringLiteral("<HTML>"));
        EcrireHEAD(ZuvuroStrings::PageTitle);
        Line(EcrireCouleursPreview());
        if (!ZuvuroHTML::Entete.isEmpty())
            Line(ZuvuroStrings::HTMLinEntetePiedPage ? ZuvuroHTML::Entete
                                                     : ZuvuroHTML::Htmlize(ZuvuroHTML::Entete));
        EcrireTitle(folder);
        Line(QStringLiteral("<div align=\"center\">"));
        if (ZuvuroStrings::ThumbsInTable)
            WriteTable();
        else
            WriteInline();
        WriteClosing();
    } catch (const std::exception &) {
        // Every failure of the program's own is a std::exception; the
        // unwinding of a killed worker is none and must go on past here.
        items_.clear();
        return std::nullopt;
    }
    items_.clear();
    return s;
}

void PreviewPage::FillItems(const Ref<FolderItem> &folder) {
    lastIndex_ = -1;
    // The image list is the open folder's once it is read; before, and
    // for any other folder, the folder on disk is all there is.
    const bool listed = ZuvuroFichiers::IsOpenFolder(folder) &&
                        !ZuvuroFichiers::ListRebuildRunning() &&
                        ZuvuroFichiers::MyImageFiles.Count() > 0;
    if (listed)
        FillOpenItems(folder);
    else
        FillFolderItems(folder);
    lastIndex_ = int(items_.size()) - 1;
}

bool PreviewPage::PageIsFull() const {
    // A page limit of 0 or less shows nothing, as on the gallery's pages.
    return ZuvuroStrings::LimitImagePage &&
           int(items_.size()) >= std::max(0, ZuvuroStrings::NumberImagePage);
}

void PreviewPage::FillOpenItems(const Ref<FolderItem> &folder) {
    // The open folder's pictures in the image list's order and with its
    // descriptions, as make pages writes them; copies, so that measuring
    // touches none of the list's items.
    const int last = std::min(ZuvuroFichiers::n, ZuvuroFichiers::MyImageFiles.Count() - 1);
    for (int i = 0; i <= last; ++i) {
        const Ref<MyImageItemType> listed = ZuvuroFichiers::MyImageFiles(i);
        if (!ZuvuroFichiers::IsGalleryItem(listed, folder)) {
            GiveWay();
            continue;
        }
        if (PageIsFull())
            break;
        auto item = std::make_shared<MyImageItemType>(*listed);
        MeasureItem(*item);
        items_.push_back(item);
        GiveWay();
    }
}

void PreviewPage::FillFolderItems(const Ref<FolderItem> &folder) {
    // Each picture with its own line, as make pages gives it: unreadable, or
    // a link that leads out of the folder, the items keep no description.
    std::optional<ZuvuroFichiers::FolderDescriptions> descriptions;
    try {
        descriptions.emplace(folder);
    } catch (const std::exception &) {
        descriptions.reset(); // unreadable: the items keep no description
    }
    int position = 0;
    for (int p = 1; p <= folder->Count(); ++p) {
        const Ref<FolderItem> entry = folder->TrueItem(p);
        if (!entry || !ZuvuroFichiers::IsListedPicture(entry, folder)) {
            GiveWay();
            continue;
        }
        if (PageIsFull())
            break;
        auto item = std::make_shared<MyImageItemType>();
        item->Chemin = entry;
        if (QString line; descriptions && descriptions->LineFor(entry, false, position++, line))
            item->Description = line;
        MeasureItem(*item);
        items_.push_back(item);
        GiveWay();
    }
}

void PreviewPage::EcrireHEAD(const QString &title) {
    // The script lines are the gallery's own (the view runs none); the
    // script libraries are left out, as nothing of the page would use them.
    PageLines::WriteHead([this](const QString &line) { Line(line); }, title, true, QString(), 0,
                         false);
}

void PreviewPage::EcrireTitle(const Ref<FolderItem> &folder) {
    if (!ZuvuroStrings::TitlePut)
        return;
    // The banner that make pages drew, as the gallery's pages show it; the
    // title as text until there is one.
    if (ZuvuroStrings::TitleAsBanner) {
        const Ref<FolderItem> files =
            ZuvuroFichiers::CalculerDossierSpecial(ZuvuroFichiers::FilesFolderName, folder);
        const Ref<FolderItem> banner = files ? files->Child(QStringLiteral("banner.png")) : nullptr;
        const QSize size = banner && banner->Exists() ? PictureFileSize(banner) : QSize();
        if (size.isValid()) {
            Line(PageLines::BannerLine(Address(banner), size));
            return;
        }
    }
    Line(PageLines::TitleLine());
}

void PreviewPage::EcrireSupport() {
    if (!ZuvuroHTML::Support)
        return;
    // Written once into this run's private folder, never a shared one, and
    // kept there for the next rebuilds: the preview is rebuilt at every edit
    // of the list (make pages changes many), and a file written and synced
    // to a busy disk each time held the window. The gallery writer's badge
    // size is its own.
    const Ref<Picture> badge = InterfacePictures::madewithvignora();
    const Ref<FolderItem> dest = BadgeFile();
    if (!dest->Exists())
        ZuvuroFichiers::ExportJPEG(dest, badge, ZuvuroFichiers::ImageQualitySave);
    Line(PageLines::BadgeLine(Address(dest), badge->Width(), badge->Height()));
}

void PreviewPage::WriteTable() {
    const bool captions = ZuvuroStrings::PutDescription || ZuvuroFichiers::ImagesAndTexts ||
                          ZuvuroFichiers::ImagesDimensions || ZuvuroStrings::FilesSizes;
    PageLines::TableCallbacks table;
    table.Cell = [this](int k) { WriteThumbnailCell(k); };
    table.Caption = [this](int k) { WriteCaptionCell(k); };
    table.GiveWay = GiveWay;
    PageLines::WriteThumbnailTable([this](const QString &line) { Line(line); }, 0, lastIndex_,
                                   ZuvuroStrings::NumberColumns, captions, table);
}

namespace {

PageLines::FramePieces PreviewFramePieces() {
    // A missing piece (file or picture) ends the build: the view never
    // shows a frame with a hole in it.
    return PageLines::LoadedFramePieces(
        [](const QString &name) { return Address(ZuvuroFichiers::GetExistingCadre(name)); });
}

} // namespace

void PreviewPage::WriteThumbnailCell(int k) {
    const auto sink = [this](const QString &line) { Line(line); };
    // The frame centred in its cell as on the gallery's pages: a narrow
    // picture under a wide one sits where the browser will show it.
    const PageLines::FrameStyle style;
    const bool framed = !ZuvuroStrings::IsNoneName(ZuvuroFichiers::CadreName);
    PageLines::FramePieces pieces;
    if (framed) {
        pieces = PreviewFramePieces();
        PageLines::WriteFrameOpening(sink, pieces, style);
    }
    const Ref<MyImageItemType> item = items_.at(k);
    const QString name = item->Chemin->Name();
    const QString page = Dif_IdxF_HTMLF + ZuvuroHTML::OSize(ZuvuroHTML::NewNameHTML(name));
    const QString title = name + QStringLiteral(" (") + item->Size + QLatin1Char(')');
    QString picture, width, height;
    int border = 0;
    if (ZuvuroStrings::CreaMin) {
        // The picture itself, shown at its thumbnail's size: the view decodes
        // it at that size.
        picture = Address(item->Chemin);
        width = N(item->WidthMini);
        height = N(item->HeightMini);
        border = ZuvuroStrings::ThumbsBorder;
    }
    Line(QStringLiteral("<TD valign=\"") + ZuvuroHTML::HtmlAttribute(ZuvuroStrings::PosInTable) +
         QStringLiteral("\">"));
    Line(QStringLiteral("<div align=\"center\">"));
    if (ZuvuroFichiers::FiltrerMovie(item->Chemin))
        Line(PageLines::MovieBlock(picture, item->WidthMini, item->HeightMini, border, false));
    else
        Line(ZuvuroHTML::HtmlLink(page, QString(), title, QString(), QString(), picture, width,
                                  height, border, true));
    Line(QStringLiteral("</div>"));
    Line(QStringLiteral("</TD>"));
    if (framed)
        PageLines::WriteFrameClosing(sink, pieces, style);
}

void PreviewPage::WriteCaptionCell(int k) {
    const Ref<MyImageItemType> item = items_.at(k);
    const QString name = item->Chemin->Name();
    const QString shown = ZuvuroHTML::ImagesInHTML == IndexLayout::PictureFiles
                              ? name
                              : ZuvuroHTML::NewNameHTML(name);
    const QString page = Dif_IdxF_HTMLF + ZuvuroHTML::OSize(ZuvuroHTML::NewNameHTML(name));
    const QString title = name + QStringLiteral(" (") + item->Size + QLatin1Char(')');
    Line(QStringLiteral("<TD align=\"center\" valign=\"bottom\">"));
    Line(ZuvuroHTML::HtmlLink(
        page,
        PageLines::CaptionText(item->Description, shown, item->Width, item->Height, item->Size),
        title, QString(), QString(), QString(), QString(), QString(), ZuvuroStrings::ThumbsBorder,
        true));
    Line(QStringLiteral("</TD>"));
}

void PreviewPage::WriteInline() {
    QString line;
    for (int k = 0; k <= lastIndex_; ++k) {
        const Ref<MyImageItemType> item = items_.at(k);
        const QString name = item->Chemin->Name();
        const QString address =
            ZuvuroHTML::ImagesInHTML == IndexLayout::PictureFiles
                ? Address(item->Chemin)
                : ZuvuroHTML::OSize(Dif_IdxF_HTMLF + ZuvuroHTML::NewNameHTML(name));
        QString title, picture;
        int border = 0;
        if (ZuvuroStrings::ThumbsAvailable) {
            title = name + QStringLiteral(" (") + item->Size + QLatin1Char(')');
            // Not TheMini: a thumbnail folder that cannot be worked out ends
            // the build quietly instead of raising an alert.
            picture = Address(ZuvuroFichiers::CalculerDossierSpecial(ZuvuroStrings::minidir,
                                                                     item->Chemin->Parent())
                                  ->Child(ZuvuroFichiers::TheMiniName(item->Chemin)));
            border = ZuvuroStrings::ThumbsBorder;
        }
        const QString text = !ZuvuroStrings::ThumbsAvailable || ZuvuroFichiers::ImagesAndTexts
                                 ? ZuvuroHTML::Htmlize(name)
                                 : QString();
        line += ZuvuroHTML::HtmlLink(address, text, title, QString(), QString(), picture, QString(),
                                     QString(), border, true);
        GiveWay();
    }
    Line(line);
}

void PreviewPage::WriteClosing() {
    if (ZuvuroStrings::MakeSlideshow) {
        const QString label = ZuvuroStrings::StringSlideshow;
        const QString address =
            Dif_IdxF_HTMLF + ZuvuroHTML::OSize(ZuvuroHTML::NewNameSlideshowHTML(0, 0));
        Line(QStringLiteral("<div align=\"center\"><P>") +
             ZuvuroHTML::HtmlLink(address, ZuvuroHTML::Htmlize(label), label, QString(), QString(),
                                  QString(), QString(), QString(), 0, true) +
             QStringLiteral("</P></div>"));
    }
    if (!ZuvuroHTML::PiedPage.isEmpty()) {
        if (ZuvuroStrings::HTMLinEntetePiedPage)
            s += ZuvuroHTML::PiedPage;
        else
            Line(ZuvuroHTML::Htmlize(ZuvuroHTML::PiedPage));
    }
    EcrireSupport();
    Line(QStringLiteral("</BODY>"));
    Line(QStringLiteral("</HTML>"));
}
