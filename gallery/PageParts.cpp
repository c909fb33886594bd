// The parts every generated page shares: the head, the title block, the
// made-with badge and the caption under a single picture.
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
#include "gallery/SiteInfo.h"

void MakeAllHTML::EcrireHEAD(Ref<TextOutputStream> &stream, const QString &headTitle,
                             bool withScript, const QString &refreshURL, int refreshDelay) {
    try {
        stream->WriteLine(QStringLiteral("<HEAD>"));
        stream->WriteLine(QStringLiteral("<TITLE>") + ZuvuroHTML::Htmlize(headTitle) +
                          QStringLiteral("</TITLE>"));
        stream->WriteLine(QStringLiteral(
            "<META http-equiv=\"content-type\" content=\"text/html;charset=ISO-8859-1\">"));
        stream->WriteLine(QStringLiteral("<META name=\"generator\" content=\"Vignora\">"));
        // The keywords and the description are the user's plain texts; inside
        // an attribute a quote of theirs must not end it.
        if (!ZuvuroStrings::Keywords.isEmpty())
            stream->WriteLine(QStringLiteral("<META name=\"keywords\" content=\"") +
                              ZuvuroHTML::HtmlAttribute(ZuvuroStrings::Keywords) +
                              QStringLiteral("\">"));
        if (!ZuvuroStrings::HTMLDescription.isEmpty())
            stream->WriteLine(QStringLiteral("<META name=\"description\" content=\"") +
                              ZuvuroHTML::HtmlAttribute(ZuvuroStrings::HTMLDescription) +
                              QStringLiteral("\">"));
        if (withScript && ZuvuroStrings::PutTargetWindow == 2) {
            stream->WriteLine(QStringLiteral("<SCRIPT LANGUAGE=\"JavaScript\">"));
            stream->WriteLine(QStringLiteral("<!-- start script//"));
            stream->WriteLine(QStringLiteral("function OpenWindow(link,tx,ty)"));
            stream->WriteLine(QStringLiteral("{"));
            stream->WriteLine(QStringLiteral(
                "window.open(link,\"window\",'toolbar=no,location=no,scrolling=yes,directories=no,"
                "status=no,menubar=no,scrollbars=yes,resizable=yes,width='+ tx + ',height=' + "
                "ty);"));
            stream->WriteLine(QStringLiteral("}"));
            stream->WriteLine(QStringLiteral("// end of script -->"));
            stream->WriteLine(QStringLiteral("</SCRIPT>"));
        }
        if (!ZuvuroHTML::HeadHead.isEmpty())
            stream->WriteLine(ZuvuroStrings::HTMLinEntetePiedPage
                                  ? ZuvuroHTML::HeadHead
                                  : ZuvuroHTML::Htmlize(ZuvuroHTML::HeadHead));
        if (!refreshURL.isEmpty())
            stream->WriteLine(QStringLiteral("<meta http-equiv=\"refresh\" content=\"") +
                              Text::Str(refreshDelay) + QStringLiteral(";URL=") +
                              ZuvuroHTML::HtmlAttribute(refreshURL) + QStringLiteral("\">"));
        if (ZuvuroHTML::ImagesInHTML == 4) {
            stream->WriteLine(QStringLiteral(
                "<script type=\"text/javascript\" src=\"js/lightbox.js\"></script>"));
            stream->WriteLine(QStringLiteral("<link rel=\"stylesheet\" href=\"js/lightbox.css\" "
                                             "type=\"text/css\" media=\"screen\" />"));
        }
        if (ZuvuroHTML::ImagesInHTML == 5) {
            stream->WriteLine(QStringLiteral(
                "<script type=\"text/javascript\" src=\"js/prototype.js\"></script>"));
            stream->WriteLine(
                QStringLiteral("<script type=\"text/javascript\" "
                               "src=\"js/scriptaculous.js?load=effects,builder\"></script>"));
            stream->WriteLine(QStringLiteral(
                "<script type=\"text/javascript\" src=\"js/lightbox.js\"></script>"));
            stream->WriteLine(QStringLiteral("<link rel=\"stylesheet\" href=\"js/lightbox.css\" "
                                             "type=\"text/css\" media=\"screen\" />"));
        }
        stream->WriteLine(QStringLiteral("</HEAD>"));
    } catch (DiskFullException &) {
        throw; // the whole run stops: every later page would fail the same way
    } catch (NilObjectException &) {
        ZuvuroErreurs::Message(1, ZuvuroErreurs::ErreurNil(), QStringLiteral("ECRHAD"));
    } catch (OutOfBoundsException &) {
        ZuvuroErreurs::Message(1, ZuvuroErreurs::ErreurOutOfBounds(), QStringLiteral("ECRHAD"));
    } catch (...) {
    }
}

void MakeAllHTML::EcrireTitle(const Ref<FolderItem> &imagesFolder, Ref<TextOutputStream> &stream,
                              bool isIndexPage, const QString &prefix) {
    const bool wanted = isIndexPage
                            ? ZuvuroStrings::TitlePut
                            : ZuvuroHTML::TitleInImage && ZuvuroStrings::PutTargetWindow != 2;
    if (!wanted)
        return;
    QString line;
    if (ZuvuroStrings::TitleAsBanner) {
        // A banner that is missing or unreadable leaves the line empty.
        Ref<FolderItem> files =
            ZuvuroFichiers::CalculerDossierSpecial(ZuvuroFichiers::FilesFolderName, imagesFolder);
        Ref<FolderItem> banner = files ? files->Child(QStringLiteral("banner.png")) : nullptr;
        const QSize size = banner ? PictureFileSize(banner) : QSize();
        if (size.isValid())
            line = QStringLiteral("<div align=\"center\"><IMG SRC=\"") +
                   ZuvuroHTML::HtmlAttribute(
                       ZuvuroHTML::OSize(prefix + QStringLiteral("banner.png"))) +
                   QStringLiteral("\" width=\"") + Text::Str(size.width()) +
                   QStringLiteral("\" height=\"") + Text::Str(size.height()) +
                   QStringLiteral("\"></div>");
    } else {
        line = QStringLiteral("<P><div align=\"center\"><FONT SIZE=\"+") +
               Text::Str(ZuvuroStrings::TextSize) + QStringLiteral("\" FACE=\"") +
               ZuvuroHTML::HtmlAttribute(FontOrEmpty(ZuvuroStrings::police));
        if (ZuvuroStrings::PutColorTitle)
            line += QStringLiteral("\" color=\"#") +
                    ZuvuroHTML::Color2HTMLColor(ZuvuroHTML::ColorTitle);
        line += QStringLiteral("\">") + ZuvuroHTML::Htmlize(ZuvuroStrings::PageTitle) +
                QStringLiteral("</FONT></div></P>");
    }
    stream->WriteLine(line);
}

void MakeAllHTML::EcrireSupport(Ref<TextOutputStream> &stream, const Ref<FolderItem> &imagesFolder,
                                bool isIndexPage, const QString &prefix) {
    if (!isIndexPage || !ZuvuroHTML::Support)
        return;
    ZuvuroFichiers::CreateSupport(imagesFolder);
    const QString address = SiteInfo::ProductWebPage();
    const QString link = ZuvuroHTML::HtmlLink(
        address, QString(), address, QString(), QString(),
        ZuvuroHTML::OSize(prefix + QStringLiteral("support.jpg")),
        Text::Str(ZuvuroFichiers::wSupport), Text::Str(ZuvuroFichiers::hSupport),
        ZuvuroStrings::ThumbsBorder, true);
    stream->WriteLine(QStringLiteral("<P><div align=\"center\">") + link +
                      QStringLiteral("</div></P>"));
}

QString MakeAllHTML::LegendeInImage(int itemIndex, const QString &shownName, int pictureWidth,
                                    int pictureHeight, const QString &sizeText,
                                    const QString &descriptionText) {
    (void)itemIndex;
    QString out;
    if (ZuvuroHTML::PutDescriptionInImage && !descriptionText.isEmpty())
        out += QStringLiteral("<br>") + ZuvuroHTML::Htmlize(descriptionText);
    if (ZuvuroHTML::ImagesAndTextsInImage)
        out += QStringLiteral("<br>") + ZuvuroHTML::Htmlize(shownName);
    if (ZuvuroHTML::ImagesDimensionsInImage)
        out += QStringLiteral("<br>") + Text::Str(pictureWidth) + QLatin1Char('x') +
               Text::Str(pictureHeight);
    if (ZuvuroHTML::FilesSizesInImage)
        out += QStringLiteral("<br>(") + sizeText + QLatin1Char(')');
    return out;
}
