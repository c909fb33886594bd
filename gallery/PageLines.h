#pragma once
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// The lines that the gallery's pages and the HTML preview write alike.
// Each writer keeps its own item list, addresses, links and titles; what is
// here only puts the given values into markup, line by line, so the pages
// cannot drift apart in their shape. A line goes to the writer's sink,
// which adds the writer's own line end.
namespace PageLines {

using LineSink = std::function<void(const QString &line)>;

// The head element: title, character set, generator, the user's keywords
// and description (escaped as attribute values), the pop-up window script
// when withScript and links open in a scripted window, the user's extra head
// text, a refresh line when refreshURL is not empty, and the lightbox script
// lines when withLibraries asks for them.
void WriteHead(const LineSink &out, const QString &title, bool withScript,
               const QString &refreshURL, int refreshDelay, bool withLibraries);

// The text title block: the page title in the chosen size, face and colour.
QString TitleLine();
// The title drawn as a banner picture at address, shown at its size.
QString BannerLine(const QString &pictureAddress, QSize size);

// The badge paragraph: a link to the product's page around the badge
// picture at pictureAddress (already escaped for an address).
QString BadgeLine(const QString &pictureAddress, int width, int height);

// The caption of an index thumbnail, from the index caption settings:
// description, shown name, dimensions and size, one per line of the cell.
QString CaptionText(const QString &description, const QString &shownName, int width, int height,
                    const QString &sizeText);

// The embedded movie player that stands in place of a picture, width x
// height, playing source (already escaped for an address): one paragraph
// and the anchor that keeps the focus off the player. autoplay is the
// plug-in's; the control always asks to play.
QString MovieBlock(const QString &source, int width, int height, int border, bool autoplay);
// The sound player bar, width wide and 16 high, under a picture: it closes
// the picture's anchor and breaks the line; the writer opens the anchor
// again for the caption.
QString SoundBlock(const QString &source, int width, int border);

// One piece of a frame: its address (escaped for an address) and size.
struct FramePiece {
    QString Address;
    int Width = 0;
    int Height = 0;
};
// In the order of ZuvuroFichiers::FramePieceNames(): top, topleft, topright,
// left, right, bottom, bottomleft, bottomright, bottomcenterleft,
// bottomcenterright.
using FramePieces = std::array<FramePiece, 10>;
// The pieces of the loaded frame (ZuvuroFichiers::FrameTop and the rest):
// each picture's size, and the address that address(pieceName) gives,
// escaped as an attribute.
FramePieces LoadedFramePieces(const std::function<QString(const QString &pieceName)> &address);
// The gallery centres the framed cell's table and writes the bottom edge's
// cell on a line of its own; the preview does neither.
struct FrameStyle {
    bool Centred = true;
    bool BottomCellOnOwnLine = true;
};
void WriteFrameOpening(const LineSink &out, const FramePieces &pieces, const FrameStyle &style);
void WriteFrameClosing(const LineSink &out, const FramePieces &pieces, const FrameStyle &style);

// The table of thumbnails from first to last (none when last < first):
// columns cells a row (at least one), a caption row under each row when
// captions, the table closed and the centring division too. giveWay runs
// after every column position and every row.
struct TableCallbacks {
    std::function<void(int itemIndex)> RowStart; // may be empty
    std::function<void(int itemIndex)> Cell;
    std::function<void(int itemIndex)> Caption;
    std::function<void()> GiveWay;
};
void WriteThumbnailTable(const LineSink &out, int first, int last, int columns, bool captions,
                         const TableCallbacks &callbacks);

} // namespace PageLines
