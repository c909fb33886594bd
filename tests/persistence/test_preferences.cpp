// The preferences file: what plistlib and plistutil read in a file written
// with the defaults, the If-missing values of a sparse file, and a damaged
// file that is kept rather than overwritten.
#include "PersistenceTestSupport.h"
#include "TestSupport.h"
#include "core/settings/PreferenceTable.h"
#include "core/settings/SettingsModel.h"
#include "framework/files/FolderItem.h"
#include "persistence/Preferences.h"
#include "plist/PlistFile.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>

using namespace PersistenceTest;
namespace F = ZuvuroFichiers;

namespace {

// Needs no SetUp of its own: the fixture points XDG_CONFIG_HOME at ConfigDir, so the preferences
// file is created inside the temporary home.
class Preferences : public Fixture {
  protected:
    QString PrefPath() const { return ConfigDir() + "/Vignora preferences 4.0.plist"; }
};

// The root dictionary as plistlib reads it, as JSON.
QJsonObject ReadWithPlistlib(const QString &path) {
    // Gives bare values, unlike PlistlibEntries, which pairs each with its type. plistlib detects
    // the format by itself, so the same script reads XML and binary files.
    const QByteArray script = "import plistlib, json, sys\n"
                              "with open(sys.argv[1], 'rb') as f:\n"
                              "    d = plistlib.load(f)\n"
                              "print(json.dumps(d))\n";
    QByteArray out;
    EXPECT_EQ(TestSupport::Run("python3", {"-c", QString::fromUtf8(script), path}, &out), 0);
    return QJsonDocument::fromJson(out).object();
}

// The root dictionary entry by entry: its type, what the defaults give
// ("=" marks a value the defaults leave alone, "@..." one taken from the
// screen) and what a file without the entry gives.
struct Entry {
    // Both value columns are text whatever the type; Expected turns them into a number, a boolean,
    // a string or a list according to the type column.
    const char *key;
    const char *type; // as plistlib names it
    const char *byDefaults;
    const char *ifMissing;
};
// One row for each preference key; a new preference needs a row here, or the size check at the
// start of the test that uses the table fails. For StartNumbering, "=" and "1" mean that the
// defaults keep the current number while a file without the entry gives 1.
const Entry kEntries[] = {
    {"PreviewHTMLTop", "int", "@top+height-311", "0"},
    {"PreviewHTMLLeft", "int", "@left+width-254", "0"},
    {"ShowSettingsWindow", "bool", "true", "true"},
    {"ShowPreviewWindow", "bool", "true", "true"},
    {"DialogPrevTop", "int", "@top+66", "0"},
    {"DialogPrevLeft", "int", "@left", "0"},
    {"DialogPrevWidth", "int", "642", "0"},
    {"DialogPrevHeight", "int", "430", "0"},
    {"DialogPrevFoldersSlider", "int", "187", "0"},
    {"DialogPrevFilesSlider", "int", "400", "0"},
    {"PreviewHTMLHeight", "int", "=", "0"},
    {"PreviewHTMLWidth", "int", "=", "0"},
    {"ZoomWindowTop", "int", "@top+150", "0"},
    {"ZoomWindowLeft", "int", "@left+width-400", "0"},
    {"FloatToolsTop", "int", "=", "0"},
    {"FloatToolsLeft", "int", "=", "0"},
    {"ShowToolsWindow", "bool", "=", "true"},
    {"version", "int", "@version", "@version"},
    {"typegif", "bool", "true", "true"},
    {"typejpg", "bool", "true", "true"},
    {"typesup", "str", "", ""},
    {"extgif", "bool", "true", "true"},
    {"extJPG", "bool", "true", "true"},
    {"extsup", "str", "", ""},
    {"brows", "str", "sfri", "sfri"},
    {"small", "str", "small", "small"},
    {"after", "bool", "true", "true"},
    {"ImageQualitySave", "int", "512", "512"},
    {"ImagesKind", "str", "", ""},
    {"NumChiffres", "int", "2", "2"},
    {"StartNumbering", "int", "=", "1"},
    {"BoolTypeSup", "bool", "false", "false"},
    {"BoolExtSup", "bool", "false", "false"},
    {"SettingsPrefTab", "int", "=", "0"},
    {"Support", "bool", "true", "true"},
    {"BackupImages", "bool", "false", "false"},
    {"ExtPNG", "bool", "true", "true"},
    {"TypePNG", "bool", "true", "true"},
    {"ExtMoV", "bool", "true", "true"},
    {"TypeMooV", "bool", "true", "true"},
    {"AutomaticSaving", "bool", "false", "false"},
    {"NeverSaveVNPDocs", "bool", "false", "false"},
    {"DoNotShowAssistantAtStartup", "bool", "false", "false"},
    {"FitIfBigger", "bool", "true", "true"},
    {"FitIfSmaller", "bool", "false", "false"},
    {"ShowDiaporamaFitToScreen", "bool", "true", "true"},
    {"DiaporamaPeriod", "int", "2", "2"},
    {"SelectedSettingsNumber", "int", "=", "0"},
    {"SelectedSettingsName", "str", "=", ""},
    {"ExtMPG", "bool", "true", "true"},
    {"TypeMPEG", "bool", "true", "true"},
    {"ExtAVI", "bool", "true", "true"},
    {"TypeDAVI", "bool", "true", "true"},
    {"ToolsPrefTab", "int", "=", "0"},
    {"DoNotShowFullscreenHelp", "bool", "false", "false"},
    {"Last documents", "list", "", ""},
    {"Last directories", "list", "", ""},
    {"Favorites", "list", "", ""},
};

// Values that neither the defaults nor the If-missing column give.
void SetUnusualValues() {
    // Derives each value from the If-missing one so that the two cannot be equal: true becomes
    // false, 0 becomes 17, 1 becomes 18 and a string becomes "zz".
    for (const PreferenceTable::Entry &e : PreferenceTable::Entries()) {
        if (auto b = std::get_if<bool>(&e.ifMissing))
            PreferenceTable::Assign(e, !*b);
        else if (auto i = std::get_if<int>(&e.ifMissing))
            PreferenceTable::Assign(e, *i + 17);
        else
            PreferenceTable::Assign(e, QStringLiteral("zz"));
    }
    // Set after the loop, so that the loop cannot replace it. The tests expect the application's
    // own version to take its place.
    ZuvuroStrings::Version = 99;
}

// The value an entry must hold, as the JSON plistlib gives.
QJsonValue Expected(const Entry &e, const char *column, const QJsonObject &unusual) {
    const QString text = QString::fromLatin1(column);
    // The defaults do not touch such an entry, so it must still hold what SetUnusualValues gave
    // it. Element 1 of the pair is the value; element 0 is its type name.
    if (text == "=")
        return unusual[e.key].toArray().at(1);
    if (text.startsWith('@')) {
        if (text == "@version")
            return ZuvuroStrings::ApplicationMajorVersion();
        // Positions depend on the screen the test runs on, so they are computed here rather than
        // written into the table.
        const QRect a = QGuiApplication::screens().first()->availableGeometry();
        int v = 0;
        // A minus is first made into "+-", so one split on '+' gives signed terms.
        // "@top+height-311" yields top, height and -311; with a top of 0 and a height of 800 the
        // result is 489.
        for (const QString &term : text.mid(1).replace("-", "+-").split('+')) {
            const bool minus = term.startsWith('-');
            const QString t = minus ? term.mid(1) : term;
            // A term that is not one of the four names is taken as a number.
            const int x = t == "top"      ? a.top()
                          : t == "left"   ? a.left()
                          : t == "width"  ? a.width()
                          : t == "height" ? a.height()
                                          : t.toInt();
            v += minus ? -x : x;
        }
        return v;
    }
    // The list rows have empty columns, so the type has to be looked at before the text is
    // returned as a string.
    if (QLatin1String(e.type) == "list")
        return QJsonArray();
    if (QLatin1String(e.type) == "int")
        return text.toInt();
    if (QLatin1String(e.type) == "bool")
        return text == "true";
    return text;
}

// The preferences file's root entries: one per row of the preference table.
int EntryCount() {
    return int(F::PreferenceKeys().size());
}

std::string Show(const QJsonValue &v) {
    // A JSON document needs an array or object at its root, hence the wrapping. The text keeps
    // types apart, as in [1], [true] and ["1"], and is readable when a comparison fails.
    return QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

// Works in three rounds: write unusual values to learn how they look in a file, then read with no
// file, then read an empty root. Each round depends on the values the one before left in memory or
// on disk.
TEST_F(Preferences, EveryRootEntryHasItsTypeDefaultAndIfMissingValue) {
    if (!TestSupport::HasTool("python3"))
        GTEST_SKIP() << "python3 missing";
    // Compared first, because the loops below go through kEntries and would not notice a
    // preference that has no row there.
    ASSERT_EQ(int(std::size(kEntries)), EntryCount()) << "every entry has its expectations here";
    F::OpenPreferences();
    SetUnusualValues();
    F::PrefsWrite();
    const QJsonObject unusual = PlistlibEntries(PrefPath());
    // Only the file is removed. The unusual values stay in memory, which is what makes the "="
    // rows testable in the next round.
    ASSERT_TRUE(QFile::remove(PrefPath()));

    // No file: the defaults routine.
    F::OpenPreferences();
    F::PrefsRead();
    F::PrefsWrite();
    const QJsonObject defaults = PlistlibEntries(PrefPath());
    EXPECT_EQ(defaults.size(), EntryCount());
    for (const Entry &e : kEntries) {
        // A key absent from the file gives an empty array here, so its type compares as an empty
        // string and fails under the entry's name.
        const QJsonArray got = defaults[e.key].toArray();
        EXPECT_EQ(got.at(0).toString(), e.type) << e.key;
        EXPECT_EQ(Show(got.at(1)), Show(Expected(e, e.byDefaults, unusual)))
            << e.key << " by the defaults";
    }

    // A file whose root is empty: every entry reads its If-missing value.
    WriteFile(PrefPath(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<plist version=\"1.0\">\n<dict/>\n</plist>\n");
    // The second round left the defaults in memory, and for many entries these equal the
    // If-missing value. Unusual values show that the read really assigned it.
    SetUnusualValues();
    F::OpenPreferences();
    F::PrefsRead();
    // An empty root is a valid file and not a damaged one, so nothing is reported.
    EXPECT_TRUE(alerts.empty());
    F::PrefsWrite();
    const QJsonObject missing = PlistlibEntries(PrefPath());
    EXPECT_EQ(missing.size(), EntryCount());
    for (const Entry &e : kEntries) {
        const QJsonArray got = missing[e.key].toArray();
        EXPECT_EQ(got.at(0).toString(), e.type) << e.key;
        // For lists only the type is checked in this round.
        if (QLatin1String(e.type) != "list") {
            EXPECT_EQ(Show(got.at(1)), Show(Expected(e, e.ifMissing, unusual)))
                << e.key << " if missing";
        }
    }
}

TEST_F(Preferences, DefaultsWrittenAreReadByPlistlibAndPlistutil) {
    if (!TestSupport::HasTool("python3"))
        GTEST_SKIP() << "python3 missing";
    F::OpenPreferences();
    F::PrefsRead(); // no file yet: the defaults
    EXPECT_EQ(ZuvuroInterface::DialogPrevWidth, 642);
    // The file appears only with PrefsWrite, so starting with defaults leaves no trace until
    // something is saved.
    EXPECT_FALSE(QFile::exists(PrefPath())) << "reading writes nothing";
    F::PrefsWrite();
    ASSERT_TRUE(QFile::exists(PrefPath()));

    const QJsonObject root = ReadWithPlistlib(PrefPath());
    EXPECT_EQ(root.size(), EntryCount());
    for (const auto &key : F::PreferenceKeys())
        EXPECT_TRUE(root.contains(key.Key)) << key.Key;
    EXPECT_EQ(root["brows"].toString(), "sfri");
    EXPECT_EQ(root["small"].toString(), "small");
    EXPECT_EQ(root["version"].toInt(), ZuvuroStrings::ApplicationMajorVersion());
    EXPECT_EQ(root["DialogPrevWidth"].toInt(), 642);
    EXPECT_EQ(root["DialogPrevFilesSlider"].toInt(), 400);
    EXPECT_EQ(root["ImageQualitySave"].toInt(), 512);
    EXPECT_EQ(root["DiaporamaPeriod"].toInt(), 2);
    // isBool is checked as well because a value stored as the integer 1 would otherwise not be
    // told from true by its meaning alone.
    EXPECT_TRUE(root["ExtAVI"].isBool() && root["ExtAVI"].toBool());
    EXPECT_TRUE(root["BackupImages"].isBool() && !root["BackupImages"].toBool());
    // The fallback "x" is returned for a missing or non-string entry, so only a stored empty
    // string passes.
    EXPECT_EQ(root["typesup"].toString("x"), "");
    EXPECT_TRUE(root["Last documents"].isArray());
    EXPECT_TRUE(root["Favorites"].toArray().isEmpty());

    if (!TestSupport::HasTool("plistutil"))
        GTEST_SKIP() << "plistutil missing";
    const QString binary = Home() + "/prefs.bin";
    // Converting to binary makes plistutil parse the whole file, and reading the result back shows
    // that it understood every entry as plistlib did.
    ASSERT_EQ(TestSupport::Run("plistutil", {"-i", PrefPath(), "-o", binary, "-f", "bin"}), 0);
    const QJsonObject again = ReadWithPlistlib(binary);
    EXPECT_EQ(again, root);
}

TEST_F(Preferences, MissingEntriesGiveTheirIfMissingValuesAndAreAdded) {
    WriteFile(PrefPath(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                          "<plist version=\"1.0\">\n<dict>\n"
                          "\t<key>brows</key>\n\t<string>MSIE</string>\n"
                          "\t<key>DialogPrevWidth</key>\n\t<integer>900</integer>\n"
                          "\t<key>FutureKey</key>\n\t<string>kept</string>\n"
                          "\t<key>Favorites</key>\n\t<array>\n\t\t<string>/tmp</string>\n"
                          "\t\t<string>/</string>\n\t</array>\n"
                          "</dict>\n</plist>\n");
    // Values the defaults would give, so that If-missing values show.
    ZuvuroStrings::StartNumbering = 40;
    // The file below has no entry for this height, so 430 must give way to 0; keeping it would
    // mean the missing entry had been skipped.
    ZuvuroInterface::DialogPrevHeight = 430;
    ZuvuroStrings::extAVI = false;
    ZuvuroStrings::ShowToolsWindow = false;
    ZuvuroStrings::DirtyDoc = true;
    F::OpenPreferences();
    F::PrefsRead();
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(ZuvuroStrings::Brows, "MSIE");
    EXPECT_EQ(ZuvuroInterface::DialogPrevWidth, 900);
    EXPECT_EQ(ZuvuroStrings::StartNumbering, 1);
    EXPECT_EQ(ZuvuroInterface::DialogPrevHeight, 0);
    EXPECT_TRUE(ZuvuroStrings::extAVI);
    EXPECT_TRUE(ZuvuroStrings::ShowToolsWindow);
    EXPECT_EQ(ZuvuroStrings::small, "small");
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc) << "an existing file runs no defaults";
    // Two stored paths give three elements, because the read ends the favourites with an empty
    // one.
    ASSERT_EQ(ZuvuroInterface::Favorites.size(), 3u);
    EXPECT_EQ(ZuvuroInterface::Favorites[0]->NativePath(), "/tmp");
    EXPECT_FALSE(ZuvuroInterface::Favorites[2]);
    EXPECT_TRUE(F::prefs->root->Exists("StartNumbering")) << "missing keys join the tree";

    // The entry was not in the file that was read, so finding 7 in the rewritten one shows that
    // added keys are saved like the others.
    ZuvuroStrings::StartNumbering = 7;
    F::PrefsWrite();
    if (!TestSupport::HasTool("python3"))
        GTEST_SKIP() << "python3 missing";
    const QJsonObject root = ReadWithPlistlib(PrefPath());
    // FutureKey is not in the preference table but must survive the rewrite, so that entries this
    // program does not know are not lost.
    EXPECT_EQ(root.size(), EntryCount() + 1) << "the entries and the unknown one";
    EXPECT_EQ(root["FutureKey"].toString(), "kept");
    EXPECT_EQ(root["StartNumbering"].toInt(), 7);
    // The empty last element is not written: three in memory, two in the file.
    EXPECT_EQ(root["Favorites"].toArray().size(), 2);
}

TEST_F(Preferences, DamagedFileIsReportedAndKept) {
    F::OpenPreferences();
    F::PrefsParDefaut();
    // A value other than the default "sfri", so that finding it later proves it came from the
    // damaged file.
    ZuvuroStrings::Brows = "OPRA";
    F::PrefsWrite();
    const QByteArray whole = ReadFile(PrefPath());
    const QByteArray cut = whole.left(whole.size() - 20); // the end of the root is missing
    WriteFile(PrefPath(), cut);

    // Emptied so that the value cannot simply have stayed in memory.
    ZuvuroStrings::Brows.clear();
    F::OpenPreferences();
    F::PrefsRead();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].heading.contains("RDPREF"));
    EXPECT_TRUE(alerts[0].explanation.contains(".unreadable"));
    EXPECT_EQ(ZuvuroStrings::Brows, "OPRA") << "what could be read is used";
    EXPECT_EQ(ReadFile(PrefPath()), cut) << "reading changes nothing";

    // The copy is made by the write, not by the read: the damaged bytes stay in place until they
    // are about to be replaced, then move to the .unreadable name.
    F::PrefsWrite();
    EXPECT_EQ(ReadFile(PrefPath() + ".unreadable"), cut) << "the damaged file is kept";
    const QByteArray rewritten = ReadFile(PrefPath());
    EXPECT_TRUE(rewritten.contains("</plist>"));
}

TEST_F(Preferences, ListsAreWrittenAsTheirPathsAndReadBackWhole) {
    const QString a = MakeDir("docs/a"), b = MakeDir("docs/b");
    F::OpenPreferences();
    // The lists end in different ways on purpose, with and without an empty element, to show that
    // the file holds paths alone.
    F::LastFile = {Item(a), Item(b), nullptr};
    F::LastFolder = {Item(b)};
    ZuvuroInterface::Favorites = {Item(a), nullptr};
    F::PrefsWrite();
    // Ten entries for the root folder, more than the file holds, would leave a tail behind if the
    // read overwrote elements without resizing the list.
    F::LastFile.assign(10, Item("/"));
    F::LastFolder.assign(1, nullptr);
    ZuvuroInterface::Favorites.assign(1, nullptr);
    F::OpenPreferences();
    F::PrefsRead();
    // The recent lists come back at exactly the number of stored paths, while the favourites below
    // regain their empty last element.
    ASSERT_EQ(F::LastFile.size(), 2u);
    EXPECT_EQ(F::LastFile[0]->NativePath(), a);
    EXPECT_EQ(F::LastFile[1]->NativePath(), b);
    ASSERT_EQ(F::LastFolder.size(), 1u);
    ASSERT_EQ(ZuvuroInterface::Favorites.size(), 2u);
    EXPECT_FALSE(ZuvuroInterface::Favorites[1]);
}
