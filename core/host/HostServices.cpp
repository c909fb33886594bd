#include "core/host/HostServices.h"

#include "framework/core/Exceptions.h"
#include "framework/ui/Window.h"

namespace {

// No windows above: nothing to show progress, titles or refreshes in, and
// no window or bus to answer with.
class NoHost : public HostServices {
  public:
    void FixMaxProgress(int) override {}
    void FixValueProgress(int) override {}
    void FixNullProgress() override {}
    void FixProgressWork(const QString &) override {}
    void FixWindowName(const QString &) override {}
    void SetTheDocWindowModified(bool) override {}
    Ref<Window> MainWindow() override { throw Missing("browser window"); }
    void FocusPictureList() override {}
    void ResizeThenRefreshPicture() override {}
    void RefreshSettingsWindow() override {}
    void RefreshHTMLPreview() override {}
    void InitWindow(bool) override {}
    void ShowRecentDocuments() override {}
    void ShowRecentFolders() override {}
    bool SendCommand(const QString &, const QString &, const QHash<QString, QString> &,
                     QString *) override {
        throw Missing("command bus");
    }
    QString CommandName(const QString &) override { throw Missing("command table"); }

  private:
    // Returns the exception instead of throwing it, so the throw stands in each override and no
    // return value is needed there. "command bus" gives "no command bus: no host services
    // installed".
    static NilObjectException Missing(const char *what) {
        return NilObjectException(
            QStringLiteral("no %1: no host services installed").arg(QString::fromLatin1(what)));
    }
};

HostServices *installed = nullptr;

} // namespace

HostServices &Host() {
    static NoHost none;
    return installed ? *installed : none;
}

void InstallHostServices(HostServices *services) {
    // Only the pointer is kept. The next Host() call sees the change, while a reference taken
    // earlier still leads to the old services.
    installed = services;
}
