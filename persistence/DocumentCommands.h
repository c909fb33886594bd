#pragma once
#include "framework/core/Ref.h"
#include "framework/threads/Thread.h"
#include "persistence/ProjectDocument.h"

#include <QString>

class FolderItem;

namespace ZuvuroFichiers {

// Localized texts of the module that no other code owns.
QString StaticSupport();
QString OpenRecent();
QString TextIndexName();
QString TextIndexFolder();

// The question about the shown picture's unsaved edits, by its name, as a
// sheet of the browser window: 1 Yes, 0 No, -1 Cancel. Asks nothing and
// answers 0 while the picture has no unsaved edits.
int AskSaveEditedPicture();

// The questions before the document is left for another: about the edited
// picture (Yes saves it), then about the modified document (Yes saves it,
// and the command goes on only when the save succeeded); endMark follows the
// document's name. False when the user cancelled.
bool AskBeforeLeavingDocument(const QString &endMark);

// New document: asks about an edited picture and about the modified
// document (Yes saves first and goes on only when the save succeeded),
// applies the chosen settings set and readies the browser window for an
// untitled, unmodified document.
void NewDoc();

// Open: the same questions, then the open dialog; the chosen document is
// read by a ReadDocument worker. A cancelled dialog changes nothing and
// starts nothing; while a reader runs, a second open is refused with an
// alert.
void OpenDoc();

// Opens file with the desktop's application for it. A nil file raises
// NilObjectException.
void LaunchFolderItem(const Ref<FolderItem> &file);

// True while a document reader is running.
bool DocumentReaderRunning();

// Makes file the current document and starts a reader on it (the open
// command and the recent-documents entries come here). Answers false, with
// an alert, when a reader is already running. When the file turns out
// unreadable the former document stays current; a read that fails part-way
// leaves the document untitled and modified, so that nothing overwrites the
// file that could not be read.
bool StartReadDocument(const Ref<FolderItem> &file);

// Reads file on the calling thread (a document the desktop hands over), by
// the same rules as the reader: the former document stays current when the
// file is not read, a part-way failure leaves an untitled, modified
// document, and a document read is put first in the recent documents.
// Refused like StartReadDocument while a reader runs.
ReadOutcome ReadDocumentNow(const Ref<FolderItem> &file);

// The document reader: reads Doc, then puts it first in the recent
// documents when it was read.
class ReadDocument : public Thread {
  public:
    Ref<FolderItem> FormerDoc; // current again when the file is not read

  protected:
    void Event_Run() override;
};

} // namespace ZuvuroFichiers
