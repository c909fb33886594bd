#pragma once
#include "TestFiles.h"
#include "framework/core/Ref.h"
#include "framework/threads/Thread.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

class FolderItem;

namespace BatchTest {

// What the run showed and posted instead of dialogs and notifications.
struct Record {
    QStringList alerts;        // heading + "|" + explanation
    QStringList notifications; // names
    QStringList launched;      // paths opened in their application
};

// Gallery settings at their defaults, no folder open, alerts, notifications
// and launches recorded.
void Reset(Record *record);

// Starts the worker and drives the event loop until its run has ended.
bool RunWorker(const std::shared_ptr<Thread> &worker, int timeoutMs = 60000);

using TestSupport::Entries;
using TestSupport::Identify;
using TestSupport::IdentifyFormat;
using TestSupport::Item;
using TestSupport::MakeImage;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

QByteArray Digest(const QString &path);
// True when the folder's file system keeps user extended attributes.
bool XattrsWork(const QString &folder);
// The Finder info attribute's 32 bytes as getfattr reads them; empty when
// there is none (or getfattr is missing).
QByteArray FinderInfoOf(const QString &path);

// A test with a fresh temporary folder and ImageMagick at hand.
class BatchFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    QString Path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    Ref<FolderItem> Folder() const;
    QTemporaryDir dir;
    Record record;
};

} // namespace BatchTest
