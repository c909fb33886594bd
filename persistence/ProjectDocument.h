#pragma once
#include <QString>

// Project documents: the source folder, the picture list with its checks,
// descriptions, sizes and thumbnails, the gallery title, the chosen settings
// set and the whole settings set, one resource each in a self-contained
// resource container (file type "document").
namespace ZuvuroFichiers {

// Localized texts of the document code.
QString FileCopy();         // " copy", after the name Save As suggests
QString EventTitle();       // title of the "Document read" notice
QString EventDescription(); // its description

// Save: into Doc, or Save As when the document is untitled.
void SauverDoc();
// Save As: Doc becomes the save dialog's answer (nil when cancelled) and is
// written when set.
void EcrireDocSous();
// Writes the current state into Doc. The new document replaces the former
// file only once it is complete (one transaction, then a rename): a write
// that fails leaves the former file whole, is reported, and changes neither
// the title, the modified flag nor the recent documents. Answers whether the
// document was written.
bool EcrireDoc();

// How a read ended.
enum class ReadOutcome {
    Read,      // the document is on screen, not modified
    NotRead,   // nothing was changed (no document, unreadable file, missing source folder)
    Partial,   // a failure part-way: what was read so far stays on screen
    Superseded // another list rebuild started; this read stopped
};

// Reads Doc into the current state. The file is opened and checked before
// anything changes: a damaged or truncated file, a file that is not a
// document and a source folder that is gone are reported and change
// nothing. Missing resources read as empty, and the settings the document
// lacks take their defaults.
ReadOutcome LireDoc();

} // namespace ZuvuroFichiers
