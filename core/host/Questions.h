#pragma once
#include "framework/core/Ref.h"

#include <QString>
#include <functional>

class FolderItem;
class Window;

// The shell's questions and file dialogs as the document commands use them.
// Each can be answered by a hook instead of a dialog (tests, scripted runs).
namespace ZuvuroInterface {

// A message dialog with the caution icon as a sheet on window (application-
// modal when window is nil); the cancel and alternate buttons only when their
// captions are not empty. 1 for the action button, 0 for the alternate one,
// -1 for cancel (0 when it ended otherwise).
int AskUserWithin(const QString &message, const QString &explanation, const QString &action,
                  const QString &alternate, const QString &cancel, Window *window);
// The same question application-modal (the alert uses it with one "Ok").
int AskUser(const QString &message, const QString &explanation, const QString &action,
            const QString &alternate, const QString &cancel);

// While one lives, nobody is at the screen to answer: a command that a
// script sent over the bus starts under one, and what its start would ask
// the user (writing outside the picture folder) is refused instead, with
// the alert that says what would have been asked.
class NobodyToAsk {
  public:
    NobodyToAsk();
    ~NobodyToAsk();
    NobodyToAsk(const NobodyToAsk &) = delete;
    NobodyToAsk &operator=(const NobodyToAsk &) = delete;
};
// False while a NobodyToAsk lives.
bool SomebodyToAsk();

// The creator code of item: its own, or for an application bundle the one
// its Contents/PkgInfo names after the four-character type; empty for nil and
// whenever it cannot be read.
QString GetCrea(const Ref<FolderItem> &item);

// The open dialog as a sheet on the browser window, with that prompt; the
// chosen file, or nil when cancelled. fileTypeName names the registered file
// type the program looks for (a file of another kind is refused later, when
// it is read: the desktop's dialogs cannot filter by Mac type).
Ref<FolderItem> MyOpenFolderItemMethod(const QString &fileTypeName, const QString &prompt);

// The save dialog within the browser window, suggesting suggestedName; the
// chosen file (which may exist: the dialog asked about replacing it), or nil
// when cancelled.
Ref<FolderItem> MySaveFolderitemMethod(const QString &fileTypeName, const QString &suggestedName,
                                       const QString &prompt);

// What the hooks are given.
struct Question {
    QString Message, Explanation, Action, Alternate, Cancel;
};
using QuestionAnswerer = std::function<int(const Question &)>;
using OpenChooser =
    std::function<Ref<FolderItem>(const QString &fileTypeName, const QString &prompt)>;
using SaveChooser = std::function<Ref<FolderItem>(
    const QString &fileTypeName, const QString &suggestedName, const QString &prompt)>;
// nullptr (an empty function) gives the dialogs back.
void SetQuestionAnswerer(QuestionAnswerer answerer);
void SetOpenChooser(OpenChooser chooser);
void SetSaveChooser(SaveChooser chooser);

} // namespace ZuvuroInterface
