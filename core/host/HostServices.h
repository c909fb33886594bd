#pragma once
#include "framework/core/Ref.h"

#include <QHash>
#include <QString>

class Window;

// What the folder tools, the gallery writers, the documents and the batch
// workers need from the windows above them: the browser window's progress
// bar, title, modified mark and picture list's focus, the settings
// drawer and the HTML preview, and the shell's window readying, recent
// menus and command bus. They call down into this interface; the
// application installs its implementation at start-up and the tests install
// their own, so no lower layer ever includes a window's header. What the
// image list holds is no window's: the readers, the workers and the user's
// edits change the list, its current picture, its folder and the folder's
// pages, and the windows (the toolbar too) follow its notices
// (core/images/ImageList.h).
//
// Callers use the routines named in ProgressHelpers.h, FolderLoader.h and
// friends; only those routines and the layers above reach Host() directly.
//
// The ways up. Each window or shell service a lower part must reach is an
// interface here in core/host, installed by the shell at start-up
// (app/AppHost.cpp) and by the tests with stand-ins of their own:
//   HostServices      what the layers below the windows need (this file);
//   BrowserHooks      what the browser window and the drawer open;
//   AppMenus targets  what the menu commands open (MenuTargets.h);
//   PreviewEditing    what the picture dialogs need of the browser window.
// One rule when nothing is installed (docs/errors.md): a command, which
// answers nothing, does nothing; a question, whose answer the caller needs,
// throws NilObjectException as reaching a missing window does, and the
// caller's guard reports it. The registry's notice (SettingsRegistry::
// Changed and AnnounceReload) is how the windows learn of the settings, the
// image list's notice how they learn of the pictures.
class HostServices {
  public:
    virtual ~HostServices() = default;

    // The browser window's progress bar "ProgressAvanc": its maximum (the bar
    // shows), its value, and back to 0, without words and hidden. The words
    // before the count say what it counts ("Make pages in Trip"), empty for
    // the open folder's work.
    virtual void FixMaxProgress(int maximum) = 0;
    virtual void FixValueProgress(int value) = 0;
    virtual void FixNullProgress() = 0;
    virtual void FixProgressWork(const QString &work) = 0;

    // The browser window's title and modified mark.
    virtual void FixWindowName(const QString &title) = 0;
    virtual void SetTheDocWindowModified(bool modified) = 0;

    // The browser window, made when none exists: sheets and file dialogs
    // attach to it.
    virtual Ref<Window> MainWindow() = 0;
    // Its picture list "ListPreview" takes the keyboard focus. (The list
    // follows the image list by itself: see ImageItemList::Listen; and its
    // folder browser the source folder, through the same notices.)
    virtual void FocusPictureList() = 0;
    // Refits the shown picture to the preview and redraws it.
    virtual void ResizeThenRefreshPicture() = 0;

    // Refills the settings drawer when it is shown; rebuilds the HTML preview
    // when it is open.
    virtual void RefreshSettingsWindow() = 0;
    virtual void RefreshHTMLPreview() = 0;

    // Readies the browser window for a new or opened document (InitWindow.h
    // of the shell).
    virtual void InitWindow(bool keep) = 0;

    // Shows ZuvuroFichiers::LastFile (LastFolder) in the entries of the
    // recent-documents (recent-folders) menu: entry k the path of slot k, the
    // NoHistory text for an empty slot, as many entries as slots.
    virtual void ShowRecentDocuments() = 0;
    virtual void ShowRecentFolders() = 0;

    // The command bus: checks the command and queues it for the program
    // (true when taken; on refusal why, when given, says what was wrong).
    // Windows reach it through SendFolderCommand (CommandSender.h).
    virtual bool SendCommand(const QString &eventClass, const QString &eventID,
                             const QHash<QString, QString> &params, QString *why) = 0;
    // The name the user knows the folder command eventID by ("Make pages"),
    // for the senders' alerts.
    virtual QString CommandName(const QString &eventID) = 0;
};

// The installed services. With none installed (a start-up or a test set-up
// that forgot them) the rule of the ways up holds: the commands do nothing,
// and MainWindow, SendCommand and CommandName throw NilObjectException.
HostServices &Host();
// Installs services (nullptr removes them); the caller keeps them alive.
void InstallHostServices(HostServices *services);
