/*
 * Exercises the folder and picture helpers on real files in a temporary folder: resolving special
 * folders, finding backups, filtering by name, type or content, icons, sound files, resources and
 * alert headings. The helpers read global settings such as SelectedFolder and the kind switches,
 * so a test sets those first and then calls the helper. Tests do not put the settings back; SetUp
 * calls Reset before each one instead. Alerts land in the fixture's vector, which lets a test
 * prove that a helper stayed silent or raised exactly one.
 */
#include "ImagesTestSupport.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/BundlePaths.h"
#include "core/images/Descriptions.h"
#include "core/images/FileIcons.h"
#include "core/images/Filters.h"
#include "core/images/PictureExport.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace ImagesTest;
using namespace ZuvuroFichiers;

// googletest builds a new fixture for each test, so each gets its own folder and an empty alert
// vector.
class FolderTools : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(dir.isValid());
        Reset(&alerts);
        base = Item(dir.path());
    }
    // Only joins text: the result may name something that does not exist, which many tests rely
    // on.
    QString Path(const QString &relative) const { return dir.path() + "/" + relative; }

    QTemporaryDir dir;
    Ref<FolderItem> base;
    std::vector<Alert> alerts;
};

TEST_F(FolderTools, SpecialFolderResolution) {
    QDir(dir.path()).mkpath("gallery");
    const QString absolute = Path("gallery");
    struct Case {
        QString setting;
        bool withBase;
        QString expected; // path without the folder's final "/", "" = nil
    } cases[] = {
        {"mini", true, Path("mini")}, // need not exist
        {"mini ", true, Path("mini ")},
        {":", true, dir.path()},
        {":", false, ""},
        {absolute, true, absolute},
        {absolute, false, absolute},
        {"Disk:Sites:gallery", true, ""},
        {"Disk:Sites:gallery", false, ""},
        {"web:mini", true, ""},
        {"a/b", true, ""},
        {"", true, ""},
        {"..", true, ""},
    };
    for (const auto &c : cases) {
        // Without a base folder ":" gives nil, while an absolute path resolves just the same.
        Ref<FolderItem> got = CalculerDossierSpecial(c.setting, c.withBase ? base : nullptr);
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(got.IsNil()) << c.setting.toStdString();
        } else {
            // Has to be fatal, since the next line dereferences the result.
            ASSERT_FALSE(got.IsNil()) << c.setting.toStdString();
            EXPECT_EQ(got->NativePath(), c.expected) << c.setting.toStdString();
        }
    }
    EXPECT_FALSE(Item(Path("mini"))->Exists()); // nothing is created
    // A plain child name needs its parent, so a nil base throws here, whereas ":" with a nil base
    // returns nil.
    EXPECT_THROW(CalculerDossierSpecial("mini", nullptr), NilObjectException);

    SelectedFolder = base;
    SkippedFolderName = "left out";
    // Reads the source folder and the folder names at the time of the call, so both must be set
    // before it. "left out" shows that the changed name is used.
    ResolveSourceSpecialFolders();
    EXPECT_EQ(OriginalsFolderItem->NativePath(), Path("originals"));
    EXPECT_EQ(SkippedFolderItem->NativePath(), Path("left out"));
    EXPECT_EQ(FilesFolderItem->NativePath(), Path("files"));
}

TEST_F(FolderTools, OriginalsAreFoundByName) {
    MakePicture(Path("beach.jpg"));
    MakePicture(Path("dune.jpg"));
    QDir(dir.path()).mkpath("originals");
    MakePicture(Path("originals/beach.jpg"));
    // Differs from "dune.jpg" in case and in extension, so it does not count as that picture's
    // backup.
    MakePicture(Path("originals/Dune.jpeg"));

    EXPECT_FALSE(IsThereOriginal(Item(Path("beach.jpg")))); // no source folder: false, no alert
    SelectedFolder = base;
    EXPECT_TRUE(IsThereOriginal(Item(Path("beach.jpg"))));
    EXPECT_FALSE(IsThereOriginal(Item(Path("dune.jpg"))));
    EXPECT_FALSE(IsThereOriginal(nullptr));
    OriginalsFolderName = ":"; // the source folder is its own backup
    // With ":" the backup folder is the source folder, so dune.jpg is found as its own backup.
    EXPECT_TRUE(IsThereOriginal(Item(Path("dune.jpg"))));
    OriginalsFolderName = "Disk:originals";
    // A colon path resolves to no folder, so the answer is false even though originals/beach.jpg
    // exists.
    EXPECT_FALSE(IsThereOriginal(Item(Path("beach.jpg"))));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(FolderTools, FiltersReadNamesAndTypeCodes) {
    MakePicture(Path("IMG_0042.JPG"));
    MakeFile(Path("notes.txt"));
    MakeFile(Path("clip.mov"));
    MakeFile(Path("portrait.jpeg"));
    QDir(dir.path()).mkpath("trip.jpg");
    // Storing a type code depends on the file system, so the result is kept and the expectation
    // for notes.txt follows it below.
    const bool typed = Item(Path("notes.txt"))->SetMacType("JPEG");

    EXPECT_TRUE(Filtrer(Item(Path("IMG_0042.JPG"))));
    // The JPEG extension switch covers "jpg" only; "jpeg" needs the extra extension or a type.
    EXPECT_FALSE(Filtrer(Item(Path("portrait.jpeg"))));
    EXPECT_FALSE(Filtrer(Item(Path("trip.jpg"))));
    EXPECT_TRUE(Filtrer(Item(Path("clip.mov"))));
    EXPECT_TRUE(FiltrerMovie(Item(Path("clip.mov"))));
    EXPECT_FALSE(FiltrerMovie(Item(Path("IMG_0042.JPG"))));
    if (typed)
        EXPECT_TRUE(Filtrer(Item(Path("notes.txt")))); // by its type code
    else
        EXPECT_FALSE(Filtrer(Item(Path("notes.txt")))); // no extended attributes here

    EXPECT_THROW(Filtrer(nullptr), NilObjectException);
    EXPECT_THROW(FilterFolder(nullptr), NilObjectException);
    EXPECT_THROW(FiltrerMovie(nullptr), NilObjectException);
    ZuvuroStrings::TypeMooV = ZuvuroStrings::typeMPEG = ZuvuroStrings::typeDAVI = false;
    ZuvuroStrings::ExtMOV = ZuvuroStrings::extMPG = ZuvuroStrings::extAVI = false;
    // The switches are tested before the item, so nil throws only while some movie kind is on.
    EXPECT_FALSE(FiltrerMovie(nullptr)); // every movie kind off: the item is not read
    EXPECT_FALSE(Filtrer(Item(Path("clip.mov"))));
}

// Linux keeps no type for a file: one with none stored has the type its
// first bytes show, as every picture had its type on the original system.
TEST_F(FolderTools, AFileWithNoTypeHasTheTypeItsContentShows) {
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end. The literal is split after \x14 because a hex escape takes in every hex digit that
    // follows, and the "f" of "ftyp" is one.
    const QByteArray quickTime("\0\0\0\x14"
                               "ftypqt  \0\0\0\0qt  ",
                               20);
    // Same layout and length as the QuickTime sample but with "isom" in place of "qt  ", so the
    // test shows that "ftyp" alone does not make a movie.
    const QByteArray mp4("\0\0\0\x14"
                         "ftypisom\0\0\0\0isom",
                         20);
    const QByteArray oldMovie("\0\0\0\x08"
                              "wide\0\0\0\x10mdat",
                              16);
    const QByteArray mpeg("\0\0\x01\xBA\x44\0\x04\0\x04\x01", 10);
    const QByteArray avi("RIFF\x10\0\0\0"
                         "AVI LIST",
                         16);
    const struct Case {
        const char *name;
        QByteArray head;
        bool picture, movie;
    } cases[] = {
        {"photo.jpeg", QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11), true, false},
        {"scan", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16), true, false},
        {"wave.gif.bak", "GIF89a\x01\0\x01\0", true, false},
        {"holiday.qt", quickTime, true, true},
        {"old movie", oldMovie, true, true},
        {"clip.mpeg", mpeg, true, true},
        {"film.divx", avi, true, true},
        {"clip.mp4", mp4, false, false}, // MPEG-4, no QuickTime movie
        {"notes.txt", "just words", false, false},
        {"empty.jpeg", "", false, false},
        {"notes.jpg", "just words", true, false}, // by its name, as ever
        // A hidden file shows no type: a new picture on its way to its name.
        {".photo.jpg.vgnew-1-abcdef", QByteArray("\xFF\xD8\xFF\xE0", 4), false, false},
    };
    for (const Case &c : cases) {
        // Most of these names have no extension that is accepted by itself, so the answer has to
        // come from the bytes written here.
        MakeFile(Path(c.name), c.head);
        // Adds the file name to any failure in this pass of the loop, as the two checks below do
        // not print it.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Filtrer(Item(Path(c.name))), c.picture);
        EXPECT_EQ(FiltrerMovie(Item(Path(c.name))), c.movie);
    }
    // A stored type wins over the content, where the disk keeps one.
    if (Item(Path("photo.jpeg"))->SetMacType("TEXT")) {
        // The stored type hides the JPEG bytes, and "jpeg" is not an accepted extension, so
        // nothing is left to accept the file by.
        EXPECT_FALSE(Filtrer(Item(Path("photo.jpeg"))));
        EXPECT_EQ(Item(Path("photo.jpeg"))->MacType(), QStringLiteral("TEXT"));
    }
    // The kind's switch still decides.
    ZuvuroStrings::TypePNG = false;
    // "scan" has no extension, so its PNG content was the only reason it was accepted; with that
    // type switched off it is refused.
    EXPECT_FALSE(Filtrer(Item(Path("scan"))));
}

TEST_F(FolderTools, OnlyRegularFilesArePictures) {
    MakePicture(Path("real.jpg"));
    // All these names end in ".jpg", so the name alone would accept them. Opening a pipe for
    // reading waits until something writes to it, so a filter that read its first bytes without
    // checking the kind of file could hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe.jpg")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(Path("real.jpg"), Path("linked.jpg")));
    ASSERT_TRUE(QFile::link(Path("gone.jpg"), Path("dangling.jpg")));
    // A link to itself can never be resolved; it must be refused like a link whose target is gone.
    ASSERT_TRUE(QFile::link(Path("loop.jpg"), Path("loop.jpg")));
    ASSERT_TRUE(QFile::link("/dev/null", Path("device.jpg")));
    EXPECT_TRUE(Filtrer(Item(Path("real.jpg"))));
    EXPECT_TRUE(Filtrer(Item(Path("linked.jpg"))));
    for (const char *name : {"pipe.jpg", "dangling.jpg", "loop.jpg", "device.jpg"})
        EXPECT_FALSE(Filtrer(Item(Path(name)))) << name;
}

// Every file of a kind shows its kind's icon: a folder of thousands of
// photographs holds one picture of it, not one for each row; a folder shows
// another.
TEST_F(FolderTools, FilesOfOneKindShareTheirIconsPicture) {
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        MakePicture(Path(name));
    QDir(dir.path()).mkpath("folder");
    const Ref<Picture> first = fileicon(Item(Path("a.jpg")), 16);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Width(), 16);
    EXPECT_EQ(first->Height(), 16);
    for (const char *name : {"b.jpg", "c.jpg"})
        EXPECT_EQ(fileicon(Item(Path(name)), 16).raw(), first.raw()) << name;
    const Ref<Picture> folder = fileicon(Item(Path("folder")), 16);
    ASSERT_TRUE(folder);
    EXPECT_NE(folder.raw(), first.raw());
    // Compares the images as well, so a second object holding the same picture would not pass.
    EXPECT_NE(folder->Composited(), first->Composited()) << "the folder's icon is its own";
    // The size is part of what is shared: having served 16 pixels for this file, the function must
    // still return 32 when asked.
    const Ref<Picture> larger = fileicon(Item(Path("a.jpg")), 32);
    EXPECT_EQ(larger->Width(), 32);
}

TEST_F(FolderTools, FolderBrowserHidesTheProgramsFolders) {
    for (const char *name : {".svn", "<Trash>", "mini", "MINI", "html", "skipped", "index", "js"})
        QDir(dir.path()).mkpath(name);
    MakeFile(Path("photo.jpg"));
    struct Case {
        const char *name;
        bool listed;
    } cases[] = {{".svn", false}, {"<Trash>", false}, {"mini", false},
                 {"MINI", false}, {"html", false},    {"skipped", false},
                 {"index", true}, {"js", true},       {"photo.jpg", false}};
    // Hidden, trashed and program folders are refused, and so is photo.jpg, because only folders
    // are listed.
    for (const auto &c : cases)
        EXPECT_EQ(FilterFolder(Item(Path(c.name))), c.listed) << c.name;
}

TEST_F(FolderTools, CheckLengthCountsCharactersAndBytes) {
    // The affix takes part in the length, so it has to be set before the sums below hold: 249 + 5
    // = 254 fits, 250 + 5 = 255 does not.
    ZuvuroStrings::small = "small";
    EXPECT_FALSE(CheckLength(base));               // no pictures
    MakePicture(Path(QString(245, 'a') + ".jpg")); // 249 characters
    // Would be too long at 250 characters, but the check looks only at files accepted as pictures.
    MakeFile(Path(QString(246, 'b') + ".txt"));    // not a picture
    EXPECT_FALSE(CheckLength(base));
    MakePicture(Path(QString(246, 'c') + ".jpg")); // 250 characters
    EXPECT_TRUE(CheckLength(base));

    // A second folder is needed because the first now holds a name that is too long and would
    // answer true whatever was added.
    QTemporaryDir other;
    Ref<FolderItem> accented = Item(other.path());
    // 124 accented letters and ".jpg": 128 characters, 252 bytes; with the
    // affix the thumbnail name would pass 255 bytes.
    MakePicture(other.path() + "/" + QString(123, QChar(0xE9)) + ".jpg");
    // 123 letters give 246 + 4 bytes, and the affix brings that to exactly 255, which is allowed.
    EXPECT_FALSE(CheckLength(accented));
    MakePicture(other.path() + "/" + QString(124, QChar(0xE9)) + ".jpg");
    EXPECT_TRUE(CheckLength(accented));
    EXPECT_THROW(CheckLength(nullptr), NilObjectException);
}

TEST_F(FolderTools, SoundFileBesideThePicture) {
    SelectedFolder = base;
    QDir(dir.path()).mkpath("skipped");
    // The name is cut at its first dot, so "beach.2008.jpg" gives "beach.wav", not
    // "beach.2008.wav". No sound file exists here: the function only builds the path.
    EXPECT_EQ(GiveMeWav(Item(Path("beach.2008.jpg")))->NativePath(), Path("beach.wav"));
    EXPECT_EQ(GiveMeWav(Item(Path("beach")))->NativePath(), Path("beach.wav"));
    // A skipped picture's sound lies in the source folder too.
    EXPECT_EQ(GiveMeWav(Item(Path("skipped/dune.jpg")))->NativePath(), Path("dune.wav"));
    SelectedFolder = nullptr;
    // The sound's folder comes from SelectedFolder and not from the picture, so a nil source
    // folder throws even for a picture with a full path.
    EXPECT_THROW(GiveMeWav(Item(Path("beach.jpg"))), NilObjectException);
}

TEST_F(FolderTools, ResourceFolderAndUserOverlay) {
    Ref<FolderItem> plugins = GetResourceInside("VignoraPlugins");
    EXPECT_TRUE(plugins->Exists());
    EXPECT_TRUE(plugins->Child("frames")->Exists());
    // A resource that is absent comes back as an item that does not exist, not as nil, so callers
    // have to ask Exists().
    Ref<FolderItem> missing = GetResourceInside("no such item");
    ASSERT_FALSE(missing.IsNil());
    EXPECT_FALSE(missing->Exists());
    EXPECT_FALSE(GetFrameworkInside("Growl.framework")->Exists());
    WriteToConsole("");
    WriteToConsole("anything");

    QTemporaryDir data;
    // Points the user's data folder at a temporary one, so the test neither sees nor changes the
    // real overlay. The variable belongs to the whole process and is removed again at the end.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    EXPECT_EQ(PluginsOverlayFolder()->NativePath(), data.path() + "/vignora/VignoraPlugins");
    // Nothing in the overlay: the shipped item.
    Ref<FolderItem> shipped = GetPluginsItem({"frames"});
    EXPECT_TRUE(shipped->Exists());
    EXPECT_EQ(shipped->NativePath(), plugins->Child("frames")->NativePath());
    // The user's own copy comes first.
    QDir(data.path()).mkpath("vignora/VignoraPlugins/frames");
    // The same call returned the shipped folder a moment ago, so the overlay is looked up on each
    // call and a copy added later takes effect.
    EXPECT_EQ(GetPluginsItem({"frames"})->NativePath(),
              data.path() + "/vignora/VignoraPlugins/frames");
    // The list holds path parts, and ".." gives nil instead of an item outside the folder.
    EXPECT_TRUE(GetPluginsItem({"..", "texts"}).IsNil()); // never leaves the library
    qunsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(alerts.empty());
}

TEST_F(FolderTools, AlertHeadingCarriesTheSixLetterPlace) {
    // Only a text of exactly six letters is treated as a place and put in brackets after the
    // general title. Four or seven letters are returned as they are.
    EXPECT_EQ(ZuvuroErreurs::AlertHeading("READOR"), ZuvuroErreurs::ErreurType() + " (READOR)");
    EXPECT_EQ(ZuvuroErreurs::AlertHeading("Oops"), "Oops");
    EXPECT_EQ(ZuvuroErreurs::AlertHeading("SEVENCH"), "SEVENCH");
    ZuvuroErreurs::Message(AlertLevel::Stop, "explained", "SELORG");
    // Fatal, so that alerts[0] is not read from an empty vector.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].heading, ZuvuroErreurs::ErreurType() + " (SELORG)");
    EXPECT_EQ(alerts[0].explanation, "explained");
    EXPECT_FALSE(ZuvuroErreurs::ErreurType().isEmpty());
}

// The backup of a picture the resize step replaced by its JPEG lies under its
// former name: the first other backup of the same body, in the folder's
// order, whose picture is no longer beside it.
TEST_F(FolderTools, BackupOfFindsTheFormerNameOfAReplacedPicture) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("Photos/originals"));
    const QString photos = Path("Photos"), originals = Path("Photos/originals");
    // The list holds rivals on purpose: Sea.png and sea.tif share a body once case is ignored, as
    // do lake and lake.gif, and the first in the folder's order must win.
    for (const char *n : {"Sea.png", "sea.tif", "seaside.png", "hill.PNG", "hill.png.bak", "lake",
                          "lake.gif", "own.jpg", "kept.png", ".hidden.png"})
        MakeFile(originals + "/" + n);
    MakeFile(photos + "/kept.png"); // still there: has a backup of its own
    struct Case {
        const char *picture;
        const char *backup; // "" for none
    } cases[] = {
        {"sea.jpg", "Sea.png"}, {"SEA.JPG", "Sea.png"}, {"hill.jpg", "hill.PNG"},
        {"lake.jpg", "lake"},   {"own.jpg", "own.jpg"}, {"kept.jpg", ""},
        {"seaside.jpeg", ""},   {"side.jpg", ""},       {".jpg", ".hidden.png"},
        {"nothing.jpg", ""},
    };
    const Ref<FolderItem> backups = Item(originals);
    for (const auto &c : cases) {
        // Most of the pictures asked for are never created, because the search needs only the
        // picture's name and folder. It does look at the disk for the candidate: kept.png still
        // lies beside kept.jpg, so its backup is not handed out. An exact match such as own.jpg is
        // returned directly.
        const Ref<FolderItem> found = BackupOf(Item(photos + "/" + c.picture), backups);
        EXPECT_EQ(found ? found->Name() : QString(), QString(c.backup)) << c.picture;
    }
}
