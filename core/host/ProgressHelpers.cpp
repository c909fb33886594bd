#include "core/host/ProgressHelpers.h"

#include "core/host/HostServices.h"

namespace ZuvuroInterface {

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
    Host().EnableToolbarItem(name, enabled);
}

} // namespace ZuvuroInterface
