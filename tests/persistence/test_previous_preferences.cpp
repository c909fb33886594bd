// The previous version's preferences, in the resource forks the original
// system left: a plain resource file assembled byte by byte here, and the
// same values in an AppleDouble companion built with the format helpers.
#include "PersistenceTestSupport.h"
#include "TestSupport.h"
#include "core/settings/SettingsModel.h"
#include "framework/core/Strings.h"
#include "framework/files/AliasRecord.h"
#include "framework/files/FolderItem.h"
#include "framework/files/MacFormats.h"
#include "persistence/Preferences.h"
#include "persistence/PreviousPreferences.h"

#include <QDataStream>
#include <QFile>
#include <QJsonArray>

using namespace PersistenceTest;
namespace F = ZuvuroFichiers;

namespace {

// Builds old preferences as raw bytes, has the program take them over and checks the global
// settings that result. The values travel as type, id and data; one helper lays them out as a
// plain resource file, and one test converts them for an AppleDouble companion, so both containers
// face the same expectations. Order matters: the old file has to be on disk before OpenPreferences
// and PrefsRead run, and the checks then read the globals. The last test also writes the new file
// and compares it with a table of old ids and new keys.
struct Res {
    QByteArray type;
    qint16 id;
    QByteArray data;
};

// The Resource Manager's layout, written out by hand: a 16-byte header
// (data offset, map offset, data length, map length), 240 reserved bytes,
// the data (each a 4-byte length and the bytes), then the map: a copy of
// the header, 4 + 2 + 2 bytes of handle, file number and attributes, the
// offsets of the type list (28) and of the name list, the type list (count
// - 1, then type, count - 1, reference list offset) and the reference lists
// (id, name offset -1, attributes, 3-byte data offset, 4-byte handle).
QByteArray ClassicResourceFile(const std::vector<Res> &resources) {
    QByteArray data;
    std::vector<quint32> offsets;
    for (const Res &r : resources) {
        // Taken before the resource is appended, and counted from the start of the data section,
        // not of the file. After a first resource "642" (4 length bytes and 3 of text) the second
        // offset is 7.
        offsets.push_back(quint32(data.size()));
        QDataStream s(&data, QIODevice::Append);
        s.setByteOrder(QDataStream::BigEndian);
        s << quint32(r.data.size());
        s.writeRawData(r.data.constData(), int(r.data.size()));
    }
    // Distinct types in order of first appearance. The type list and the reference lists below
    // both follow this order, which is what makes the computed list offsets point at the right
    // entries.
    std::vector<QByteArray> types;
    for (const Res &r : resources)
        if (std::find(types.begin(), types.end(), r.type) == types.end())
            types.push_back(r.type);

    const quint32 dataOffset = 256;
    // Two bytes of count and 8 per type. The four types of OldValues give 34, and with its 14
    // resources the map is 28 + 34 + 168 = 230 bytes long.
    const quint32 typeListSize = 2 + 8 * quint32(types.size());
    const quint32 mapLength = 28 + typeListSize + 12 * quint32(resources.size());
    const quint32 mapOffset = dataOffset + quint32(data.size());

    QByteArray file;
    QDataStream s(&file, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::BigEndian);
    // Captures by reference and runs twice, at the start of the file and at the start of the map,
    // so the two copies cannot differ.
    auto header = [&] { s << dataOffset << mapOffset << quint32(data.size()) << mapLength; };
    header();
    // This append goes past the stream, whose position stays at 16. The seek moves it to the new
    // end, 256, which is dataOffset; without it the data would overwrite the reserved bytes.
    file.append(QByteArray(240, '\0'));
    s.device()->seek(file.size());
    s.writeRawData(data.constData(), int(data.size()));
    header();
    s << quint32(0) << quint16(0) << quint16(0);
    s << quint16(28) << quint16(mapLength); // name list empty, at the map's end
    // Counts are stored less one, here and for the resources of a type. An empty list of types
    // would wrap to 0xFFFF.
    s << quint16(types.size() - 1);
    // Offsets of reference lists count from the start of the type list, so the first one equals
    // its size. With OldValues they run 34, 70, 142 and 190, for 3, 6, 4 and 1 resources of 12
    // bytes.
    quint16 refOffset = quint16(typeListSize);
    for (const QByteArray &t : types) {
        const auto count = std::count_if(resources.begin(), resources.end(),
                                         [&](const Res &r) { return r.type == t; });
        // Writes exactly four bytes, so a type has to be at least four characters long.
        s.writeRawData(t.constData(), 4);
        s << quint16(count - 1) << refOffset;
        refOffset = quint16(refOffset + 12 * count);
    }
    // Same order of types as in the loop above, and the given order within a type; another order
    // would leave refOffset pointing at foreign entries.
    for (const QByteArray &t : types)
        for (size_t k = 0; k < resources.size(); ++k)
            if (resources[k].type == t) {
                s << resources[k].id << qint16(-1) << quint8(0);
                // The offset is split into three bytes, high byte first: 7 becomes 0, 0, 7. Data
                // sections of 16 MB or more would not fit.
                const quint32 off = offsets[k];
                s << quint8(off >> 16) << quint8(off >> 8) << quint8(off) << quint32(0);
            }
    return file;
}

// An alias record of the original system's service: the 150-byte fixed
// part (version 2) and the POSIX path field (18), ended by tag -1.
QByteArray ClassicAlias(const QString &path, bool folder = false) {
    // Fields not set below stay zero.
    QByteArray r(150, '\0');
    const QByteArray posix = path.toUtf8();
    QByteArray tail;
    QDataStream t(&tail, QIODevice::WriteOnly);
    t.setByteOrder(QDataStream::BigEndian);
    // The length is that of the path alone. An odd path gets one zero byte after it to keep the
    // next tag on an even offset, but that byte is not counted.
    t << qint16(18) << quint16(posix.size());
    t.writeRawData(posix.constData(), int(posix.size()));
    if (posix.size() & 1)
        t << quint8(0);
    t << qint16(-1) << quint16(0);
    r += tail;
    // The record's total size, high byte first, so it can be filled in only once the tail is
    // attached. A 16-byte path gives 150 + 4 + 16 + 4 = 174, stored as 0 and 0xAE.
    r[4] = char(r.size() >> 8);
    r[5] = char(r.size() & 0xFF);
    r[7] = 2; // version
    // Low byte of the kind: 1 marks a folder, 0 a file.
    r[9] = folder ? 1 : 0;
    return r;
}

// Supplies the old file's place, one set of old values and the checks that go with it, shared by
// the two take-over tests.
class PreviousPreferences : public Fixture {
  protected:
    QString OldPath() const { return ConfigDir() + "/Vignora preferences 3.0"; }

    // Both kinds of alias appear: docA through AliasRecord::Create, the others through the
    // hand-built record. The callers create the two documents and the folder first, since the
    // aliases are expected to lead to them.
    std::vector<Res> OldValues(const QString &docA, const QString &docB, const QString &fav) {
        return {
            {"#WIN", 13, "642"},
            {"#WIN", 6, "1"},
            {"#WIN", 7, "true"}, // only "1" is true
            {"#STR", 8, "MSIE"},
            {"#STR", 12, "_th"},
            {"#STR", 13, "0"},
            {"#STR", 37, "abc"}, // not a number: 0
            {"#STR", 65, "0"},   // slideshow period 0 becomes 2
            {"#STR", 67, "Holiday"},
            {"LAST", 128, AliasRecord::Create(Item(docA))},
            {"LAST", 129, QByteArray()}, // empty: skipped
            {"LAST", 130, ClassicAlias(docB)},
            {"LAST", 131, ClassicAlias(Home() + "/gone")}, // leads nowhere
            {"FAVS", 128, ClassicAlias(fav, true)},
        };
    }

    // The ASSERT lines leave only this helper when they fail; they guard the indexing after them,
    // and the calling test goes on.
    void ExpectTakenOver(const QString &docA, const QString &docB, const QString &fav) {
        EXPECT_EQ(ZuvuroInterface::DialogPrevWidth, 642);
        EXPECT_TRUE(ZuvuroStrings::ShowSettingsWindow);
        EXPECT_FALSE(ZuvuroStrings::ShowPreviewWindow);
        EXPECT_EQ(ZuvuroStrings::Brows, "MSIE");
        EXPECT_EQ(ZuvuroStrings::small, "_th");
        EXPECT_FALSE(ZuvuroStrings::after);
        // Two steps lead here: "abc" reads as 0, and 0 is then raised to the lowest number of
        // digits, 1.
        EXPECT_EQ(ZuvuroStrings::NumChiffres, 1) << "no fewer digits than the preferences offer";
        EXPECT_EQ(ZuvuroInterface::DiaporamaPeriod, 2);
        EXPECT_EQ(ZuvuroStrings::SelectedSettingsName, "Holiday");
        // Four "LAST" resources give two entries: the empty one and the one that leads nowhere
        // leave no gap.
        ASSERT_EQ(F::LastFile.size(), 2u);
        EXPECT_EQ(F::LastFile[0]->NativePath(), docA);
        EXPECT_EQ(F::LastFile[1]->NativePath(), docB);
        // One favourite was stored, yet the list has two entries: a nil one follows it.
        ASSERT_EQ(ZuvuroInterface::Favorites.size(), 2u);
        EXPECT_EQ(ZuvuroInterface::Favorites[0]->NativePath(), fav);
        EXPECT_FALSE(ZuvuroInterface::Favorites[1]);
        // The old values hold no version, so this one comes from the application.
        EXPECT_EQ(ZuvuroStrings::Version, ZuvuroStrings::ApplicationMajorVersion());
    }
};

} // namespace

TEST_F(PreviousPreferences, ByteBuiltResourceFileIsTakenOver) {
    const QString docA = Home() + "/Trip", docB = Home() + "/Party", fav = MakeDir("Photos");
    WriteFile(docA, "a");
    WriteFile(docB, "b");
    // Kept in a variable so that the file can be compared byte for byte after the reading.
    const QByteArray bytes = ClassicResourceFile(OldValues(docA, docB, fav));
    WriteFile(OldPath(), bytes);
    ZuvuroStrings::DirtyDoc = true;

    F::OpenPreferences();
    F::PrefsRead();
    EXPECT_TRUE(alerts.empty());
    ExpectTakenOver(docA, docB, fav);
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc) << "no defaults after a take-over";
    EXPECT_EQ(ReadFile(OldPath()), bytes) << "the old file is never written";

    // Saves what was taken over in the new format. "sfri" is then set in memory only, so the
    // second read has to replace it with the saved "MSIE".
    F::PrefsWrite();
    EXPECT_TRUE(QFile::exists(ConfigDir() + "/Vignora preferences 4.0.plist"));
    ZuvuroStrings::Brows = "sfri";
    F::PrefsRead(); // the new file now, not the old one
    EXPECT_EQ(ZuvuroStrings::Brows, "MSIE");
}

TEST_F(PreviousPreferences, AppleDoubleCompanionIsTakenOver) {
    const QString docA = Home() + "/Trip", docB = Home() + "/Party", fav = MakeDir("Photos");
    WriteFile(docA, "a");
    WriteFile(docB, "b");
    std::vector<Resource> resources;
    for (const Res &r : OldValues(docA, docB, fav)) {
        Resource res;
        // The format helpers want the type as a code, not as text; id and data go over unchanged.
        res.Type = Text::CodeFromText(QString::fromLatin1(r.type));
        res.ID = r.id;
        res.Data = r.data;
        resources.push_back(res);
    }
    MacFormats::AppleDoubleFile companion;
    companion.Set(MacFormats::EntryResourceFork, MacFormats::BuildResourceFile(resources));
    // The main file exists but is empty: the values can come only from the "._" companion beside
    // it, which carries the resource fork as one of its entries.
    WriteFile(OldPath(), QByteArray());
    WriteFile(ConfigDir() + "/._Vignora preferences 3.0", MacFormats::BuildAppleDouble(companion));

    F::OpenPreferences();
    F::PrefsRead();
    ExpectTakenOver(docA, docB, fav);
}

TEST_F(PreviousPreferences, FileWithoutForkOrDamagedForkGivesTheDefaults) {
    WriteFile(OldPath(), "plain text, no resources");
    // A value that is neither the default nor in the file, so finding "sfri" afterwards proves
    // that the defaults were set.
    ZuvuroStrings::Brows = "XXXX";
    F::OpenPreferences();
    F::PrefsRead();
    EXPECT_EQ(ZuvuroStrings::Brows, "sfri");
    EXPECT_TRUE(alerts.empty());

    QByteArray cut = ClassicResourceFile({{"#STR", 8, "MSIE"}});
    // The file was 314 bytes long and ends up at 308, while its header still promises the full
    // map. The cut leaves only the id of the single 12-byte reference entry, followed by 0xFF
    // bytes.
    cut.chop(10);
    cut.append(QByteArray(4, '\xff'));
    WriteFile(OldPath(), cut);
    ZuvuroStrings::Brows = "XXXX";
    F::PrefsRead();
    EXPECT_EQ(ZuvuroStrings::Brows, "sfri");
}

TEST_F(PreviousPreferences, EveryOldResourceLandsInItsEntryOfTheNewFile) {
    if (!TestSupport::HasTool("python3"))
        GTEST_SKIP() << "python3 missing";
    // Old type and id, the new file's key, and its form: 'i' integer,
    // 'b' Boolean, 's' text.
    struct Old {
        const char *type;
        qint16 id;
        const char *key;
        char form;
    };
    // Keys have to match the new file to the letter, and their capitals are not uniform: "typegif"
    // but "TypePNG".
    const Old olds[] = {
        {"#WIN", 4, "PreviewHTMLTop", 'i'},
        {"#WIN", 5, "PreviewHTMLLeft", 'i'},
        {"#WIN", 6, "ShowSettingsWindow", 'b'},
        {"#WIN", 7, "ShowPreviewWindow", 'b'},
        {"#WIN", 11, "DialogPrevTop", 'i'},
        {"#WIN", 12, "DialogPrevLeft", 'i'},
        {"#WIN", 13, "DialogPrevWidth", 'i'},
        {"#WIN", 14, "DialogPrevHeight", 'i'},
        {"#WIN", 15, "DialogPrevFoldersSlider", 'i'},
        {"#WIN", 16, "DialogPrevFilesSlider", 'i'},
        {"#WIN", 17, "PreviewHTMLHeight", 'i'},
        {"#WIN", 18, "PreviewHTMLWidth", 'i'},
        {"#WIN", 21, "ZoomWindowTop", 'i'},
        {"#WIN", 22, "ZoomWindowLeft", 'i'},
        {"#WIN", 23, "FloatToolsTop", 'i'},
        {"#WIN", 24, "FloatToolsLeft", 'i'},
        {"#WIN", 25, "ShowToolsWindow", 'b'},
        {"#STR", 2, "typegif", 'b'},
        {"#STR", 3, "typejpg", 'b'},
        {"#STR", 4, "typesup", 's'},
        {"#STR", 5, "extgif", 'b'},
        {"#STR", 6, "extJPG", 'b'},
        {"#STR", 7, "extsup", 's'},
        {"#STR", 8, "brows", 's'},
        {"#STR", 12, "small", 's'},
        {"#STR", 13, "after", 'b'},
        {"#STR", 30, "ImageQualitySave", 'i'},
        {"#STR", 33, "ImagesKind", 's'},
        {"#STR", 37, "NumChiffres", 'i'},
        {"#STR", 38, "StartNumbering", 'i'},
        {"#STR", 42, "BoolTypeSup", 'b'},
        {"#STR", 43, "BoolExtSup", 'b'},
        {"#STR", 47, "SettingsPrefTab", 'i'},
        {"#STR", 48, "Support", 'b'},
        {"#STR", 51, "BackupImages", 'b'},
        {"#STR", 53, "ExtPNG", 'b'},
        {"#STR", 54, "TypePNG", 'b'},
        {"#STR", 57, "ExtMoV", 'b'},
        {"#STR", 58, "TypeMooV", 'b'},
        {"#STR", 59, "AutomaticSaving", 'b'},
        {"#STR", 60, "NeverSaveVNPDocs", 'b'},
        {"#STR", 61, "DoNotShowAssistantAtStartup", 'b'},
        {"#STR", 62, "FitIfBigger", 'b'},
        {"#STR", 63, "FitIfSmaller", 'b'},
        {"#STR", 64, "ShowDiaporamaFitToScreen", 'b'},
        {"#STR", 65, "DiaporamaPeriod", 'i'},
        {"#STR", 66, "SelectedSettingsNumber", 'i'},
        {"#STR", 67, "SelectedSettingsName", 's'},
        {"#STR", 68, "ExtMPG", 'b'},
        {"#STR", 69, "TypeMPEG", 'b'},
        {"#STR", 70, "ExtAVI", 'b'},
        {"#STR", 71, "TypeDAVI", 'b'},
        {"#STR", 72, "ToolsPrefTab", 'i'},
        {"#STR", 73, "DoNotShowFullscreenHelp", 'b'},
    };
    // Each value its own: integers from the type and id, Booleans against
    // what the defaults and a neighbour hold, texts named after the id.
    auto value = [](const Old &o, bool flip) -> QByteArray {
        // The second character tells "#WIN" from "#STR", so the two ranges never meet: "#WIN" 13
        // gives 1013, "#STR" 30 gives 2030.
        const int base = o.type[1] == 'W' ? 1000 : 2000;
        switch (o.form) {
        case 'i':
            return QByteArray::number(base + o.id);
        case 'b':
            // Without flip even ids are true, so 6 gives "1" and 7 gives "0"; with flip it is the
            // reverse. Over both passes a Boolean takes both values, and a default cannot pass for
            // a value read.
            return ((o.id % 2 == 0) != flip) ? "1" : "0";
        default:
            return "s" + QByteArray::number(o.id);
        }
    };
    auto expected = [&](const Old &o, bool flip) -> QJsonValue {
        const QByteArray v = value(o, flip);
        // A number beyond what the preferences window offers is held at
        // its nearer bound.
        if (o.form == 'i') {
            // Bounds come from the settings registry, found by the new key. Rows may have no key,
            // hence the null test before the comparison; a key without a row is expected back
            // unchanged.
            for (const SettingsRegistry::Row &row : SettingsRegistry::Rows())
                if (row.preferencesKey && qstrcmp(row.preferencesKey, o.key) == 0)
                    return std::get<int>(SettingsRegistry::Bounded(row, v.toInt()));
            return v.toInt();
        }
        if (o.form == 'b')
            return v == "1";
        return QString::fromLatin1(v);
    };
    for (bool flip : {false, true}) {
        std::vector<Res> resources;
        for (const Old &o : olds)
            resources.push_back({o.type, o.id, value(o, flip)});
        WriteFile(OldPath(), ClassicResourceFile(resources));
        // Needed for the second pass: with the first pass's new file still there, PrefsRead would
        // take that one and not the old file just rewritten.
        QFile::remove(ConfigDir() + "/Vignora preferences 4.0.plist");
        F::OpenPreferences();
        F::PrefsRead();
        EXPECT_TRUE(alerts.empty());
        F::PrefsWrite();
        const QJsonObject root = PlistlibEntries(ConfigDir() + "/Vignora preferences 4.0.plist");
        // An entry of the new file is an array whose second element is the value. The comparison
        // is on JSON values, so a number stored as text would fail.
        for (const Old &o : olds)
            EXPECT_EQ(root[o.key].toArray().at(1), expected(o, flip))
                << o.type << " " << o.id << " -> " << o.key;
        EXPECT_EQ(root["version"].toArray().at(1).toInt(),
                  ZuvuroStrings::ApplicationMajorVersion());
    }
}
