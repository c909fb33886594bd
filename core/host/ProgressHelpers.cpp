#include "core/host/ProgressHelpers.h"

#include "core/host/HostServices.h"

#include <QHash>

namespace ZuvuroInterface {

namespace {
QHash<QString, bool> &ToolbarStates() {
    static QHash<QString, bool> states;
    return states;
}
} // namespace

void FixMaxProgress(int maximum) {
    Host().FixMaxProgress(maximum);
}

void FixValueProgress(int value) {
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

void EnableToolbarItem(const QString &name, bool enabled) {
    ToolbarStates().insert(name, enabled);
    Host().EnableToolbarItem(name, enabled);
}

bool ToolbarItemEnabled(const QString &name) {
    return ToolbarStates().value(name, false);
}

} // namespace ZuvuroInterface
