#pragma once
#include "TestFiles.h"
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

using TestSupport::Item;
using TestSupport::MakePicture;
using TestSupport::RunUntil;

inline void MakeFile(const QString &path, const QByteArray &content = "x") {
    TestSupport::WriteFile(path, content);
}

// Runs until no cooperative thread is left. The limit only stops a run that
// hangs: a reading of a thousand pictures that takes two seconds alone takes
// more than twenty beside a full suite on a busy machine.
bool RunThreadsToEnd(int timeoutMs = 180000);

// The descriptions of the image list, in list order.
QStringList ListDescriptions();
// The file names of the image list, in list order.
QStringList ListNames();

} // namespace ImagesTest
