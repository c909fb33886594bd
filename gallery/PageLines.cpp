/*
 * Builds the HTML of a gallery page in fragments: the multi-line blocks go line by line to the
 * caller's sink, the others come back as strings for the caller to place. Looks and optional parts
 * come from the shared settings, read at the moment of each call. Several fragments are halves
 * that rely on the caller: a frame is opened, filled by the caller and then closed, and the
 * thumbnail table closes a division that it did not open. Text is escaped here as it enters the
 * markup, except where a value is expected to be ready already.
 */
#include "gallery/PageLines.h"

#include "core/images/DecorationLibrary.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Strings.h"
#include "framework/graphics/Fonts.h"
#include "framework/graphics/Picture.h"
#include "gallery/HTMLHelpers.h"
#include "gallery/SiteInfo.h"

#include <algorithm>

namespace PageLines {

namespace {

// Indexes into FramePieces. The order must stay that of FramePieceNames() and of the picture array
// in LoadedFramePieces, since the three are matched by position alone; a piece moved in one of
// them would get another piece's address or size.
enum Piece {
    Top,
    TopLeft,
    TopRight,
    Left,
    Right,
    Bottom,
    BottomLeft,
    BottomRight,
    CenterLeft,
    CenterRight
};

QString N(int value) {
    return Text::Str(value);
}

// The player as both the ActiveX control (OBJECT) and the plug-in (EMBED)
// want it; the control's border is always 0, the plug-in's the page's.
QString Player(const QString &source, const QString &width, const QString &height, int border,
               bool autoplay) {
    // Escaped once as an attribute value, then used twice: in the control's SRC parameter and in
    // the plug-in's src, so both play the same file.
    const QString s = ZuvuroHTML::HtmlAttribute(source);
    return QStringLiteral("<OBJECT CODEBASE=\"") + SiteInfo::PlayerControlCab() +
           QStringLiteral("\" CLASSID=\"clsid:02BF25D5-8C17-4B23-BC80-D3488ABDDC6B\" width=\"") +
           width + QStringLiteral("\" height=\"") + height + QStringLiteral("\">") +
           QStringLiteral("<PARAM name=\"SRC\" value=\"") + s +
           QStringLiteral("\"><PARAM name=\"CONTROLLER\" value=\"true\">") +
           QStringLiteral(
               "<PARAM name=\"scale\" value=\"Aspect\"><PARAM name=\"AUTOPLAY\" value=\"true\">") +
           QStringLiteral(
               "<PARAM name=\"border\" value=\"0\"><PARAM name=\"target\" value=\"myself\">") +
           QStringLiteral("<PARAM name=\"href\"><EMBED height=\"") + height +
           QStringLiteral("\" autoplay=\"") +
           (autoplay ? QStringLiteral("true") : QStringLiteral("false")) +
           QStringLiteral("\" target=\"myself\" bgcolor=\"#000000\" ") +
           QStringLiteral("controller=\"true\" scale=\"Aspect\" pluginspage=\"") +
           SiteInfo::PlayerPluginPage() + QStringLiteral("\"width=\"") + width +
           QStringLiteral("\" border=\"") + N(border) + QStringLiteral("\" src=\"") + s +
           QStringLiteral("\"></EMBED></OBJECT>");
}

// Ends a cell whose opening tag the caller has begun: it adds the background attribute, closes the
// tag and closes the empty cell. The leading space separates it from the attribute before. The
// address goes in as it is, because LoadedFramePieces has escaped it.
QString Background(const FramePiece &p) {
    return QStringLiteral(" background=\"") + p.Address + QStringLiteral("\"></TD>");
}

} // namespace

// Writes the whole element, both its opening and closing tags, so a caller adds nothing of its own
// inside except through HeadHead. The optional parts are independent of each other, and one that
// is empty or switched off leaves no line behind.
void WriteHead(const LineSink &out, const QString &title, bool withScript,
               const QString &refreshURL, int refreshDelay, bool withLibraries) {
    out(QStringLiteral("<HEAD>"));
    out(QStringLiteral("<TITLE>") + ZuvuroHTML::HtmlizeText(title) + QStringLiteral("</TITLE>"));
    out(QStringLiteral(
        "<META http-equiv=\"content-type\" content=\"text/html;charset=ISO-8859-1\">"));
    out(QStringLiteral("<META name=\"generator\" content=\"Vignora\">"));
    // The keywords and the description are the user's plain texts; inside an
    // attribute a quote of theirs must not end it.
    if (!ZuvuroStrings::Keywords.isEmpty())
        out(QStringLiteral("<META name=\"keywords\" content=\"") +
            ZuvuroHTML::HtmlAttribute(ZuvuroStrings::Keywords) + QStringLiteral("\">"));
    if (!ZuvuroStrings::HTMLDescription.isEmpty())
        out(QStringLiteral("<META name=\"description\" content=\"") +
            ZuvuroHTML::HtmlAttribute(ZuvuroStrings::HTMLDescription) + QStringLiteral("\">"));
    if (withScript && ZuvuroStrings::PutTargetWindow == LinkTarget::Script) {
        out(QStringLiteral("<SCRIPT LANGUAGE=\"JavaScript\">"));
        // The script's text sits inside an HTML comment, so that a browser without scripting does
        // not show it as page text. The closing mark stands behind a script comment so that it is
        // not run as code.
        out(QStringLiteral("<!-- start script//"));
        out(QStringLiteral("function OpenWindow(link,tx,ty)"));
        out(QStringLiteral("{"));
        // The window's size is joined in when the link is clicked: OpenWindow(link,640,480) ends
        // the feature list with width=640,height=480. The single quotes belong to the script, and
        // must stay balanced around tx and ty.
        out(QStringLiteral(
            "window.open(link,\"window\",'toolbar=no,location=no,scrolling=yes,directories=no,"
            "status=no,menubar=no,scrollbars=yes,resizable=yes,width='+ tx + ',height=' + "
            "ty);"));
        out(QStringLiteral("}"));
        out(QStringLiteral("// end of script -->"));
        out(QStringLiteral("</SCRIPT>"));
    }
    // With HTMLinEntetePiedPage on, the user's text is taken as markup and written untouched;
    // otherwise it passes through Htmlize first.
    if (!ZuvuroHTML::HeadHead.isEmpty())
        out(ZuvuroStrings::HTMLinEntetePiedPage ? ZuvuroHTML::HeadHead
                                                : ZuvuroHTML::Htmlize(ZuvuroHTML::HeadHead));
    // The delay and the address share one attribute: 5 and b.html give a content of 5;URL=b.html.
    // Only the address needs escaping, the delay being a number.
    if (!refreshURL.isEmpty())
        out(QStringLiteral("<meta http-equiv=\"refresh\" content=\"") + N(refreshDelay) +
            QStringLiteral(";URL=") + ZuvuroHTML::HtmlAttribute(refreshURL) +
            QStringLiteral("\">"));
    // The setting decides which libraries a page needs; a kind that is neither Single nor Set
    // loads none. The js addresses are relative, so the js folder must stand beside the page that
    // names it.
    const LightboxKind lightbox = LightboxOf(ZuvuroHTML::ImagesInHTML);
    if (withLibraries && lightbox == LightboxKind::Single) {
        out(QStringLiteral("<script type=\"text/javascript\" src=\"js/lightbox.js\"></script>"));
        out(QStringLiteral("<link rel=\"stylesheet\" href=\"js/lightbox.css\" "
                           "type=\"text/css\" media=\"screen\" />"));
    }
    // The order matters: scriptaculous builds on prototype, and the lightbox script comes last,
    // after both are loaded.
    if (withLibraries && lightbox == LightboxKind::Set) {
        out(QStringLiteral("<script type=\"text/javascript\" src=\"js/prototype.js\"></script>"));
        out(QStringLiteral("<script type=\"text/javascript\" "
                           "src=\"js/scriptaculous.js?load=effects,builder\"></script>"));
        out(QStringLiteral("<script type=\"text/javascript\" src=\"js/lightbox.js\"></script>"));
        out(QStringLiteral("<link rel=\"stylesheet\" href=\"js/lightbox.css\" "
                           "type=\"text/css\" media=\"screen\" />"));
    }
    out(QStringLiteral("</HEAD>"));
}

QString BannerLine(const QString &pictureAddress, QSize size) {
    return QStringLiteral("<div align=\"center\"><IMG SRC=\"") +
           ZuvuroHTML::HtmlAttribute(pictureAddress) + QStringLiteral("\" width=\"") +
           N(size.width()) + QStringLiteral("\" height=\"") + N(size.height()) +
           QStringLiteral("\"></div>");
}

QString TitleLine() {
    // The quote that opens the FACE value is left open here. Either the colour part or the final
    // piece begins with the quote that closes it, so any attribute added between them has to keep
    // that pattern.
    QString line = QStringLiteral("<P><div align=\"center\"><FONT SIZE=\"+") +
                   N(ZuvuroStrings::TextSize) + QStringLiteral("\" FACE=\"") +
                   ZuvuroHTML::HtmlAttribute(FontOrEmpty(ZuvuroStrings::police));
    if (ZuvuroStrings::PutColorTitle)
        line +=
            QStringLiteral("\" color=\"#") + ZuvuroHTML::Color2HTMLColor(ZuvuroHTML::ColorTitle);
    line += QStringLiteral("\">") + ZuvuroHTML::HtmlizeText(ZuvuroStrings::PageTitle) +
            QStringLiteral("</FONT></div></P>");
    return line;
}

QString BadgeLine(const QString &pictureAddress, int width, int height) {
    const QString address = SiteInfo::ProductWebPage();
    return QStringLiteral("<P><div align=\"center\">") +
           ZuvuroHTML::HtmlLink(address, QString(), address, QString(), QString(), pictureAddress,
                                N(width), N(height), ZuvuroStrings::ThumbsBorder, true) +
           QStringLiteral("</div></P>");
}

QString CaptionText(const QString &description, const QString &shownName, int width, int height,
                    const QString &sizeText) {
    // Each part that is switched on puts a four-character line break before itself, so none has to
    // know whether another came first. With name and dimensions on, a.jpg at 640 x 480 gives
    // break, a.jpg, break, 640x480, and the final cut drops the first break. With nothing on, the
    // cut of an empty string is still empty. The size text is inserted as given, so it must come
    // ready for HTML.
    QString caption;
    if (ZuvuroStrings::PutDescription && !description.isEmpty())
        caption += QStringLiteral("<br>") + ZuvuroHTML::HtmlizeText(description);
    if (ZuvuroFichiers::ImagesAndTexts)
        caption += QStringLiteral("<br>") + ZuvuroHTML::HtmlizeText(shownName);
    if (ZuvuroFichiers::ImagesDimensions)
        caption += QStringLiteral("<br>") + N(width) + QLatin1Char('x') + N(height);
    if (ZuvuroStrings::FilesSizes)
        caption += QStringLiteral("<br>(") + sizeText + QLatin1Char(')');
    return caption.mid(4); // without the first line break
}

// Asks the caller for one address per piece name and takes the sizes from the loaded pictures. All
// ten pictures must be loaded before the call, since each is read for its width and height.
FramePieces LoadedFramePieces(const std::function<QString(const QString &pieceName)> &address) {
    FramePieces p;
    const QStringList &names = ZuvuroFichiers::FramePieceNames();
    const Ref<Picture> pictures[10] = {ZuvuroFichiers::FrameTop,
                                       ZuvuroFichiers::FrameTopLeft,
                                       ZuvuroFichiers::FrameTopRight,
                                       ZuvuroFichiers::FrameLeft,
                                       ZuvuroFichiers::FrameRight,
                                       ZuvuroFichiers::FrameBottom,
                                       ZuvuroFichiers::FrameBottomLeft,
                                       ZuvuroFichiers::FrameBottomRight,
                                       ZuvuroFichiers::FrameBottomCenterLeft,
                                       ZuvuroFichiers::FrameBottomCenterRight};
    for (int k = 0; k < 10; ++k) {
        p[k].Address = ZuvuroHTML::HtmlAttribute(address(names[k]));
        p[k].Width = pictures[k]->Width();
        p[k].Height = pictures[k]->Height();
    }
    return p;
}

// Writes the frame's top row, then starts the middle row and stops after its left edge. The caller
// must write the framed content as a cell of its own next, then call WriteFrameClosing with the
// same pieces and style, or the table and the centring division do not match up.
void WriteFrameOpening(const LineSink &out, const FramePieces &p, const FrameStyle &style) {
    out(QStringLiteral("<TD>"));
    if (style.Centred)
        out(QStringLiteral("<div align=\"center\">"));
    out(QStringLiteral("<TABLE cellspacing=\"0\" cellpadding=\"0\">"));
    out(QStringLiteral("<TR>"));
    // Corners have both sides fixed. The top edge gives only its height and the side edges only
    // their width, so they stretch with the framed picture while their background repeats.
    out(QStringLiteral("<TD width=") + N(p[TopLeft].Width) + QStringLiteral(" height=") +
        N(p[TopLeft].Height) + Background(p[TopLeft]));
    out(QStringLiteral("<TD height=") + N(p[Top].Height) + Background(p[Top]));
    out(QStringLiteral("<TD width=") + N(p[TopRight].Width) + QStringLiteral(" height=") +
        N(p[TopRight].Height) + Background(p[TopRight]));
    out(QStringLiteral("</TR>"));
    out(QStringLiteral("<TR>"));
    out(QStringLiteral("<TD width=") + N(p[Left].Width) + Background(p[Left]));
}

// Takes up the middle row right after the caller's cell, writes the right edge and then the bottom
// row. It closes the table, the division if Centred opened one, and the outer cell.
void WriteFrameClosing(const LineSink &out, const FramePieces &p, const FrameStyle &style) {
    out(QStringLiteral("<TD width=") + N(p[Right].Width) + Background(p[Right]));
    out(QStringLiteral("</TR>"));
    out(QStringLiteral("<TR>"));
    out(QStringLiteral("<TD width=") + N(p[BottomLeft].Width) + QStringLiteral(" height=") +
        N(p[BottomLeft].Height) + Background(p[BottomLeft]));
    // The bottom edge is a table within the middle cell, because it has three parts: a fixed piece
    // at each end and a stretch between them that repeats its background.
    const QString bottomTable =
        QStringLiteral("<TABLE height=") + N(p[Bottom].Height) +
        QStringLiteral(" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">");
    // Both branches write the same markup and differ only in the line break between the cell and
    // its table.
    if (style.BottomCellOnOwnLine) {
        out(QStringLiteral("<TD>"));
        out(bottomTable);
    } else {
        out(QStringLiteral("<TD>") + bottomTable);
    }
    out(QStringLiteral("<TR>"));
    // The end pieces are images rather than backgrounds, so each appears once. The middle cell
    // asks for the full width and so takes what the two ends leave.
    out(QStringLiteral("<TD width=") + N(p[CenterLeft].Width) + QStringLiteral("><img src=\"") +
        p[CenterLeft].Address + QStringLiteral("\"></TD>"));
    out(QStringLiteral("<TD width=\"100%\"") + Background(p[Bottom]));
    out(QStringLiteral("<TD width=") + N(p[CenterRight].Width) + QStringLiteral("><img src=\"") +
        p[CenterRight].Address + QStringLiteral("\"></TD>"));
    out(QStringLiteral("</TR>"));
    out(QStringLiteral("</TABLE>"));
    out(QStringLiteral("</TD>"));
    out(QStringLiteral("<TD width=") + N(p[BottomRight].Width) + QStringLiteral(" height=") +
        N(p[BottomRight].Height) + Background(p[BottomRight]));
    out(QStringLiteral("</TR>"));
    out(QStringLiteral("</TABLE>"));
    if (style.Centred)
        out(QStringLiteral("</div>"));
    out(QStringLiteral("</TD>"));
}

// Cell and GiveWay must be set, and Caption too when captions is true; only RowStart is tested
// before use. The caller must have opened the division that the last line closes. When last is
// less than first the loop does not run, and a table with one empty row is written.
void WriteThumbnailTable(const LineSink &out, int first, int last, int columns, bool captions,
                         const TableCallbacks &cb) {
    out(QStringLiteral("<TABLE border=\"") + N(ZuvuroStrings::TableBorder) +
        QStringLiteral("\" cellpadding=\"") + N(ZuvuroHTML::CellPadding) +
        QStringLiteral("\" cellspacing=\"") + N(ZuvuroHTML::CellSpacing) + QStringLiteral("\">"));
    out(QStringLiteral("<TR>"));
    // The drawer offers 1 to 10 columns; a row needs at least one.
    const int c = std::max(1, columns);
    // The first row is already open, so each pass fills the current one. With first 0, last 6 and
    // 3 columns, the rows start at 0, 3 and 6, and the last holds item 6 alone: absent positions
    // get no cell, though they still give way.
    for (int row = first; row <= last; row += c) {
        if (cb.RowStart)
            cb.RowStart(row);
        for (int j = 0; j < c; ++j) {
            if (row + j <= last)
                cb.Cell(row + j);
            cb.GiveWay();
        }
        // The caption row walks the same item numbers as the row above, which puts each caption
        // under its own thumbnail.
        if (captions) {
            out(QStringLiteral("</TR>"));
            out(QStringLiteral("<TR>"));
            for (int j = 0; j < c; ++j) {
                if (row + j <= last)
                    cb.Caption(row + j);
                cb.GiveWay();
            }
        }
        // A new row is opened only if an item remains for it. In the example, 3 + 3 = 6 still
        // opens one, while 6 + 3 = 9 is past the last item and leaves the closing to the lines
        // after the loop.
        if (row + c <= last) {
            out(QStringLiteral("</TR>"));
            out(QStringLiteral("<TR>"));
        }
        cb.GiveWay();
    }
    out(QStringLiteral("</TR>"));
    out(QStringLiteral("</TABLE>"));
    out(QStringLiteral("</div>"));
}

QString MovieBlock(const QString &source, int width, int height, int border, bool autoplay) {
    return QStringLiteral("<P>") + Player(source, N(width), N(height), border, autoplay) +
           QStringLiteral("</P><A name=\"NOFOCUS\"></A>");
}

// Starts by closing an anchor, so it fits only where the caller has the picture's anchor still
// open.
QString SoundBlock(const QString &source, int width, int border) {
    return QStringLiteral("</A><br>") +
           Player(source, N(width), QStringLiteral("16"), border, false);
}

} // namespace PageLines
