#include "ImagesTestSupport.h"

#include "app/FolderLoader.h"
#include "app/RecentMenus.h"
#include "app/ZuvuroErreurs.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

namespace ImagesTest {

void Reset(std::vector<Alert> *alerts, std::vector<Notice> *notices) {
    KillAllThreads();
    ZuvuroFichiers::PrefsParDefaut();
    ZuvuroFichiers::SettingsParDefaut();
    ZuvuroFichiers::MyImageFiles.Clear();
    ZuvuroFichiers::n = -1;
    ZuvuroStrings::LastIndex = -1;
    ZuvuroFichiers::SelectedFolder = nullptr;
    ZuvuroFichiers::Doc = nullptr;
    ZuvuroFichiers::LastFolder.assign(1, nullptr);
    ClearLastDirItems();
    ZuvuroErreurs::SetAlertSink([alerts](const QString &heading, const QString &explanation) {
        if (alerts)
            alerts->push_back({heading, explanation});
    });
    ZuvuroErreurs::SetNotificationSink(
        [notices](const QString &name, const QString &title, const QString &description) {
            if (notices)
                notices->push_back({name, title, description});
        });
    ZuvuroInterface::SetFolderChooser(nullptr);
}

void MakePicture(const QString &path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(200, 120, 40));
    const QString lower = path.toLower();
    const char *format = lower.endsWith(".png") ? "PNG" : "JPEG";
    if (!image.save(path, format))
        MakeFile(path, "not a picture");
}

void MakeFile(const QString &path, const QByteArray &content) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}

Ref<FolderItem> Item(const QString &path) {
    return GetFolderItem(path);
}

bool RunUntil(const std::function<bool()> &done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents();
        Yield();
    }
    return true;
}

bool RunThreadsToEnd(int timeoutMs) {
    return RunUntil([] { return Thread::ActiveCount() == 0; }, timeoutMs);
}

QStringList ListDescriptions() {
    QStringList out;
    for (const auto &item : ZuvuroFichiers::MyImageFiles)
        out << item->Description;
    return out;
}

QStringList ListNames() {
    QStringList out;
    for (const auto &item : ZuvuroFichiers::MyImageFiles)
        out << item->Chemin->Name();
    return out;
}

} // namespace ImagesTest
