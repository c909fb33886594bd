// The files the program writes, compared with recorded ones: every setting
// holds a value of its own, the preferences file is compared byte for byte,
// settings sets and documents resource by resource as sqlite3 lists them.
// Reading a file back and writing it again gives the same file.
//
// VIGNORA_RECORD_FIXTURES=1 writes the recorded files instead of comparing,
// for a deliberate change of a format.
#include "PersistenceTestSupport.h"
#include "TestSupport.h"
#include "core/images/ImageList.h"
#include "core/settings/PreferenceTable.h"
#include "core/settings/SettingsModel.h"
#include "framework/files/FolderItem.h"
#include "persistence/Preferences.h"
#include "persistence/ProjectDocument.h"
#include "persistence/SettingsSetTable.h"
#include "persistence/SettingsSets.h"
#include "plist/PlistFile.h"

#include <QDir>
#include <QFile>

using namespace PersistenceTest;
namespace F = ZuvuroFichiers;
namespace S = ZuvuroStrings;
using SettingsSetTable::Form;

namespace {

bool Recording() {
    return qEnvironmentVariableIntValue("VIGNORA_RECORD_FIXTURES") == 1;
}

// Compares data with the recorded file, or records it.
void ExpectRecorded(const QString &fixture, const QByteArray &data) {
    const QString path = TestSupport::Fixture("persistence/" + fixture);
    if (Recording()) {
        QDir().mkpath(QFileInfo(path).path());
        WriteFile(path, data);
        return;
    }
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    const QByteArray recorded = ReadFile(path);
    if (recorded == data)
        return;
    const QList<QByteArray> want = recorded.split('\n'), got = data.split('\n');
    qsizetype line = 0;
    while (line < want.size() && line < got.size() && want[line] == got[line])
        ++line;
    ADD_FAILURE() << fixture.toStdString() << " differs from line " << line + 1 << ": recorded \""
                  << (line < want.size() ? want[line].toStdString() : "<end>") << "\", written \""
                  << (line < got.size() ? got[line].toStdString() : "<end>") << "\"";
}

// A number of the name alone, whatever order the tables come in.
int NumberOf(const QString &name) {
    uint h = 0;
    for (const QChar c : name)
        h = h * 31 + c.unicode();
    return int(h % 997);
}

// A value for every preference and every resource of the set that no
// default gives, with texts that need escaping.
void SetOwnValues() {
    for (const PreferenceTable::Entry &e : PreferenceTable::Entries()) {
        const int k = NumberOf(e.name);
        if (std::holds_alternative<bool>(e.ifMissing))
            PreferenceTable::Assign(e, k % 3 == 0);
        else if (std::holds_alternative<int>(e.ifMissing))
            PreferenceTable::Assign(e, k % 4 == 0 ? -k * 9 : k * 31 + 2);
        else
            PreferenceTable::Assign(e, QStringLiteral("p%1 <&> «é»").arg(k));
    }
    for (const SettingsSetTable::Row &row : SettingsSetTable::Rows()) {
        switch (row.Kind) {
        case Form::Integer:
            *static_cast<int *>(row.Target) = row.Id % 4 == 0 ? -row.Id * 5 : row.Id * 7 + 3;
            break;
        case Form::Boolean:
            *static_cast<bool *>(row.Target) = row.Id % 3 != 0;
            break;
        case Form::Text:
            *static_cast<QString *>(row.Target) = QStringLiteral("s%1 \"q\" <b>&é").arg(row.Id);
            break;
        case Form::Red:
            static_cast<Color *>(row.Target)->Red = quint8(row.Id * 3);
            break;
        case Form::Green:
            static_cast<Color *>(row.Target)->Green = quint8(row.Id * 5);
            break;
        case Form::Blue:
            static_cast<Color *>(row.Target)->Blue = quint8(row.Id * 7);
            break;
        }
    }
    // Every number where the windows could have put it: the readers hold
    // the others within their bounds.
    for (const SettingsRegistry::Row &row : SettingsRegistry::Rows())
        if (row.bounds)
            SettingsRegistry::AssignQuietly(
                row, SettingsRegistry::Bounded(row, SettingsRegistry::Current(row)));
    S::Version = 4;
    S::PageTitle = QStringLiteral("Été <2024> & more");
    S::SelectedSettingsName = QStringLiteral("Night & day");
    S::SelectedSettingsNumber = 3;
    S::ThumbsAvailable = true;
}

// Every resource of a container in its order, as sqlite3 lists it; records
// (folder, pictures, thumbnails) by their names, with the home as "~".
QByteArray Listing(const QString &path, const QString &home) {
    QString rows = Sqlite(
        path, "SELECT type || '|' || id || '|' || name || CASE WHEN type IN ('fold','imgs','mini') "
              "THEN '' ELSE '|' || hex(data) END FROM resources ORDER BY rowid;");
    rows.replace(home, QStringLiteral("~"));
    return ("application_id " + Sqlite(path, "PRAGMA application_id;") + "\n" + rows + "\n")
        .toUtf8();
}

class WrittenFiles : public Fixture {
  protected:
    QString PrefPath() const { return ConfigDir() + "/Vignora preferences 4.0.plist"; }
    QString SetPath(const QString &name) const {
        return DataDir() + "/vignora/VignoraPlugins/Settings/" + name + ".vgs";
    }

    // Brings the model back to its defaults, so that a read must give
    // everything back.
    void Forget() {
        F::PrefsParDefaut();
        F::SettingsParDefaut();
        S::EntetePiedPageImagesAsIndex = false;
        F::CopyrightPictureName.clear();
        S::PageTitle.clear();
    }
};

} // namespace

TEST_F(WrittenFiles, PreferencesAsRecordedAndAgainAfterReadingThem) {
    SetOwnValues();
    ZuvuroInterface::Favorites = {Item("/"), nullptr};
    F::LastFolder = {Item("/"), nullptr, Item("/")};
    F::OpenPreferences();
    F::PrefsWrite();
    const QByteArray written = ReadFile(PrefPath());
    ExpectRecorded("preferences.plist", written);

    Forget();
    F::prefs = nullptr;
    F::OpenPreferences();
    F::PrefsRead();
    ASSERT_TRUE(QFile::remove(PrefPath()));
    F::PrefsWrite();
    EXPECT_EQ(ReadFile(PrefPath()), written);
}

TEST_F(WrittenFiles, SparsePreferencesAreCompletedInTheReadersOrder) {
    // Entries the reader adds follow those the file held, in its order.
    WriteFile(PrefPath(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<plist version=\"1.0\">\n<dict>\n"
                          "\t<key>FutureKey</key>\n\t<string>kept</string>\n"
                          "\t<key>TypeDAVI</key>\n\t<false/>\n"
                          "\t<key>brows</key>\n\t<string>MOSS</string>\n"
                          "\t<key>DialogPrevWidth</key>\n\t<integer>900</integer>\n"
                          "</dict>\n</plist>\n");
    SetOwnValues();
    F::OpenPreferences();
    F::PrefsRead();
    F::PrefsWrite();
    ExpectRecorded("preferences-completed.plist", ReadFile(PrefPath()));
}

TEST_F(WrittenFiles, SettingsSetAsRecordedAndAgainAfterReadingIt) {
    if (!TestSupport::HasTool("sqlite3"))
        GTEST_SKIP() << "sqlite3 missing";
    SetOwnValues();
    F::SaveSettingsInFile("Fixed");
    const QByteArray written = Listing(SetPath("Fixed"), Home());
    ExpectRecorded("settings-set.txt", written);

    Forget();
    S::SelectedSettingsNumber = 1;
    S::SelectedSettingsName = "Fixed";
    F::ReadSettings();
    S::Version = 4;
    F::SaveSettingsInFile("Again");
    EXPECT_EQ(Listing(SetPath("Again"), Home()), written);
}

TEST_F(WrittenFiles, DocumentAsRecordedAndAgainAfterReadingIt) {
    if (!TestSupport::HasTool("sqlite3"))
        GTEST_SKIP() << "sqlite3 missing";
    const QString source = MakeDir("Photos");
    MakeDir("Photos/mini");
    for (int i = 0; i < 2; ++i) {
        const QString name = QStringLiteral("p%1.jpg").arg(i);
        MakePicture(source + "/" + name);
        MakePicture(source + "/mini/small" + name);
        auto item = MakeRef<MyImageItemType>();
        item->Chemin = Item(source + "/" + name);
        item->Mini = Item(source + "/mini/small" + name);
        item->Description = QStringLiteral("d%1 <i>«é»</i>").arg(i);
        item->Checked = true;
        item->Width = 640 + i;
        item->Height = 480 + i;
        item->WidthMini = 64 + i;
        item->HeightMini = 48 + i;
        item->Size = QStringLiteral("%1 K").arg(i + 3);
        F::MyImageFiles.Append(item);
    }
    F::n = 1;
    F::SelectedFolder = Item(source);
    SetOwnValues();
    const QString path = Home() + "/Trip";
    F::Doc = Item(path);
    ASSERT_TRUE(F::EcrireDoc());
    const QByteArray written = Listing(path, Home());
    ExpectRecorded("document.txt", written);

    Forget();
    F::MyImageFiles.Clear();
    F::n = -1;
    F::SelectedFolder = nullptr;
    ASSERT_EQ(F::LireDoc(), F::ReadOutcome::Read);
    S::Version = 4;
    F::Doc = Item(Home() + "/Again");
    ASSERT_TRUE(F::EcrireDoc());
    EXPECT_EQ(Listing(Home() + "/Again", Home()), written);
}
