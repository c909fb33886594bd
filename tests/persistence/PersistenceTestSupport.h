#pragma once
#include "TestFiles.h"
#include "framework/core/Ref.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class FolderItem;

namespace PersistenceTest {

struct Alert {
    QString heading, explanation;
};

// Every test runs in a fresh home: HOME, XDG_CONFIG_HOME and XDG_DATA_HOME
// point into a temporary folder, the model holds its defaults, the file
// types are declared, alerts and notices are caught and the dialogs are
// answered by hooks (cancel unless a test says otherwise).
class Fixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    QString Home() const { return home_->path(); }
    QString ConfigDir() const { return home_->path() + "/config"; }
    QString DataDir() const { return home_->path() + "/data"; }
    // A folder made under the temporary home.
    QString MakeDir(const QString &relative) const;

    std::vector<Alert> alerts;
    QStringList notices;

  private:
    std::unique_ptr<QTemporaryDir> home_;
};

using TestSupport::Item;
using TestSupport::MakePicture;
using TestSupport::ReadFile;
using TestSupport::RunUntil;
using TestSupport::WriteFile;

// The root dictionary of a property-list file as Python's plistlib reads
// it: key -> [python type name, value] ("int", "bool", "str", "list"...).
QJsonObject PlistlibEntries(const QString &path);

// Output of sqlite3 on a file, trimmed ("" when sqlite3 fails).
QString Sqlite(const QString &file, const QString &sql);

} // namespace PersistenceTest
