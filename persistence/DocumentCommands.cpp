/*
 * Carries out the commands that replace the current document: a new one, one the user picks, or
 * one handed in by other code. Before a new or picked document takes over, the user is asked about
 * the edited picture and then the modified document, and either answer can stop the command. A
 * read runs either through a ReadDocument object or directly inside the call, and both ways share
 * Doc and a flag that admits one reader at a time. Doc already names the new file while LireDoc
 * works; Settle then keeps, restores or clears it according to the outcome.
 */
#include "persistence/DocumentCommands.h"

#include "core/host/EditedPicture.h"
#include "core/host/HostServices.h"
#include "core/host/ProgressHelpers.h"
#include "core/host/Questions.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterfaceTexts.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"
#include "persistence/ProjectDocument.h"
#include "persistence/RecentLists.h"
#include "persistence/SettingsSets.h"

#include <QDesktopServices>
#include <QUrl>

namespace ZuvuroFichiers {

namespace {

// Raised by whoever starts a read, before the read begins, and lowered by RunningFlag when it
// ends.
bool readerRunning = false;

QString Text(const char *key, const char *builtIn) {
    return Localization::GetLocalizedString(QString::fromLatin1(key), QString::fromUtf8(builtIn));
}

// Callers take 1 as yes, 0 as no and anything else as cancel.
int Ask(const QString &explanation) {
    return ZuvuroInterface::AskUserWithin(ZuvuroInterface::savemessage(), explanation,
                                          ZuvuroInterface::Oui(), ZuvuroInterface::Non(),
                                          ZuvuroInterface::cancel(), Host().MainWindow().raw());
}

// False when the user cancelled.
bool AskAboutEditedPicture() {
    // 0 covers both "nothing was edited" and "do not save", so in either case the command goes on.
    switch (AskSaveEditedPicture()) {
    case 1:
        ZuvuroInterface::SavePreviewImage();
        // A save that was refused keeps the edits: the command must not go
        // on and drop them.
        return !ZuvuroStrings::Dirty;
    case 0:
        return true;
    default:
        return false;
    }
}

// False when the command must end: cancelled, or a save that did not happen.
bool AskAboutModifiedDocument(const QString &endMark) {
    // No question is put when nothing changed, while the program quits, or when the settings say
    // documents are never saved.
    if (!ZuvuroStrings::DirtyDoc || ZuvuroStrings::Quitting || ZuvuroStrings::NeverSaveVNPDocs)
        return true;
    const QString explanation = ZuvuroStrings::StaticSaveThisDoc() +
                                (Doc ? Doc->Name() : ZuvuroStrings::TextUntitledDoc()) + endMark;
    switch (Ask(explanation)) {
    case 1:
        SauverDoc();
        // Going on after a failed save would drop the work it was to keep.
        return Doc && !ZuvuroStrings::DirtyDoc;
    case 0:
        return true;
    default:
        return false;
    }
}

void RefuseSecondReader() {
    ZuvuroErreurs::Message(AlertLevel::Stop,
                           Text("ZuvuroFichiers.ErreurReaderRunning",
                                "A document is still being read. Open the next one when it is "
                                "done."),
                           QStringLiteral("OPNDOC"));
}

// Lowers the flag on every way out of the scope, exceptions included. It does not raise it: the
// starter must have done so.
struct RunningFlag {
    ~RunningFlag() { readerRunning = false; }
};

} // namespace

QString StaticSupport() {
    return Text("ZuvuroFichiers.StaticSupport", "Put an icon \"Made with Vignora\" in each index");
}
QString OpenRecent() {
    return Text("ZuvuroFichiers.OpenRecent", "Open recent");
}
QString TextIndexName() {
    return Text("ZuvuroFichiers.TextIndexName", "Index page name");
}
QString TextIndexFolder() {
    return Text("ZuvuroFichiers.TextIndexFolder", "Index file(s)");
}

// Answers 0 without asking when there are no edits. When Dirty is set, LastIndex must point at an
// existing picture, since its name goes into the question.
int AskSaveEditedPicture() {
    if (!ZuvuroStrings::Dirty)
        return 0;
    const QString explanation = ZuvuroStrings::StaticSaveModifiedImage() +
                                MyImageFiles(ZuvuroStrings::LastIndex)->Chemin->Name() +
                                ZuvuroStrings::QuestionMark();
    return Ask(explanation);
}

bool AskBeforeLeavingDocument(const QString &endMark) {
    // Cancelling the first question, or a picture save that fails, skips the second.
    return AskAboutEditedPicture() && AskAboutModifiedDocument(endMark);
}

bool DocumentReaderRunning() {
    return readerRunning;
}

void NewDoc() {
    if (!AskBeforeLeavingDocument(ZuvuroStrings::QuestionMark()))
        return;
    ReadSettings();
    Host().InitWindow(false);
}

void OpenDoc() {
    // Tested before the questions, so that nobody is asked to save for a command that is then
    // refused.
    if (readerRunning) {
        RefuseSecondReader();
        return;
    }
    if (!AskBeforeLeavingDocument(ZuvuroStrings::QuestionMark()))
        return;
    Ref<FolderItem> chosen = ZuvuroInterface::MyOpenFolderItemMethod(
        QStringLiteral("document"), ZuvuroStrings::HelpOpenDocument());
    if (!chosen)
        return;
    StartReadDocument(chosen);
}

// True means only that the read was started; its outcome is handled later by Settle.
bool StartReadDocument(const Ref<FolderItem> &file) {
    if (readerRunning) {
        RefuseSecondReader();
        return false;
    }
    auto reader = MakeRef<ReadDocument>();
    // The former document must be kept before Doc is overwritten, as Settle puts it back after
    // NotRead.
    reader->FormerDoc = Doc;
    Doc = file;
    readerRunning = true;
    reader->Run();
    return true;
}

namespace {
// What a read leaves current, and the recent documents.
void Settle(ReadOutcome outcome, const Ref<FolderItem> &former) {
    switch (outcome) {
    case ReadOutcome::Read:
        AddMenuItem();
        break;
    case ReadOutcome::NotRead:
        Doc = former;
        break;
    case ReadOutcome::Partial:
        // Saving must ask for a file rather than overwrite the one that
        // could not be read.
        Doc = nullptr;
        // Marked as modified so that leaving asks first; with Doc null, that question uses the
        // untitled name.
        ZuvuroStrings::DirtyDoc = true;
        ZuvuroInterface::SetTheDocWindowModified(true);
        break;
    case ReadOutcome::Superseded:
        break;
    }
}
} // namespace

// Reads within the call and returns the outcome. A refusal also returns NotRead, with Doc
// untouched.
ReadOutcome ReadDocumentNow(const Ref<FolderItem> &file) {
    if (readerRunning) {
        RefuseSecondReader();
        return ReadOutcome::NotRead;
    }
    const Ref<FolderItem> former = Doc;
    Doc = file;
    readerRunning = true;
    RunningFlag flag;
    const ReadOutcome outcome = LireDoc();
    Settle(outcome, former);
    return outcome;
}

void ReadDocument::Event_Run() {
    // Declared outside Guard, so the flag drops only after Guard has returned, its failure step
    // included.
    RunningFlag flag;
    ZuvuroErreurs::Guard(QStringLiteral("READOC"), [this] { Settle(LireDoc(), FormerDoc); },
                         {.AfterFailure = ZuvuroInterface::FixNullProgress});
}

void LaunchFolderItem(const Ref<FolderItem> &file) {
    if (!file)
        throw NilObjectException(QStringLiteral("no file to open"));
    // fromLocalFile encodes characters such as "#" that would otherwise be taken as part of the
    // address syntax.
    QDesktopServices::openUrl(QUrl::fromLocalFile(file->NativePath()));
}

} // namespace ZuvuroFichiers
