#pragma once
#include "framework/core/Ref.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <vector>

class FolderItem;

// Shared set-up of the folder-tool tests: default preferences and settings,
// alerts and notifications caught instead of shown, no list left over.
namespace ImagesTest {

struct Alert {
    QString heading, explanation;
};

struct Notice {
    QString name, title, description;
};

// Resets the model to its defaults and starts catching alerts and notices.
void Reset(std::vector<Alert> *alerts, std::vector<Notice> *notices = nullptr);

// A small picture file (PNG or JPEG by its extension, else raw bytes) at path.
void MakePicture(const QString &path, int width = 8, int height = 6);
void MakeFile(const QString &path, const QByteArray &content = "x");

Ref<FolderItem> Item(const QString &path);

// Runs the event loop and the cooperative threads until done() holds or the
// time runs out; answers done().
bool RunUntil(const std::function<bool()> &done, int timeoutMs = 20000);
// Runs until no cooperative thread is left.
bool RunThreadsToEnd(int timeoutMs = 20000);

// The descriptions of the image list, in list order.
QStringList ListDescriptions();
// The file names of the image list, in list order.
QStringList ListNames();

} // namespace ImagesTest
