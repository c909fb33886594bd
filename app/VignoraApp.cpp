#include "app/VignoraApp.h"

#include "app/AppleEvent.h"
#include "app/CommandTable.h"
#include "app/InitWindow.h"
#include "app/MenuCommands.h"
#include "app/ZuvuroSysteme.h"
#include "core/host/AppInfo.h"
#include "core/host/CommandSender.h"
#include "core/host/NotificationNames.h"
#include "core/host/Questions.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/FolderOpening.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroInterfaceTexts.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"
#include "framework/files/ResourceContainer.h"
#include "framework/ui/MessageDialog.h"
#include "persistence/DocumentCommands.h"
#include "persistence/Preferences.h"
#include "persistence/ProjectDocument.h"
#include "persistence/RecentLists.h"
#include "persistence/SourceFolder.h"
#include "ui/browser/DialogPrev.h"
#include "ui/prefs/Assistant.h"

#include <QDebug>
#include <optional>

namespace {

VignoraApp *theApp = nullptr;

void ReadPreferences() {
    ZuvuroFichiers::PrefsRead();
    // The favourites were read anew: the list shows them, so that each row
    // stays the favourite it names.
    if (Ref<DialogPrevWindow> window = ExistingSingleWindow<DialogPrevWindow>())
        window->FillFavorites();
}

// The preferences read again for an item to open. Without a preferences
// file that gives the defaults, which forget the source folder: the window
// still shows it, and it stays the source folder until the item opens in
// its place, so that an item that does not open leaves the open folder as
// it was.
void ReadPreferencesAgain() {
    const Ref<FolderItem> open = ZuvuroFichiers::SelectedFolder;
    ReadPreferences();
    ZuvuroFichiers::SelectedFolder = open;
}

void NewUntitledWindow() {
    ZuvuroInterface::InitWindow(false);
}

// The settings and the browser window the commands work through, as a
// start without items makes them, when nothing opened made them.
void WindowForLaterCommands() {
    if (!ExistingSingleWindow<DialogPrevWindow>())
        ZuvuroFichiers::NewDoc();
}

// A document of the program: creator and type in the Finder info, or, where
// the file system keeps no such attribute, the container's own type code.
bool IsProgramDocument(const Ref<FolderItem> &item) {
    if (item->MacCreator() == QLatin1String("VgNa") && item->MacType() == QLatin1String("VgNd"))
        return true;
    return ResourceContainer::ApplicationID(item->NativePath()) == 0x56674E64u; // 'VgNd'
}

} // namespace

const QStringList &NotificationNames() {
    return Notifications::All();
}

VignoraApp::VignoraApp() {
    theApp = this;
}

VignoraApp::~VignoraApp() {
    ZuvuroErreurs::SetAlertsWait(true);
    for (auto &fn : std::exchange(whenStarted_, {}))
        fn(false);
    if (theApp == this)
        theApp = nullptr;
}

void VignoraApp::WhenStarted(std::function<void(bool started)> fn) {
    if (started_)
        fn(true);
    else
        whenStarted_.push_back(std::move(fn));
}

void VignoraApp::Event_Started() {
    started_ = true;
    ZuvuroErreurs::SetAlertsWait(true);
    for (auto &fn : std::exchange(whenStarted_, {}))
        fn(true);
}

void VignoraApp::QuitWithoutQuestions() {
    ZuvuroStrings::Quitting = true;
    // An edit of the shown picture that nobody can be asked about is given
    // up: the picture file stays as it was rather than be written over.
    ZuvuroStrings::Dirty = false;
    MessageDialog::EndAll();
    // Nobody may be there to answer: what fails from here on (preferences
    // that cannot be written) is said without holding the end.
    ZuvuroErreurs::SetAlertsWait(false);
    Quit();
}

bool VignoraApp::Exists() {
    return theApp != nullptr;
}

VignoraApp *App() {
    if (!theApp)
        throw NilObjectException();
    return theApp;
}

void VignoraApp::Event_Open() {
    // No alert of the start holds it: each stays up for the user while the
    // program goes on (a damaged preferences file must not keep scripts
    // waiting until someone answers). Alerts wait again once the start is
    // done (Event_Started).
    ZuvuroErreurs::SetAlertsWait(false);
    // There is no help book to register on this system.
    ZuvuroSysteme::TestSystem();
    if (QuitRequested())
        return;
    ZuvuroFichiers::OpenPreferences();
    ReadPreferences();
    preferencesRead_ = true;
    EnableMenuItems();

    ZuvuroErreurs::MyGrowl = MakeRef<ZuvuroErreurs::NotificationService>();
    auto &growl = ZuvuroErreurs::MyGrowl;
    if (growl->IsInstalled() && growl->IsRunning()) {
        growl->ApplicationName = AppInfo::Name();
        growl->DefaultNotifications = NotificationNames();
        growl->AllNotifications = NotificationNames();
        growl->Register();
    }
    opened_ = true;
}

void VignoraApp::Event_NewDocument() {
    if (QuitRequested())
        return;
    ZuvuroFichiers::NewDoc();
    if (!ZuvuroInterface::DoNotShowAssistantAtStartup)
        Assistant()->Show();
}

bool VignoraApp::CanOpen(const QString &absolutePath) {
    const Ref<FolderItem> item = GetFolderItem(absolutePath);
    if (!item)
        return false;
    const ZuvuroFichiers::FolderCheck check = ZuvuroFichiers::CheckSourceFolder(item->NativePath());
    return check.Problem == ZuvuroFichiers::FolderProblem::None ||
           (check.Problem == ZuvuroFichiers::FolderProblem::NotAFolder && IsProgramDocument(item));
}

void VignoraApp::Event_OpenDocument(const QString &absolutePath) {
    const QString code = QStringLiteral("APOPDO");
    ZuvuroErreurs::Guard(code, [&] {
        ReadPreferencesAgain();
        Ref<FolderItem> item = GetFolderItem(absolutePath);
        if (!item) {
            NewUntitledWindow();
            return;
        }
        using ZuvuroFichiers::FolderProblem;
        const ZuvuroFichiers::FolderCheck check =
            ZuvuroFichiers::CheckSourceFolder(item->NativePath());
        if (check.Problem == FolderProblem::None) {
            // The folder tree shows it once it is opened, walked by a worker
            // of its own: scripts are answered while a parent of thousands
            // of folders is listed.
            ZuvuroFichiers::OpenSourceFolder(item);
            return;
        }
        // Nothing there to open (gone, out of reach, a path too long): said
        // once with its cause, and the program goes on as if started without it.
        if (check.Problem != FolderProblem::NotAFolder) {
            ZuvuroErreurs::Message(AlertLevel::Stop,
                                   ZuvuroFichiers::FolderNotOpenedText(item->NativePath(), check),
                                   code);
            WindowForLaterCommands();
            return;
        }
        if (IsProgramDocument(item)) {
            // Read at once, by the reader's rules: a file that cannot be read
            // does not become the document (a later save would write over
            // it), and a document read goes first in the recent documents.
            if (ZuvuroFichiers::ReadDocumentNow(item) == ZuvuroFichiers::ReadOutcome::NotRead)
                WindowForLaterCommands();
            EnableMenuItems();
            return;
        }
        // Any other file is not ours to open: said once, and the program goes
        // on as if it had been started without it.
        ZuvuroErreurs::Message(AlertLevel::Stop,
                               ZuvuroErreurs::ErreurNotOpened().arg(
                                   ZuvuroFichiers::PathForDisplay(item->NativePath())),
                               code);
        WindowForLaterCommands();
    });
}

void VignoraApp::Event_Close() {
    // A start that ended before the preferences were read (the movie
    // libraries missing) has none to write: no defaults over the user's
    // file, and no failure alert after the one that ended the start.
    if (preferencesRead_)
        ZuvuroFichiers::PrefsWrite();
}

bool VignoraApp::Event_UnhandledException(std::exception_ptr error) {
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (NilObjectException &) {
        text = ZuvuroErreurs::ErreurNil();
    } catch (OutOfBoundsException &) {
        text = ZuvuroErreurs::ErreurOutOfBounds();
    } catch (...) {
        // The handler of last resort: whatever no routine caught is told.
        text = QStringLiteral("unknown error, please forward to Zelvaro");
    }
    qWarning().noquote() << "Vignora: uncaught failure:" << DescribeException(error);
    try {
        ZuvuroErreurs::Message(AlertLevel::Stop, text, QStringLiteral("VNPAPP"));
    } catch (...) {
        // A failure while reporting a failure ends the report.
    }
    return true;
}

bool VignoraApp::HandleAppleEvent(const AppleEvent &event) {
    return Event_HandleAppleEvent(event, event.Class, event.ID);
}

namespace {
// A command on a folder was taken when it was sent (its folder was there);
// one whose folder went while it waited for its turn ends with a word too,
// naming the command and the folder, as every taken command does.
void ToldFolderWentBeforeStart(const CommandTable::Command &command, const QString &path) {
    if (!command.TakesFolder())
        return;
    const ZuvuroFichiers::FolderCheck check = ZuvuroFichiers::CheckSourceFolder(path);
    if (check.Problem == ZuvuroFichiers::FolderProblem::None ||
        check.Problem == ZuvuroFichiers::FolderProblem::Unreadable)
        return; // refused for another reason, which the sender was told
    ZuvuroErreurs::MessageWithoutWaiting(
        AlertLevel::Stop,
        ZuvuroErreurs::NamingCommand(CommandTable::NameOf(command),
                                     ZuvuroErreurs::ErreurFolderGoneBeforeStart().arg(
                                         ZuvuroFichiers::PathForDisplay(path),
                                         ZuvuroFichiers::FolderProblemCause(path, check))),
        QStringLiteral("APHAEV"));
}
} // namespace

bool VignoraApp::Event_HandleAppleEvent(const AppleEvent &event, const QString &eventClass,
                                        const QString &eventID) {
    // The senders checked the event; it is checked again here, the one place
    // every command passes, so that nothing starts on a bad parameter.
    const CommandTable::Command *command = CommandTable::Find(eventClass, eventID);
    if (!command || !CommandAvailable(eventClass, eventID))
        return false;
    if (!CheckCommandEvent(event)) {
        if (event.Taken)
            ToldFolderWentBeforeStart(*command, event.StringParam(QStringLiteral("----")));
        return false;
    }
    // The row's starter; the preferences request shows the window, modal,
    // and counts as handled once it is closed.
    Ref<FolderItem> folder;
    if (command->TakesFolder())
        folder = GetFolderItem(event.StringParam(QStringLiteral("----")));
    const QString text =
        command->TextKey.isEmpty() ? QString() : event.StringParam(command->TextKey);
    std::optional<ZuvuroInterface::NobodyToAsk> unattended;
    if (event.SentByScript)
        unattended.emplace();
    // Whichever check of the starter refuses the command names it.
    const ZuvuroErreurs::CommandScope naming(CommandTable::NameOf(*command));
    command->Start(folder, text);
    return true;
}

namespace {
// The menu senders differ only in the command their row names.
void SendMenuCommand(const QString &menuItem) {
    const CommandTable::Command *command = CommandTable::ForMenuItem(menuItem);
    if (!command || !ZuvuroInterface::FolderReadyFor(command->ID, ZuvuroFichiers::SelectedFolder))
        return;
    if (!ZuvuroInterface::SendFolderCommand(command->ID, ZuvuroFichiers::SelectedFolder))
        MsgBox(Localization::GetLocalizedString(
            QStringLiteral("VignoraApp.CommandNotSent"),
            QStringLiteral("The command could not be sent to the program.")));
}
} // namespace

bool VignoraApp::EditMakeAllHTML_Action() {
    SendMenuCommand(QStringLiteral("EditMakeAllHTML"));
    return false;
}

bool VignoraApp::EditMakeAllHTM_Action() {
    SendMenuCommand(QStringLiteral("EditMakeAllHTM"));
    return false;
}

bool VignoraApp::FileQuit_Action() {
    ZuvuroStrings::Quitting = true;
    if (!ZuvuroStrings::DirtyDoc || ZuvuroStrings::NeverSaveVNPDocs)
        return false;
    const QString name =
        ZuvuroFichiers::Doc ? ZuvuroFichiers::Doc->Name() : ZuvuroStrings::TextUntitledDoc();
    const QString question =
        ZuvuroStrings::StaticSaveThisDoc() + name + ZuvuroStrings::QuestionMark();
    auto window = DialogPrev();
    const int answer = ZuvuroInterface::AskUserWithin(
        ZuvuroInterface::savemessage(), question, ZuvuroInterface::Oui(), ZuvuroInterface::Non(),
        ZuvuroInterface::cancel(), window.raw());
    if (answer == 1) {
        ZuvuroFichiers::SauverDoc();
        // No file chosen, or a write that failed (it leaves the document
        // marked modified): quitting now would lose the changes.
        if (!ZuvuroFichiers::Doc || ZuvuroStrings::DirtyDoc) {
            ZuvuroStrings::Quitting = false;
            return true;
        }
        ZuvuroStrings::DirtyDoc = false;
        Quit();
        return false;
    }
    if (answer == 0) {
        ZuvuroStrings::DirtyDoc = false;
        Quit();
        return false;
    }
    ZuvuroStrings::Quitting = false;
    return true;
}

void ApplicationAddMenuHandlers() {
    VignoraApp *app = App();
    // The menu bar, the recent submenu and the other menu commands.
    AppMenus::AddMenuCommandHandlers(*app);
    app->AddMenuHandler(QStringLiteral("FileQuit"), [app](int) { return app->FileQuit_Action(); });
    // The items that send a command of the bus, as its row names them.
    for (const CommandTable::Command &command : CommandTable::All())
        if (!command.MenuItem.isEmpty())
            app->AddMenuHandler(command.MenuItem, [item = command.MenuItem](int) {
                SendMenuCommand(item);
                return false;
            });
}
