#pragma once
#include "framework/core/Ref.h"

#include <QString>

class FolderItem;
class Thread;

// The command starters: each turns one command of the command bus into
// running workers. It checks what must hold before the work may begin,
// creates the worker thread or threads, hands them the folder (and the text)
// and returns at once; nobody keeps or joins the workers.
namespace ZuvuroInterface {

// Make pages ("MKPG"): refuses (alert "MAKPAG") when thumbnails would
// overwrite the pictures or a thumbnail name would be too long; otherwise
// starts the thumbnail worker when thumbnails are missing, draws the banner,
// starts one copier per chosen decoration picture and the make-all worker,
// then marks the document modified. Catches its own failures.
void MakePages(const Ref<FolderItem> &folder, bool isMetaFolder);
// Make thumbnails ("MKTS"): the same two refusals ("MAKTMB"; the first one
// whether or not thumbnail making is on, since this command always writes
// them), else the thumbnail worker; the document is marked modified in every
// case.
void MakeThumbs(const Ref<FolderItem> &folder);
void MakeNames(const Ref<FolderItem> &folder, const QString &reference); // "RIMG"
void MakeRemoveIcons(const Ref<FolderItem> &folder);                     // "ERIC"
void MakeAddIcons(const Ref<FolderItem> &folder);                        // "MKIC"
// "MKCP": refused (alert "MKADCP") while the watermark text setting is empty.
void MakeAddCopyright(const Ref<FolderItem> &folder, const QString &copyright);
void MakeResize(const Ref<FolderItem> &folder);                                // "RSZI"
void MakeChangeCreator(const Ref<FolderItem> &folder, const QString &creator); // "CCRE"
void MakeRestoreAll(const Ref<FolderItem> &folder);                            // "RORG"
void MakeQuicktime(const Ref<FolderItem> &folder);                             // "MKQT"
// One frame piece ("top", "left", ... "bottomright") copied into the site.
void CopyCadre(const QString &piece, const Ref<FolderItem> &folder);

// The frame pieces in the order MakePages copies them.
const QStringList &FramePieces();

// Which workers are part of the program, by class name ("MakeAllHTML",
// "MakeMini", "CopyCdre", ...).
bool WorkerAvailable(const QString &className);

// Tests and scripted runs: called with the class name of every worker a
// starter starts and the worker itself, its properties set, just before it
// is started (nullptr to stop).
using WorkerStartObserver = void (*)(const QString &className, Thread &worker);
void SetWorkerStartObserver(WorkerStartObserver observer);

} // namespace ZuvuroInterface
