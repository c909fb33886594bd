/*
 * Passes progress, title and modified mark on to the installed host services. Before a maximum or
 * value goes out, the words for the label are worked out afresh from the calling fiber's innermost
 * named command and its run's folder, since another fiber may have counted in between.
 */
#include "core/host/ProgressHelpers.h"

#include "core/host/HostServices.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/core/LocalizedText.h"
#include "framework/core/RunContext.h"
#include "framework/files/FolderAnchor.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <utility>
#include <vector>

namespace ZuvuroInterface {

namespace {
// The commands named, innermost last, each with its fiber. Fibers take
// turns, so one fiber's names need not be the last ones.
std::vector<std::pair<const Thread *, QString>> counted;
} // namespace

CountedCommand::CountedCommand(const QString &command) {
    if (command.isEmpty() || !OnFiber())
        return;
    counted.emplace_back(Thread::Current(), command);
    // Set only after an entry was added, so the destructor never removes a name that this object
    // did not add.
    named_ = true;
}

CountedCommand::~CountedCommand() {
    if (!named_)
        return;
    const Thread *fiber = Thread::Current();
    // Searched from the back for this fiber's newest entry. With entries A, B, A, the end of B's
    // command removes the middle one and leaves both of A's.
    const auto own = std::find_if(counted.rbegin(), counted.rend(),
                                  [fiber](const auto &named) { return named.first == fiber; });
    if (own != counted.rend())
        counted.erase(std::next(own).base());
}

QString CountedWork() {
    const Thread *fiber = Thread::Current();
    if (!fiber)
        return {};
    const auto own = std::find_if(counted.rbegin(), counted.rend(),
                                  [fiber](const auto &named) { return named.first == fiber; });
    const auto places = std::dynamic_pointer_cast<Files::RunPlaces>(RunContext::Current());
    if (own == counted.rend() || !places)
        return {};
    // Cleaned on both sides, so a trailing slash does not make the open folder look like another
    // one. It also lets fileName() below give "Trip" for "/a/Trip/", not an empty text.
    const QString folder = QDir::cleanPath(places->Path());
    const Ref<FolderItem> open = ZuvuroFichiers::SelectedFolder;
    if (open && QDir::cleanPath(open->NativePath()) == folder)
        return {};
    // Both values go in with one arg() call, so a "%1" or "%2" inside a command or folder name
    // stays as it is.
    return Localization::GetLocalizedString(QStringLiteral("ProgressBar.CommandInFolder"),
                                            QStringLiteral("%1 in %2"))
        .arg(own->second, QFileInfo(folder).fileName());
}

void FixMaxProgress(int maximum) {
    Host().FixProgressWork(CountedWork());
    Host().FixMaxProgress(maximum);
}

void FixValueProgress(int value) {
    Host().FixProgressWork(CountedWork());
    Host().FixValueProgress(value);
}

void FixNullProgress() {
    Host().FixNullProgress();
}

void FixWindowName(const QString &title) {
    Host().FixWindowName(title);
}

void SetTheDocWindowModified(bool modified) {
    Host().SetTheDocWindowModified(modified);
}

} // namespace ZuvuroInterface
