#pragma once
#include "core/host/HostServices.h"

#include <QString>
#include <QStringList>
#include <vector>

// The host services of the tests below the windows (linking vg_test_host
// installs them before the first test): a hidden stand-in for the browser
// window, and a record of what the code asked of the windows. Tests of the whole program link
// vg_test_app_host instead, which installs the program's own services.
namespace TestSupport {

class TestHost : public HostServices {
  public:
    // The progress bar as the calls left it.
    int ProgressMaximum = 0;
    int ProgressValue = 0;
    int ProgressSteps = 0;           // values set since Reset: how far a run got
    std::vector<int> ProgressMaxima; // every maximum set since Reset
    bool ProgressShown = false;
    QString ProgressWork; // the words before the count
    QString Title;
    bool Modified = false;
    int SettingsWindowRefreshes = 0;
    int HTMLPreviewRefreshes = 0;
    int PictureRefreshes = 0;
    int PictureListFocused = 0;
    // The keep argument of every InitWindow.
    QList<bool> InitWindows;
    // The recent lists as last shown in the menus.
    QStringList RecentDocuments;
    QStringList RecentFolders;
    // The commands sent, each as "class/ID path [KEY=text]", and the answer the
    // next sends get.
    QStringList SentCommands;
    bool CommandAnswer = true;
    QString CommandRefusal; // why a refused send was refused

    // Back to the state before the first call.
    void Reset();
    // Closes and lets go of the stand-in window; the next call that needs it
    // makes a new one.
    void CloseWindow();

    void FixMaxProgress(int maximum) override;
    void FixValueProgress(int value) override;
    void FixNullProgress() override;
    void FixProgressWork(const QString &work) override { ProgressWork = work; }
    void FixWindowName(const QString &title) override;
    void SetTheDocWindowModified(bool modified) override;
    Ref<Window> MainWindow() override;
    void FocusPictureList() override;
    void ResizeThenRefreshPicture() override;
    void RefreshSettingsWindow() override;
    void RefreshHTMLPreview() override;
    void InitWindow(bool keep) override;
    void ShowRecentDocuments() override;
    void ShowRecentFolders() override;
    bool SendCommand(const QString &eventClass, const QString &eventID,
                     const QHash<QString, QString> &params, QString *why) override;
    // The code itself: the stand-in knows no command table.
    QString CommandName(const QString &eventID) override { return eventID; }

  private:
    Ref<Window> window_;
};

// The installed test host.
TestHost &TheTestHost();

} // namespace TestSupport
