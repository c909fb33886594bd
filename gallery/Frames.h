#pragma once
#include "framework/core/Ref.h"

#include <QString>

class TextOutputStream;

// The frame drawn around a thumbnail cell of an index page: a table of three
// rows and three columns whose border cells show the ten pieces of the chosen
// frame set, copied into the site's files folder by the frame copy workers.
// piecesFolder is the address from the index folder to that files folder
// ("" or ending with "/"), unescaped.

// A frame set is chosen; asked before the cell and again after it.
bool FrameIsChosen();
// The lines that open the frame; the thumbnail cell that follows becomes its
// middle cell. A piece picture or piece file that is missing raises
// NilObjectException, with the lines written so far left in the page.
void WriteFrameOpening(Ref<TextOutputStream> &stream, const QString &piecesFolder);
// The lines that close the frame after the cell.
void WriteFrameClosing(Ref<TextOutputStream> &stream, const QString &piecesFolder);
