/*
 * Writes the HTML of a picture frame as a table of three rows, in two halves with the framed
 * content between them. WriteFrameOpening writes the top row and the left edge, then leaves the
 * middle row open; WriteFrameClosing adds the right edge and the bottom row. What the caller
 * writes in between must therefore be a table cell of its own. Sizes come from the loaded pictures
 * and addresses from the piece names, so both have to belong to the same set.
 */
#include "gallery/Frames.h"

#include "core/images/DecorationLibrary.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Strings.h"
#include "framework/files/TextStreams.h"
#include "framework/graphics/Picture.h"
#include "gallery/HTMLHelpers.h"

namespace {

// Where the pages find a piece: the copy's name in the files folder, as an
// address. Escaped, since set folders may carry blanks or accents.
QString PieceAddress(const QString &piecesFolder, const QString &piece) {
    // No separator is added here, so piecesFolder has to bring its own; it is escaped together
    // with the name.
    return ZuvuroHTML::OSize(piecesFolder + ZuvuroFichiers::GetDestinationCadreName(piece));
}

// The sizes are those of the pieces as they were loaded when the set was
// chosen; a piece that was not loaded is a missing object.
QString W(const Ref<Picture> &piece) {
    return Text::Str(piece->Width());
}
QString H(const Ref<Picture> &piece) {
    return Text::Str(piece->Height());
}

QString Corner(const Ref<Picture> &picture, const QString &address) {
    return QStringLiteral("<TD width=") + W(picture) + QStringLiteral(" height=") + H(picture) +
           QStringLiteral(" background=\"") + address + QStringLiteral("\"></TD>");
}

// Only the width is fixed: the height follows the content of the middle row, and the background
// picture repeats down it.
QString SideEdge(const Ref<Picture> &picture, const QString &address) {
    return QStringLiteral("<TD width=") + W(picture) + QStringLiteral(" background=\"") + address +
           QStringLiteral("\"></TD>");
}

} // namespace

// Neither writer below checks this, so the choice to write a frame at all lies with the caller.
bool FrameIsChosen() {
    return !ZuvuroStrings::IsNoneName(ZuvuroFichiers::CadreName);
}

void WriteFrameOpening(Ref<TextOutputStream> &stream, const QString &piecesFolder) {
    auto P = [&](const char *piece) { return PieceAddress(piecesFolder, QLatin1String(piece)); };
    stream->WriteLine(QStringLiteral("<TD>"));
    stream->WriteLine(QStringLiteral("<div align=\"center\">"));
    stream->WriteLine(QStringLiteral("<TABLE cellspacing=\"0\" cellpadding=\"0\">"));
    stream->WriteLine(QStringLiteral("<TR>"));
    stream->WriteLine(Corner(ZuvuroFichiers::FrameTopLeft, P("topleft")));
    // The reverse of a side edge: the height is fixed, and the width follows the middle column.
    stream->WriteLine(QStringLiteral("<TD height=") + H(ZuvuroFichiers::FrameTop) +
                      QStringLiteral(" background=\"") + P("top") + QStringLiteral("\"></TD>"));
    stream->WriteLine(Corner(ZuvuroFichiers::FrameTopRight, P("topright")));
    stream->WriteLine(QStringLiteral("</TR>"));
    stream->WriteLine(QStringLiteral("<TR>"));
    stream->WriteLine(SideEdge(ZuvuroFichiers::FrameLeft, P("left")));
}

// Must follow WriteFrameOpening on the same stream, since it closes the row, table, div and cell
// opened there.
void WriteFrameClosing(Ref<TextOutputStream> &stream, const QString &piecesFolder) {
    auto P = [&](const char *piece) { return PieceAddress(piecesFolder, QLatin1String(piece)); };
    stream->WriteLine(SideEdge(ZuvuroFichiers::FrameRight, P("right")));
    stream->WriteLine(QStringLiteral("</TR>"));
    stream->WriteLine(QStringLiteral("<TR>"));
    stream->WriteLine(Corner(ZuvuroFichiers::FrameBottomLeft, P("bottomleft")));
    stream->WriteLine(QStringLiteral("<TD>"));
    // The bottom edge has three pieces of its own. A nested table holds them in one cell, so the
    // outer table keeps its three columns.
    stream->WriteLine(QStringLiteral("<TABLE height=") + H(ZuvuroFichiers::FrameBottom) +
                      QStringLiteral(" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">"));
    stream->WriteLine(QStringLiteral("<TR>"));
    // An image rather than a background, so this piece is shown once and holds its cell open.
    stream->WriteLine(QStringLiteral("<TD width=") + W(ZuvuroFichiers::FrameBottomCenterLeft) +
                      QStringLiteral("><img src=\"") + P("bottomcenterleft") +
                      QStringLiteral("\"></TD>"));
    // Takes the width the two end pieces leave: with a middle column of 600 and ends of 50 each,
    // the picture repeats across 500.
    stream->WriteLine(QStringLiteral("<TD width=\"100%\" background=\"") + P("bottom") +
                      QStringLiteral("\"></TD>"));
    stream->WriteLine(QStringLiteral("<TD width=") + W(ZuvuroFichiers::FrameBottomCenterRight) +
                      QStringLiteral("><img src=\"") + P("bottomcenterright") +
                      QStringLiteral("\"></TD>"));
    stream->WriteLine(QStringLiteral("</TR>"));
    stream->WriteLine(QStringLiteral("</TABLE>"));
    stream->WriteLine(QStringLiteral("</TD>"));
    stream->WriteLine(Corner(ZuvuroFichiers::FrameBottomRight, P("bottomright")));
    stream->WriteLine(QStringLiteral("</TR>"));
    stream->WriteLine(QStringLiteral("</TABLE>"));
    stream->WriteLine(QStringLiteral("</div>"));
    // Ends the outer cell that the opening began; the row around it is the caller's to open and
    // close.
    stream->WriteLine(QStringLiteral("</TD>"));
}
