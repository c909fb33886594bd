/*
 * Runs the naming rules for settings, file kinds, folder listing, name length and description
 * lines on plain strings, so no folder or file has to exist. Most tests are tables: a row holds
 * the input and the expected answer, and a loop passes it to the rule and prints the input when
 * the two differ. The kind rules also take a set of switches, which lets one name be accepted
 * under one set and refused under another.
 */
#include "core/images/FolderRules.h"

#include <gtest/gtest.h>

using namespace FolderRules;

// A lone ":" means the base folder, but a colon anywhere else in the text gives Nothing. A slash
// is accepted only at the front, as in "/"; "a/b" is refused.
TEST(FolderRules, SettingForms) {
    struct Case {
        const char *setting;
        SettingForm form;
    } cases[] = {
        {":", SettingForm::Base},
        {"mini", SettingForm::Child},
        {"mini ", SettingForm::Child}, // nothing is trimmed
        {"MINI", SettingForm::Child},
        {"/home/me/Sites/gallery", SettingForm::Absolute},
        {"/", SettingForm::Absolute},
        {"Disk:Sites:gallery", SettingForm::Nothing}, // legacy colon path
        {"web:mini", SettingForm::Nothing},
        {"::", SettingForm::Nothing},
        {"a/b", SettingForm::Nothing}, // not one name, and not absolute
        {"", SettingForm::Nothing},
        {".", SettingForm::Nothing},
        {"..", SettingForm::Nothing},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ClassifySetting(QString::fromUtf8(c.setting)), c.form) << c.setting;
}

TEST(FolderRules, FileKinds) {
    KindSwitches all;
    all.TypeGif = all.TypeJPG = all.TypePNG = all.TypeMooV = all.typeMPEG = all.typeDAVI = true;
    all.ExtGif = all.ExtJPG = all.ExtPNG = all.ExtMOV = all.extMPG = all.extAVI = true;
    // A default KindSwitches accepts no kind at all: the row "a.gif" with type "GIFf" is refused
    // under it. The sets below start from it, so each shows the effect of only the switches it
    // turns on.
    KindSwitches none;
    KindSwitches jpegExt = none;
    jpegExt.BoolExtSup = true;
    jpegExt.ExtSup = "jpeg";
    KindSwitches tif = none;
    tif.BoolExtSup = true;
    tif.ExtSup = "tif";
    KindSwitches supType = none;
    supType.BoolTypeSup = true;
    supType.TypeSup = "TIFF";
    KindSwitches emptySup = none;
    emptySup.BoolTypeSup = emptySup.BoolExtSup = true;
    // Both the type and the extension switch must be off, because either one is enough to accept a
    // file.
    KindSwitches noMovies = all;
    noMovies.TypeMooV = noMovies.ExtMOV = false;

    struct Case {
        const char *name, *type;
        bool dir;
        // Rows hold references, not copies, so the switch sets must be declared before the table
        // and outlive it.
        const KindSwitches &k;
        bool accepted, movie;
    } cases[] = {
        {"IMG_0042.JPG", "", false, all, true, false}, // case ignored
        {"portrait.jpeg", "", false, all, false, false},
        {"portrait.jpeg", "", false, jpegExt, true, false},
        {"motif", "", false, tif, true, false}, // only the end of the name counts
        {"scan.tif", "", false, tif, true, false},
        {"notes.txt", "JPEG", false, all, true, false},
        {"notes.txt", "jpeg", false, all, true, false},
        {"trip.jpg", "", true, all, false, false}, // a folder is never a picture
        {"clip.mov", "", false, all, true, true},
        {"clip.MPG", "", false, all, true, true},
        {"clip.avi", "", false, all, true, true},
        {"clip", "DAVI", false, all, true, true},
        {"clip.mov", "", false, noMovies, false, false},
        {"clip.mov", "MooV", false, noMovies, false, false},
        {"a.gif", "GIFf", false, none, false, false},
        {"scan", "TIFF", false, supType, true, false}, // extra type, never a movie
        {"scan", "", false, emptySup, false, false},   // an empty extra kind accepts nothing
        {"x.png", "PNGf", false, all, true, false},
        {".jpg", "", false, all, true, false}, // no test of a leading dot
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AcceptsFile(c.name, c.type, c.dir, c.k), c.accepted) << c.name << " " << c.type;
        // Asked for refused rows too: a file refused because its movie kinds are off must not be
        // reported as a movie either.
        EXPECT_EQ(IsMovie(c.name, c.type, c.k), c.movie) << c.name << " " << c.type;
    }
}

TEST(FolderRules, BrowserListsOnlyForeignFolders) {
    // Names are compared whole and without case: "MINI" and "Skipped" are hidden, while "mini2" is
    // listed.
    const QStringList own = {"mini", "html", "originals", "files", "skipped"};
    struct Case {
        const char *name;
        bool dir, listed;
    } cases[] = {
        {".svn", true, false},  {"<Trash>", true, false}, {"mini", true, false},
        {"MINI", true, false},  {"Skipped", true, false}, {"index", true, true},
        {"js", true, true},     {"mini2", true, true},    {"photos", false, false},
        {"movies", true, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ListsFolder(c.name, c.dir, own), c.listed) << c.name;
    // A setting that is ":" or a path hides nothing but a folder so named.
    EXPECT_TRUE(ListsFolder("mini", true, {":", "/home/me/mini"}));
}

TEST(FolderRules, NameLengthInCharactersAndBytes) {
    const QString affix = "small"; // 5 characters
    // 250 + 5 = 255 characters is one over the limit of 254; 249 + 5 = 254 just fits.
    EXPECT_TRUE(NameTooLongForThumb(QString(250, 'a'), affix, 254));
    EXPECT_FALSE(NameTooLongForThumb(QString(249, 'a'), affix, 254));
    EXPECT_FALSE(NameTooLongForThumb(QString(249, 'a'), "", 254));
    // 100 accented letters are 100 characters but 200 bytes: with the affix
    // the thumbnail name would not fit the file system's 255 bytes.
    const QString accented(100, QChar(0xE9));
    EXPECT_EQ(NameBytes(accented), 200);
    EXPECT_FALSE(NameTooLongForThumb(accented + ".jpg", affix, 254)); // 209 bytes
    // Only the byte limit decides here: 124 letters give 248 + 4 + 5 = 257 bytes but just 133
    // characters. With 123 letters the sum is exactly 255, which still fits.
    EXPECT_TRUE(NameTooLongForThumb(QString(124, QChar(0xE9)) + ".jpg", affix, 254));
    EXPECT_FALSE(NameTooLongForThumb(QString(123, QChar(0xE9)) + ".jpg", affix, 254));
    // Characters beyond the basic plane are four bytes each.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\xB7");
    // QString stores this character as two units, so its length could not stand in for the byte
    // count.
    EXPECT_EQ(NameBytes(emoji), 4);
    EXPECT_TRUE(NameTooLongForThumb(emoji.repeated(63), affix, 254)); // 252 + 5 bytes
}

TEST(FolderRules, DescriptionLinesKeepTheirPlace) {
    // Each line break becomes one space, and "\r\n" counts as a single break, so a description
    // stays on one line.
    EXPECT_EQ(DescriptionLine("Sunset\nover the sea"), "Sunset over the sea");
    EXPECT_EQ(DescriptionLine("a\r\nb\rc"), "a b c");
    EXPECT_EQ(DescriptionLine(QString("a") + QChar(0x2028) + "b" + QChar(0x2029) + "c"), "a b c");
    // Tabs, quotes and markup pass through unchanged; only line breaks are replaced.
    EXPECT_EQ(DescriptionLine("\t<b>\"x\" & y</b>"), "\t<b>\"x\" & y</b>");
}
