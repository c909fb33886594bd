// Settings sets: every setting comes back from a fork, a partial set gives
// the defaults for what it lacks, and named settings files are SQLite
// containers that sqlite3 reads.
#include "PersistenceTestSupport.h"
#include "TestSupport.h"
#include "core/images/ImageList.h"
#include "core/settings/SettingsModel.h"
#include "framework/core/LocalizedText.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Color.h"
#include "persistence/SettingsSetTable.h"
#include "persistence/SettingsSets.h"
#include "ui/browser/DialogPrev.h"

#include <QFile>
#include <QProgressBar>
#include <pwd.h>
#include <set>
#include <unistd.h>

using namespace PersistenceTest;
using SettingsSetTable::Form;
using SettingsSetTable::Row;

namespace {

// A value of every row that no default has: negative and zero integers,
// both booleans, texts with accents, each colour component its own number.
void SetDistinctValues() {
    // Target is an untyped pointer, and Kind alone says what it points to. Every cast here relies
    // on the table pairing the two correctly.
    for (const Row &row : SettingsSetTable::Rows()) {
        switch (row.Kind) {
        // Ids divisible by 3 give minus seven times the id, so 6 gives -42 and 0 gives 0; the
        // others give eleven times the id plus one, so 7 gives 78.
        case Form::Integer:
            *static_cast<int *>(row.Target) = row.Id % 3 == 0 ? -row.Id * 7 : row.Id * 11 + 1;
            break;
        // Even ids are true: 16 and 24 are later expected as "1", 37 as "0".
        case Form::Boolean:
            *static_cast<bool *>(row.Target) = row.Id % 2 == 0;
            break;
        // Quotes and angle brackets are in the text as well, so any escaping on the way out has to
        // be undone on the way back.
        case Form::Text:
            *static_cast<QString *>(row.Target) = QStringLiteral("t%1 é \"x\" <b>").arg(row.Id);
            break;
        // Three rows share one Color, and each sets only its own component. The differing offsets
        // tell the components apart; blue with id 17 becomes 157, and the highest colour id, 70,
        // gives 210, still within a byte.
        case Form::Red:
            static_cast<Color *>(row.Target)->Red = quint8(row.Id + 100);
            break;
        case Form::Green:
            static_cast<Color *>(row.Target)->Green = quint8(row.Id + 120);
            break;
        case Form::Blue:
            static_cast<Color *>(row.Target)->Blue = quint8(row.Id + 140);
            break;
        }
        // A number the windows could have given: the reader holds the
        // others within their bounds.
        if (row.Setting && row.Setting->bounds)
            SettingsRegistry::AssignQuietly(
                *row.Setting,
                SettingsRegistry::Bounded(*row.Setting, SettingsRegistry::Current(*row.Setting)));
    }
}

QString Describe(const Row &row) {
    // Turns the current value into text whatever its kind, so that one list of strings can hold
    // and compare the whole table. A colour row yields just its own component.
    switch (row.Kind) {
    case Form::Integer:
        return QString::number(*static_cast<int *>(row.Target));
    case Form::Boolean:
        return *static_cast<bool *>(row.Target) ? "true" : "false";
    case Form::Text:
        return *static_cast<QString *>(row.Target);
    case Form::Red:
        return QString::number(static_cast<Color *>(row.Target)->Red);
    case Form::Green:
        return QString::number(static_cast<Color *>(row.Target)->Green);
    case Form::Blue:
        return QString::number(static_cast<Color *>(row.Target)->Blue);
    }
    return {};
}

// One entry per row in table order, so that index k of two snapshots and of the table itself
// speaks of the same setting.
std::vector<QString> Snapshot() {
    std::vector<QString> out;
    for (const Row &row : SettingsSetTable::Rows())
        out.push_back(Describe(row));
    return out;
}

class SettingsSet : public Fixture {};

} // namespace

TEST_F(SettingsSet, TableHasTheHundredAndEightResourcesInWriterOrder) {
    const auto &rows = SettingsSetTable::Rows();
    ASSERT_EQ(rows.size(), 108u);
    // A set drops duplicates, so 108 entries in it mean that no id occurs twice.
    std::set<int> ids;
    for (const Row &r : rows)
        ids.insert(r.Id);
    EXPECT_EQ(ids.size(), 108u);
    // Numbers that must stay out of the table; a new row may not take one of them.
    for (int reserved : {1, 2, 3, 4, 5, 11, 33, 42, 46, 116})
        EXPECT_EQ(ids.count(reserved), 0u) << reserved;
    // 1111 stands between 111 and 112; the rest ascend.
    for (size_t i = 1; i < rows.size(); ++i) {
        // Around 1111 the neighbours are checked by exact value, since a plain ascending test
        // would fail at 112. Elsewhere strictly less also rules out equal ids.
        if (rows[i].Id == 1111)
            EXPECT_EQ(rows[i - 1].Id, 111);
        else if (rows[i - 1].Id == 1111)
            EXPECT_EQ(rows[i].Id, 112);
        else
            EXPECT_LT(rows[i - 1].Id, rows[i].Id);
    }
}

TEST_F(SettingsSet, EveryResourceWrittenComesBack) {
    SetDistinctValues();
    // Has to come after SetDistinctValues, which gives the version row, id 0, the value 0. The
    // number 77 is then both in the snapshot and in the fork.
    ZuvuroStrings::Version = 77;
    const std::vector<QString> written = Snapshot();
    auto fork = MakeRef<ResourceFork>();
    ZuvuroFichiers::SaveSettingsInResource(fork, "DFLT");

    // The fork holds the 108 resources in the table's order, names and all.
    const auto &rows = SettingsSetTable::Rows();
    ASSERT_EQ(fork->ResourceCount("DFLT"), 108);
    // ResourceID goes by position in the fork, ResourceName by id, so the loop checks order and
    // naming separately.
    for (int k = 0; k < 108; ++k) {
        EXPECT_EQ(fork->ResourceID("DFLT", k), rows[size_t(k)].Id);
        EXPECT_EQ(fork->ResourceName("DFLT", rows[size_t(k)].Id), QString(rows[size_t(k)].Name));
    }
    EXPECT_EQ(fork->GetResource("DFLT", 0), "77");
    EXPECT_EQ(fork->GetResource("DFLT", 16), "1");
    EXPECT_EQ(fork->GetResource("DFLT", 24), "1");
    EXPECT_EQ(fork->GetResource("DFLT", 37), "0") << "false is written as 0";
    EXPECT_EQ(fork->GetResource("DFLT", 17), "157") << "a colour component in decimal";
    EXPECT_EQ(fork->GetResource("DFLT", 6), "-42") << "negative integers keep their sign";

    // Wipes the distinct values from memory; without this, a reader that did nothing would pass.
    // The flag and the version are set afterwards, so that the reading alone can change them.
    ZuvuroFichiers::SettingsParDefaut();
    ZuvuroStrings::DirtyDoc = false;
    ZuvuroStrings::Version = 4;
    ZuvuroFichiers::ReadSettingsFromResource(fork, "DFLT");
    const std::vector<QString> read = Snapshot();
    for (size_t k = 0; k < rows.size(); ++k) {
        // The version row is left out of the comparison: 77 was written, but the reader is
        // expected to leave the 4 in place.
        if (rows[k].Id == 0)
            continue;
        EXPECT_EQ(read[k], written[k]) << "id " << rows[k].Id << " " << rows[k].Name;
    }
    EXPECT_EQ(ZuvuroStrings::Version, 4) << "the set's version is not read";
    EXPECT_FALSE(ZuvuroStrings::DirtyDoc) << "reading a set leaves the modified flag alone";
}

TEST_F(SettingsSet, MissingResourcesTakeTheirDefaultsAndPresentOnesTheirForm) {
    auto fork = MakeRef<ResourceFork>();
    fork->AddResource("150", "DFLT", 9, "Size");           // thumbnail size
    fork->AddResource("abc", "DFLT", 35, "NumberColumns"); // not a number: 0
    fork->AddResource("true", "DFLT", 16, "creamin");      // only "1" is true
    // The leading space counts: " 1" is not "1" and gives false, while the default is true.
    fork->AddResource(" 1", "DFLT", 34, "ThumbsInTable");
    fork->AddResource("1", "DFLT", 105, "MakeSlideshow");
    fork->AddResource("10", "DFLT", 18, "RedHTML"); // green, blue: white's
    // The ids of this colour run green, red, blue, not red, green, blue. Values 10, 20, 30 in id
    // order therefore have to arrive as RGB(20, 10, 30).
    fork->AddResource("10", "DFLT", 53, "GreenCopyright");
    fork->AddResource("20", "DFLT", 54, "RedCopyright");
    fork->AddResource("30", "DFLT", 55, "BlueCopyright");
    fork->AddResource("", "DFLT", 98, "minidir"); // empty: fixed name
    fork->AddResource("", "DFLT", 104, "IndexFolder");

    // Values a former set left behind must not survive.
    ZuvuroStrings::NumberImagePage = 3;
    // Not in the fork, so it must go back to blue. MovieDir on the next line has no row in the
    // table and must keep its value.
    ZuvuroHTML::ColorLink = Color::RGB(1, 2, 3);
    ZuvuroFichiers::MovieDir = "my movies";
    ZuvuroFichiers::ReadSettingsFromResource(fork, "DFLT");

    EXPECT_EQ(ZuvuroStrings::Taille, 150);
    // "abc" reads as 0, which is then raised to the lowest number of columns.
    EXPECT_EQ(ZuvuroStrings::NumberColumns, 1) << "no fewer columns than the drawer offers";
    EXPECT_FALSE(ZuvuroStrings::CreaMin);
    EXPECT_FALSE(ZuvuroStrings::ThumbsInTable);
    EXPECT_TRUE(ZuvuroStrings::MakeSlideshow);
    // Only red was stored. The other two components come from the default white, not from zero and
    // not from the former colour.
    EXPECT_EQ(ZuvuroHTML::ColorHTML, Color::RGB(10, 255, 255));
    EXPECT_EQ(ZuvuroFichiers::CopyrightColor, Color::RGB(20, 10, 30));
    EXPECT_EQ(ZuvuroStrings::minidir, "mini");
    EXPECT_EQ(ZuvuroFichiers::IndexFolder, ":");
    // Defaults for what the set lacks, not zeros.
    EXPECT_EQ(ZuvuroStrings::NumberImagePage, 20);
    EXPECT_EQ(ZuvuroHTML::ColorLink, Color::RGB(0, 0, 255));
    EXPECT_EQ(ZuvuroStrings::PosInTable, "middle");
    EXPECT_EQ(ZuvuroFichiers::SkippedFolderName, "skipped");
    EXPECT_TRUE(ZuvuroStrings::IsNoneName(ZuvuroFichiers::CadreName));
    EXPECT_EQ(ZuvuroFichiers::MovieDir, "my movies") << "not part of the set";
}

TEST_F(SettingsSet, NilForkChangesNothing) {
    ZuvuroStrings::Taille = 333;
    // The exception has to come before the defaults are set: had they been applied first, the size
    // would be 100 and no longer 333.
    EXPECT_THROW(ZuvuroFichiers::ReadSettingsFromResource(nullptr, "DFLT"), NilObjectException);
    EXPECT_EQ(ZuvuroStrings::Taille, 333);
    EXPECT_THROW(ZuvuroFichiers::SaveSettingsInResource(nullptr, "DFLT"), NilObjectException);
}

TEST_F(SettingsSet, NamedFileIsAContainerInTheUsersFolderAndIsRewrittenInPlace) {
    if (!TestSupport::HasTool("sqlite3"))
        GTEST_SKIP() << "sqlite3 missing";
    ZuvuroStrings::Taille = 321;
    ZuvuroFichiers::SaveSettingsInFile("Holiday");
    const QString path = DataDir() + "/vignora/VignoraPlugins/Settings/Holiday.vgs";
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(ZuvuroFichiers::GetSettingsFileFromName("Holiday")->NativePath(), path);
    // SQLite keeps application_id as a signed 32-bit number, so the four-character code is
    // converted to the same form before it is compared.
    EXPECT_EQ(Sqlite(path, "PRAGMA application_id;"),
              QString::number(qint32(Text::CodeFromText("VgNs"))));
    EXPECT_EQ(Sqlite(path, "SELECT count(*) FROM resources WHERE type='DFLT';"), "108");
    // The cast turns the stored bytes into text, so the value reads as the plain decimal string
    // the writer produced.
    EXPECT_EQ(Sqlite(path, "SELECT name || '=' || CAST(data AS TEXT) FROM resources WHERE "
                           "type='DFLT' AND id=9;"),
              "Size=321");

    // A second save under the same name has to replace the rows. The count below has no filter on
    // the type, so leftovers of any kind would raise it above 108.
    ZuvuroStrings::Taille = 64;
    ZuvuroFichiers::SaveSettingsInFile("Holiday");
    EXPECT_EQ(Sqlite(path, "SELECT CAST(data AS TEXT) FROM resources WHERE type='DFLT' AND id=9;"),
              "64");
    EXPECT_EQ(Sqlite(path, "SELECT count(*) FROM resources;"), "108");

    // Chosen as a named set, it is read; row 0 always gives the defaults.
    ZuvuroStrings::Taille = 1;
    // Number and name are both needed for a named set. The flag is cleared so that finding it true
    // afterwards shows that ReadSettings raised it.
    ZuvuroStrings::SelectedSettingsNumber = 2;
    ZuvuroStrings::SelectedSettingsName = "Holiday";
    ZuvuroStrings::DirtyDoc = false;
    ZuvuroFichiers::ReadSettings();
    EXPECT_EQ(ZuvuroStrings::Taille, 64);
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc);
    // The name is still "Holiday", yet the number 0 decides: the size becomes the default 100, not
    // the 64 in the file.
    ZuvuroStrings::SelectedSettingsNumber = 0;
    ZuvuroFichiers::ReadSettings();
    EXPECT_EQ(ZuvuroStrings::Taille, 100);
}

TEST_F(SettingsSet, NamesThatAreNotOneFileNameReachNoFile) {
    // A name with a path separator gives a nil file, with or without "..". Saving under such a
    // name ends in an exception instead of writing somewhere else.
    EXPECT_FALSE(ZuvuroFichiers::GetSettingsFileFromName("../escape"));
    EXPECT_FALSE(ZuvuroFichiers::GetSettingsFileFromName("a/b"));
    EXPECT_THROW(ZuvuroFichiers::SaveSettingsInFile("a/b"), NilObjectException);
}

TEST_F(SettingsSet, DamagedSettingsFileGivesDefaultsAndAnAlert) {
    ZuvuroFichiers::SaveSettingsInFile("Broken");
    const QString path = DataDir() + "/vignora/VignoraPlugins/Settings/Broken.vgs";
    // Kept whole so that the cut can be repeated for the last check, which compares the bytes on
    // disk after the reading.
    const QByteArray whole = ReadFile(path);
    WriteFile(path, whole.left(whole.size() / 3));
    ZuvuroStrings::SelectedSettingsNumber = 2;
    ZuvuroStrings::SelectedSettingsName = "Broken";
    // Neither the default nor anything saved, so 100 afterwards means that the defaults were
    // really applied.
    ZuvuroStrings::Taille = 5;
    ZuvuroFichiers::ReadSettings();
    EXPECT_EQ(ZuvuroStrings::Taille, 100);
    // Stops the test when there is no alert, because the next line indexes the first one.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].explanation.contains("Broken"));
    EXPECT_EQ(ReadFile(path), whole.left(whole.size() / 3)) << "the damaged file is left as it is";
}

TEST_F(SettingsSet, DefaultSetOnDiskHoldsEveryResourceInItsOrderNameAndForm) {
    if (!TestSupport::HasTool("sqlite3"))
        GTEST_SKIP() << "sqlite3 missing";
    // Defaults first, then the three changes; in the other order they would be overwritten. They
    // supply the version 4, the 1 of resource 114 and the picture name of resource 1111.
    ZuvuroFichiers::SettingsParDefaut();
    ZuvuroStrings::Version = 4;
    ZuvuroStrings::EntetePiedPageImagesAsIndex = true;
    ZuvuroFichiers::CopyrightPictureName = "wm.png";
    ZuvuroFichiers::SaveSettingsInFile("Defaults");
    const QString path = DataDir() + "/vignora/VignoraPlugins/Settings/Defaults.vgs";

    const passwd *pw = getpwuid(getuid());
    const QString user = pw ? QString::fromLocal8Bit(pw->pw_name) : qEnvironmentVariable("USER");
    // These texts depend on the language in use, so they are fetched from the program and not
    // written out.
    const QString none = ZuvuroStrings::NoneName();
    const QString previous = Localization::GetLocalizedString("ZuvuroHTML.PrecedentHTML");
    const QString next = Localization::GetLocalizedString("ZuvuroHTML.SuivantHTML");
    const QString slideshow = ZuvuroStrings::SlideShowHTML();
    // id|name|data for each resource, in the order the writer adds them.
    const QStringList expected{
        "0|version|4",
        "6|HeightAll|2",
        "7|SizeAll|512",
        "8|PutTargetWindow|0",
        "9|Size|100",
        "10|Height|2",
        "12|HTMLDescription|",
        "13|Keywords|",
        "14|RedTitle|255",
        "15|GreenTitle|0",
        "16|creamin|1",
        "17|BlueTitle|0",
        "18|RedHTML|255",
        "19|GreenHTML|255",
        "20|BlueHTML|255",
        "21|RedTEXT|0",
        "22|GreenTEXT|0",
        "23|BlueTEXT|0",
        "24|titleput|1",
        "25|TextSize|4",
        "26|Font|0",
        "27|RedLink|0",
        "28|GreenLink|0",
        "29|BlueLink|255",
        "30|RedLinkVisit|255",
        "31|GreenLinkVisit|0",
        "32|BlueLinkVisit|255",
        "34|ThumbsInTable|1",
        "35|NumberColumns|5",
        "36|ThumbsBorder|1",
        "37|PutDescription|1",
        "38|ImagesAndTexts|1",
        "39|TableBorder|0",
        "40|FilesSizes|1",
        "41|ImagesDimensions|1",
        "43|ImageQualityAll|512",
        "44|ImageQuality|512",
        "45|PosInTable|middle",
        "47|Header|",
        "48|HTMLinHeaderFooter|1",
        "49|TitleAsBanner|1",
        "50|PiedPage|",
        "51|LimitImagePage|1",
        "52|NumberImagePage|20",
        "53|GreenCopyright|0",
        "54|RedCopyright|0",
        "55|BlueCopyright|0",
        "56|CopyrightTextSize|20",
        "57|CopyrightPolice|0",
        "58|CopyrightPosition|6",
        "59|Copyright|" + user + " \u00a9",
        "60|GreenLinkActif|0",
        "61|RedLinkActif|255",
        "62|BlueLinkActif|0",
        "63|PutColorHtml|1",
        "64|PutColorText|1",
        "65|PutColorLien|1",
        "66|PutColorLienVisit|1",
        "67|PutColorLienActif|1",
        "68|GreenColorBackTitle|255",
        "69|RedColorBackTitle|255",
        "70|BlueColorBackTitle|255",
        "71|PutColorBackTitle|1",
        "72|PutColorTitle|1",
        "73|HTMLBackAsBannerBack|1",
        "74|ImagesInHTML|1",
        "75|LinksInImageHTML|2",
        "76|LinksOnImages|3",
        "77|FrameName|" + none,
        "78|FrameIndex|0",
        "79|HeadHead|",
        "80|CellPadding|2",
        "81|CellSpacing|2",
        "82|ImagesBorder|1",
        "83|FilesSizesInImage|1",
        "84|ImagesAndTextsInImage|1",
        "85|ImagesDimensionsInImage|1",
        "86|PutDescriptionInImage|1",
        "87|BackPlaneName|" + none,
        "88|BackPlaneIndex|0",
        "89|BackPlaneFixed|1",
        "90|CopyrightTransparency|5",
        "91|TitleInImage|1",
        "92|PersonnalizedLink|",
        "93|NextPreviousName|" + none,
        "94|NextPreviousIndex|0",
        "95|HomeName|" + none,
        "96|HomeIndex|0",
        "97|InsertTextWhenNoImage|1",
        "98|minidir|mini",
        "99|htmldir|html",
        "100|FilesFolderName|files",
        "101|SkippedFolderName|skipped",
        "102|OriginalsFolderName|originals",
        "103|IndexName|index.html",
        "104|IndexFolder|:",
        "105|MakeSlideshow|1",
        "106|HTMLSlideShowDelay|3",
        "107|StringPrevious|" + previous,
        "108|StringNext|" + next,
        "109|StringHome|index",
        "110|StringSlideshow|" + slideshow,
        "111|CopyrightPictureIndex|0",
        "1111|CopyrightPictureName|wm.png",
        "112|QuicktimeDuration|0",
        "113|QuicktimeFramePerEffect|10",
        "114|EntetePiedPageImagesAsIndex|1",
        "115|ResizeImagesWhileAll|1",
    };
    ASSERT_EQ(expected.size(), 108);
    // Sorting by rowid gives the order of insertion; sorting by id would move 1111 to the end.
    const QStringList got =
        Sqlite(path, "SELECT id || '|' || name || '|' || CAST(data AS TEXT) FROM resources "
                     "WHERE type='DFLT' ORDER BY rowid;")
            .split('\n');
    // The sizes must agree before the loop indexes both lists. A value containing a line break
    // would be split in two and show up here.
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype k = 0; k < expected.size(); ++k)
        EXPECT_EQ(got[k], expected[k]) << "resource " << k;
}

TEST_F(SettingsSet, ChosenSetFilesProgressAndTheShownPicture) {
    // The progress values the bar goes through, with an empty picture list.
    auto *bar = qobject_cast<QProgressBar *>(DialogPrev()->ProgressAvanc->Widget());
    ASSERT_TRUE(bar);
    std::vector<int> values;
    // The context object ends the connection with the test: the bar lives on.
    QObject listening;
    // QProgressBar emits valueChanged only when the value really changes, so the list holds the
    // steps without repeats.
    QObject::connect(bar, &QProgressBar::valueChanged, &listening,
                     [&](int v) { values.push_back(v); });

    ZuvuroFichiers::SaveSettingsInFile("Progress");
    EXPECT_EQ(DialogPrev()->ProgressAvanc->Maximum(), 6);
    // Saving stops at 5 of 6 and goes back to 0, whereas the reading below starts at 3 and reaches
    // 6. A step added to either one changes these lists.
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4, 5, 0}));

    values.clear();
    ZuvuroStrings::SelectedSettingsNumber = 2;
    ZuvuroStrings::SelectedSettingsName = "Progress";
    ZuvuroStrings::DirtyDoc = false;
    ZuvuroFichiers::ReadSettings();
    EXPECT_EQ(values, (std::vector<int>{3, 4, 5, 6, 0}));
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc);

    // A settings set changes no picture: the one shown stays shown.
    for (int i = 0; i < 5; ++i)
        ZuvuroFichiers::MyImageFiles.Append(MakeRef<MyImageItemType>());
    // The last of the five pictures, so a reset to the first or to none would show in LastIndex.
    ZuvuroFichiers::MyImageFiles.SetCurrent(4);
    ZuvuroStrings::DirtyDoc = false;
    ZuvuroFichiers::ReadSettings();
    EXPECT_EQ(ZuvuroStrings::LastIndex, 4);
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc);

    // A file that holds no "DFLT" resource: the defaults.
    const QString path = DataDir() + "/vignora/VignoraPlugins/Settings/Other.vgs";
    {
        // The inner block drops the reference to the fork, and Close comes before that, so the
        // file is no longer held open here when ReadSettings gets to it.
        Ref<ResourceFork> fork = Item(path)->CreateResourceFork("settings");
        ASSERT_TRUE(fork);
        // Same id and name as the real size resource; only the type differs, so the reader must
        // not match it by id or name alone.
        fork->AddResource("250", "XXXX", 9, "Size");
        fork->Close();
    }
    ZuvuroStrings::SelectedSettingsName = "Other";
    // The same 250 as in the file: the 100 expected below shows that the old value was not kept
    // and the foreign resource not read.
    ZuvuroStrings::Taille = 250;
    ZuvuroStrings::DirtyDoc = false;
    ZuvuroFichiers::ReadSettings();
    EXPECT_EQ(ZuvuroStrings::Taille, 100);
    EXPECT_EQ(ZuvuroStrings::LastIndex, 4);
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc);

    // The chosen set's file is gone: the defaults, the shown picture stays.
    ASSERT_TRUE(QFile::remove(path));
    // Set again because the previous read left 100, which would make the next check pass without
    // any reading.
    ZuvuroStrings::Taille = 250;
    ZuvuroStrings::DirtyDoc = false;
    ZuvuroFichiers::ReadSettings();
    EXPECT_EQ(ZuvuroStrings::Taille, 100);
    EXPECT_EQ(ZuvuroStrings::LastIndex, 4);
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc);
    // Covers the whole test: a set without "DFLT" resources and a set whose file is absent fall
    // back to the defaults silently, unlike a damaged file, which raises an alert.
    EXPECT_TRUE(alerts.empty());
    // The picture list is global, so the five pictures would otherwise still be there for whatever
    // runs next in this process.
    ZuvuroFichiers::MyImageFiles.Clear();
}
