// Where the commands may write: what a document or a settings set brings
// is asked about before anything lands outside the picture folder, and
// hidden folders of the home and files the program did not write are never
// written into, whoever chose them.
#include "ImagesTestSupport.h"
#include "TestSupport.h"
#include "core/host/Questions.h"
#include "core/images/Descriptions.h"
#include "core/images/OutputFolders.h"
#include "core/settings/SettingsModel.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/files/FileNames.h"
#include "framework/files/FolderItem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>

namespace {

using ImagesTest::Item;
using ImagesTest::MakeFile;
namespace F = ZuvuroFichiers;

TEST(OutputFolders, OnlyPlainPageNamesNameTheIndexPage) {
    const std::pair<const char *, bool> cases[] = {
        {"index.html", true},
        {"Index.HTM", true},
        {"gallery.php", true},
        {"a.asp", true},
        {"authorized_keys", false},
        {".html", false},
        {".hidden.html", false},
        {"../index.html", false},
        {"a/index.html", false},
        {"index.html.sh", false},
        {"", false},
        {"index.jpg", false},
        {"index\n.html", false},
        {"index.html\n", false},
        {"in\tdex.html", false},
        {"in\x7f"
         "dex.html",
         false},
        {"in\u0085dex.html", false},
        {"\u00e9t\u00e9.html", true},
    };
    for (const auto &[name, page] : cases)
        EXPECT_EQ(F::IsPageName(QString::fromUtf8(name)), page) << name;
}

class OutputFoldersRun : public ::testing::Test {
  protected:
    void SetUp() override {
        ImagesTest::Reset(&alerts);
        savedHome_ = qgetenv("HOME");
        home_ = tmp_.path() + "/home";
        photos_ = tmp_.path() + "/Photos";
        QDir().mkpath(home_ + "/.ssh");
        QDir().mkpath(photos_);
        qputenv("HOME", home_.toUtf8());
        ZuvuroInterface::SetQuestionAnswerer([this](const ZuvuroInterface::Question &q) {
            questions << q.Explanation;
            return answer;
        });
    }
    void TearDown() override {
        ZuvuroInterface::SetQuestionAnswerer(nullptr);
        qputenv("HOME", savedHome_);
        F::SettingsParDefaut();
    }
    static void FromFile(const char *setting, const QString &value) {
        SettingsRegistry::AssignFromFile(*SettingsRegistry::Find(setting), value);
    }
    bool Allowed() { return F::OutputFoldersAllowed(Item(photos_), "MAKPAG"); }

    QTemporaryDir tmp_;
    QString home_, photos_;
    QByteArray savedHome_;
    std::vector<ImagesTest::Alert> alerts;
    QStringList questions;
    int answer = -1;
};

TEST_F(OutputFoldersRun, AFolderOutsideFromAFileIsUsedOnlyOnceAccepted) {
    const QString outside = tmp_.path() + "/Site";
    FromFile("ZuvuroFichiers.IndexFolder", outside);
    EXPECT_FALSE(Allowed());
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains("IndexFolder: " + outside)) << questions[0].toStdString();
    answer = 1;
    EXPECT_TRUE(Allowed());
    EXPECT_EQ(questions.size(), 2);
    EXPECT_TRUE(Allowed()) << "accepted once for the run";
    EXPECT_EQ(questions.size(), 2);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(OutputFoldersRun, WhatTheUserSetHereOrInsideThePicturesIsNotAsked) {
    SettingsRegistry::Assign(*SettingsRegistry::Find("ZuvuroFichiers.IndexFolder"),
                             tmp_.path() + "/Site");
    FromFile("ZuvuroFichiers.OriginalsFolderName", photos_ + "/kept");
    FromFile("ZuvuroStrings.htmldir", "pages");
    EXPECT_TRUE(Allowed());
    EXPECT_TRUE(questions.isEmpty());
    // Inside by its text, outside through "..": asked.
    FromFile("ZuvuroStrings.minidir", photos_ + "/../Photos/../thumbs");
    EXPECT_FALSE(Allowed());
    EXPECT_EQ(questions.size(), 1);
}

TEST_F(OutputFoldersRun, AHiddenFolderOfTheHomeIsRefusedWhoeverChoseIt) {
    const QString cases[] = {home_ + "/.ssh", home_ + "/.config/autostart", home_ + "/x/../.ssh"};
    for (const QString &folder : cases) {
        alerts.clear();
        SettingsRegistry::Assign(*SettingsRegistry::Find("ZuvuroFichiers.OriginalsFolderName"),
                                 folder);
        answer = 1;
        EXPECT_FALSE(Allowed()) << folder.toStdString();
        ASSERT_EQ(alerts.size(), 1u) << folder.toStdString();
        EXPECT_TRUE(alerts[0].explanation.contains(QDir::cleanPath(folder)))
            << alerts[0].explanation.toStdString();
    }
    // A link in the picture folder that leads there counts as there.
    F::SettingsParDefaut();
    ASSERT_TRUE(QFile::link(home_ + "/.ssh", photos_ + "/html"));
    alerts.clear();
    EXPECT_FALSE(Allowed());
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(OutputFoldersRun, AnIndexPageOutsideReplacesOnlyAPageOfOurs) {
    const QString site = tmp_.path() + "/Site";
    QDir().mkpath(site);
    SettingsRegistry::Assign(*SettingsRegistry::Find("ZuvuroFichiers.IndexFolder"), site);
    MakeFile(site + "/index.html", "<html>the user's own page</html>");
    EXPECT_FALSE(Allowed());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].explanation.contains(site + "/index.html"));
    MakeFile(site + "/index.html",
             "<HTML><HEAD>\n<META name=\"generator\" content=\"Vignora\">\n</HEAD></HTML>");
    EXPECT_TRUE(Allowed());
    // A name that is no page is refused before anything is looked at.
    F::IndexName = "authorized_keys";
    alerts.clear();
    EXPECT_FALSE(Allowed());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].explanation.contains("authorized_keys"));
}

} // namespace

namespace {

// A picture folder that takes nothing is said once, with the system's
// words, and no command starts on it.
TEST_F(OutputFoldersRun, AFolderThatTakesNothingIsNamedWithTheCause) {
    if (TestSupport::RanAsOrdinaryUser())
        return;
    ASSERT_EQ(::chmod(QFile::encodeName(photos_).constData(), 0500), 0);
    EXPECT_FALSE(Allowed());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].explanation.contains(photos_)) << alerts[0].explanation.toStdString();
    EXPECT_TRUE(alerts[0].explanation.contains(QString::fromLocal8Bit(std::strerror(EACCES))))
        << alerts[0].explanation.toStdString();
    ::chmod(QFile::encodeName(photos_).constData(), 0700);
    alerts.clear();
    EXPECT_TRUE(Allowed());
    EXPECT_TRUE(alerts.empty());
}

} // namespace

namespace {

// A link of the picture folder that leads out of it: a folder setting's
// folder, or the descriptions file, as an archive or a shared disk may
// bring it.
struct LinkCase {
    const char *name;    // the entry of the picture folder that is a link
    const char *setting; // as the question names it
    bool file;           // the link leads to a file, else to a folder
};

void PrintTo(const LinkCase &c, std::ostream *os) {
    *os << c.name;
}

const LinkCase kLinkCases[] = {
    {"html", "htmldir", false},
    {"mini", "minidir", false},
    {"files", "FilesFolderName", false},
    {"originals", "OriginalsFolderName", false},
    {"skipped", "SkippedFolderName", false},
    {"movies", "MovieDir", false},
    {"descriptions", "descriptions", true},
};

class LinkedPlaces : public OutputFoldersRun, public ::testing::WithParamInterface<LinkCase> {
  protected:
    void SetUp() override {
        OutputFoldersRun::SetUp();
        const LinkCase &c = GetParam();
        target_ = tmp_.path() + "/Outside/" + c.name;
        QDir().mkpath(tmp_.path() + "/Outside");
        if (c.file)
            MakeFile(target_, "the user's own lines\n");
        else
            QDir().mkpath(target_);
        link_ = photos_ + "/" + c.name;
        ASSERT_TRUE(QFile::link(target_, link_));
    }
    QString Line() const {
        return QString::fromLatin1(GetParam().setting) + ": " + link_ + " \u2192 " + target_;
    }
    QString target_, link_;
};

TEST_P(LinkedPlaces, IsAskedAboutWithWhereItLeadsAndUsedOnlyOnceAccepted) {
    answer = -1;
    EXPECT_FALSE(Allowed());
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(Line())) << questions[0].toStdString();
    EXPECT_FALSE(F::PlaceConfirmed(link_, Item(photos_)));
    QStringList lines;
    if (GetParam().file)
        EXPECT_EQ(F::ReadDescriptionsFile(Item(photos_), lines), F::DescriptionsRead::Outside);
    else
        EXPECT_THROW(F::FolderToUse(GetParam().name, Item(photos_)), PlaceRefusedException);

    answer = 1;
    EXPECT_TRUE(Allowed());
    EXPECT_TRUE(F::PlaceConfirmed(link_, Item(photos_)));
    if (GetParam().file) {
        EXPECT_EQ(F::ReadDescriptionsFile(Item(photos_), lines), F::DescriptionsRead::Read);
        EXPECT_EQ(lines, QStringList{"the user's own lines"});
    } else {
        EXPECT_EQ(F::FolderToUse(GetParam().name, Item(photos_))->NativePath(), link_);
    }
    EXPECT_TRUE(F::PlaceConfirmed(link_ + "/inside.html", Item(photos_)));
    EXPECT_TRUE(Allowed()) << "accepted once for the run";
    EXPECT_EQ(questions.size(), 2);
    EXPECT_TRUE(alerts.empty());
}

TEST_P(LinkedPlaces, IsRefusedWithTheAlertWhenNobodyCanBeAsked) {
    answer = 1; // never asked
    {
        const ZuvuroInterface::NobodyToAsk script;
        EXPECT_FALSE(Allowed());
    }
    EXPECT_TRUE(questions.isEmpty());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].explanation.contains(Line())) << alerts[0].explanation.toStdString();
    EXPECT_FALSE(F::PlaceConfirmed(link_, Item(photos_)));
}

INSTANTIATE_TEST_SUITE_P(Links, LinkedPlaces, ::testing::ValuesIn(kLinkCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(OutputFoldersRun, ALinkThatStaysInsideOrLeadsNowhereOutsideIsTold) {
    QDir().mkpath(photos_ + "/pages");
    ASSERT_TRUE(QFile::link(photos_ + "/pages", photos_ + "/html"));
    EXPECT_TRUE(Allowed());
    EXPECT_TRUE(questions.isEmpty());
    // A link to nothing yet: what would be made there lands where it leads.
    const QString nowhere = tmp_.path() + "/Outside/thumbs";
    ASSERT_TRUE(QFile::link(nowhere, photos_ + "/mini"));
    EXPECT_TRUE(F::LeadsOutside(photos_ + "/mini", photos_));
    EXPECT_EQ(F::ResolvedPlace(photos_ + "/mini/a.jpg"), nowhere + "/a.jpg");
    EXPECT_FALSE(Allowed());
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(photos_ + "/mini \u2192 " + nowhere))
        << questions[0].toStdString();
}

TEST_F(OutputFoldersRun, AnIndexPageThatIsALinkIsNamedWithWhereItLeads) {
    const QString outside = tmp_.path() + "/Outside/home.html";
    MakeFile(outside, "<html>the user's own page</html>");
    const QString inside = photos_ + "/gallery.html";
    MakeFile(inside, "<HTML><HEAD>\n<META name=\"generator\" content=\"Vignora\">\n</HEAD></HTML>");
    for (const QString &target : {outside, inside}) {
        alerts.clear();
        QFile::remove(photos_ + "/index.html");
        ASSERT_TRUE(QFile::link(target, photos_ + "/index.html"));
        EXPECT_FALSE(Allowed()) << target.toStdString();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_TRUE(alerts[0].explanation.contains(photos_ + "/index.html"));
        EXPECT_TRUE(alerts[0].explanation.contains(target)) << alerts[0].explanation.toStdString();
    }
    EXPECT_TRUE(questions.isEmpty());
}

// Every name the settings turn into a file name is refused with the name
// shown on one line.
TEST_F(OutputFoldersRun, NamesWithControlCharactersAreRefused) {
    struct Case {
        const char *setting;
        const char *value;
        const char *shown;
    };
    const Case cases[] = {
        {"ZuvuroFichiers.IndexName", "index\n.html", "index\\x0A.html"},
        {"ZuvuroFichiers.IndexName", "index.html\r", "index.html\\x0D"},
        {"ZuvuroStrings.htmldir", "ht\tml", "ht\\x09ml"},
        {"ZuvuroFichiers.OriginalsFolderName", "kept\x1b", "kept\\x1B"},
        {"ZuvuroStrings.StringSlideshow", "Show\n", "Show\\x0A"},
    };
    ZuvuroStrings::MakeSlideshow = true;
    for (const Case &c : cases) {
        F::SettingsParDefaut();
        ZuvuroStrings::MakeSlideshow = true;
        alerts.clear();
        SettingsRegistry::Assign(*SettingsRegistry::Find(c.setting), QString::fromUtf8(c.value));
        EXPECT_FALSE(Allowed()) << c.setting;
        ASSERT_EQ(alerts.size(), 1u) << c.setting;
        EXPECT_TRUE(alerts[0].explanation.contains(QString::fromUtf8(c.shown)))
            << alerts[0].explanation.toStdString();
        EXPECT_FALSE(alerts[0].explanation.contains('\n')) << c.setting;
    }
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(Files::PrintableName("a\\b\xc2\x85"), "a\\x5Cb\\x85");
}

} // namespace

namespace {

// Where the originals or the skipped folder would be no folder of its own;
// and one place apart of each kind, which passes.
struct ApartCase {
    const char *name;
    const char *setting;                                   // the folder setting tried
    std::function<QString(const QString &photos)> prepare; // the setting's value
    QString named; // in the alert; empty when the place is allowed
};

void PrintTo(const ApartCase &c, std::ostream *os) {
    *os << c.name;
}

const char *const kOriginals = "ZuvuroFichiers.OriginalsFolderName";
const char *const kSkipped = "ZuvuroFichiers.SkippedFolderName";

const ApartCase kApartCases[] = {
    {"OriginalsAsThePictureFolder", kOriginals, [](const QString &) { return QString(":"); },
     "it is the picture folder"},
    {"OriginalsByItsAbsolutePath", kOriginals, [](const QString &photos) { return photos; },
     "it is the picture folder"},
    {"OriginalsLinkedToTheFolder", kOriginals,
     [](const QString &photos) {
         QFile::link(".", photos + "/originals");
         return QString("originals");
     },
     "it is the picture folder"},
    {"OriginalsLinkedToASubFolder", kOriginals,
     [](const QString &photos) {
         QDir().mkpath(photos + "/trip");
         QFile::link("trip", photos + "/originals");
         return QString("originals");
     },
     "/Photos/trip\", another folder of the picture folder"},
    {"OriginalsAsTheSkippedFolder", kOriginals, [](const QString &) { return QString("skipped"); },
     "it is also the folder of Skipped Images"},
    {"OriginalsNamingNothing", kOriginals, [](const QString &) { return QString("."); },
     "The folder setting \".\" (Backup"},
    {"OriginalsOfTheirOwn", kOriginals, [](const QString &) { return QString("originals"); }, ""},
    {"OriginalsOutsideAsChosen", kOriginals,
     [](const QString &photos) { return photos + "/../Backups"; }, ""},
    {"SkippedAsThePictureFolder", kSkipped, [](const QString &) { return QString(":"); },
     "it is the picture folder"},
    {"SkippedLinkedToASubFolder", kSkipped,
     [](const QString &photos) {
         QDir().mkpath(photos + "/trip");
         QFile::link("trip", photos + "/skipped");
         return QString("skipped");
     },
     "/Photos/trip\", another folder of the picture folder"},
    {"SkippedAsTheOriginalsFolder", kSkipped, [](const QString &) { return QString("originals"); },
     "it is also the folder of Backup"},
    {"SkippedNamingNothing", kSkipped, [](const QString &) { return QString("a/b"); },
     "The folder setting \"a/b\" (Skipped Images"},
    {"SkippedOfItsOwn", kSkipped, [](const QString &) { return QString("left out"); }, ""},
};

class PlacesApart : public OutputFoldersRun, public ::testing::WithParamInterface<ApartCase> {};

} // namespace

// The originals and the skipped folder hold pictures of the folder under
// their own names: each must be a folder of its own, or the check that the
// save of an edit and the move of a picture left out make says why not.
TEST_P(PlacesApart, TheKeptPicturesHaveAFolderOfTheirOwn) {
    const ApartCase &c = GetParam();
    SettingsRegistry::Assign(*SettingsRegistry::Find(c.setting), c.prepare(photos_));
    answer = 1; // a folder outside, as the user chose it
    const bool originals = QString(c.setting) == kOriginals;
    const bool allowed = originals ? F::BackupFolderAllowed(Item(photos_), "SAVPRV")
                                   : F::SkippedFolderAllowed(Item(photos_), "MNIMHT");
    EXPECT_EQ(allowed, c.named.isEmpty());
    if (c.named.isEmpty()) {
        EXPECT_TRUE(alerts.empty()) << alerts[0].explanation.toStdString();
        return;
    }
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].explanation.contains(c.named)) << alerts[0].explanation.toStdString();
    // The commands that keep backups ask the same of the originals folder
    // before they start; the others do not.
    alerts.clear();
    if (originals) {
        EXPECT_FALSE(F::OutputFoldersAllowed(Item(photos_), "MAKRSZ", false, true));
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_TRUE(alerts[0].explanation.contains(c.named)) << alerts[0].explanation.toStdString();
    }
    alerts.clear();
    EXPECT_TRUE(F::OutputFoldersAllowed(Item(photos_), "MAKTMB", false, false));
    EXPECT_TRUE(alerts.empty());
}

INSTANTIATE_TEST_SUITE_P(Places, PlacesApart, ::testing::ValuesIn(kApartCases),
                         TestSupport::NameOfCase());

namespace {

// Where make pages would write its thumbnails, pages or the site's files
// into the picture folder by another name than ":", and the ":" that names
// it for what it is, which passes.
struct BesideCase {
    const char *name;
    const char *setting;
    std::function<QString(const QString &photos)> prepare; // the setting's value
    const char *label; // in the alert; none when the place is allowed
};

void PrintTo(const BesideCase &c, std::ostream *os) {
    *os << c.name;
}

const BesideCase kBesideCases[] = {
    {"ThumbnailsLinkedToTheFolder", "ZuvuroStrings.minidir",
     [](const QString &photos) {
         QFile::link(".", photos + "/mini");
         return QString("mini");
     },
     "Thumbnails"},
    {"ThumbnailsByTheFoldersPath", "ZuvuroStrings.minidir",
     [](const QString &photos) { return photos + "/."; }, "Thumbnails"},
    {"PagesLinkedToTheFolder", "ZuvuroStrings.htmldir",
     [](const QString &photos) {
         QFile::link(photos, photos + "/html");
         return QString("html");
     },
     "Html files"},
    {"FilesByTheFoldersPath", "ZuvuroFichiers.FilesFolderName",
     [](const QString &photos) { return photos; }, "Pictures"},
    {"ThumbnailsNamedForWhatTheyAre", "ZuvuroStrings.minidir",
     [](const QString &) { return QString(":"); }, nullptr},
    {"PagesNamedForWhatTheyAre", "ZuvuroStrings.htmldir",
     [](const QString &) { return QString(":"); }, nullptr},
};

class WrittenBeside : public OutputFoldersRun, public ::testing::WithParamInterface<BesideCase> {};

} // namespace

// Thumbnails, pages and the site's files that land in the picture folder
// by another name than ":" would be taken for its pictures: refused with
// one alert before anything is written, naming the setting.
TEST_P(WrittenBeside, ThePictureFolderByAnotherNameIsRefused) {
    const BesideCase &c = GetParam();
    ZuvuroStrings::small = QStringLiteral("_small");
    SettingsRegistry::Assign(*SettingsRegistry::Find(c.setting), c.prepare(photos_));
    const QStringList before = TestSupport::DigestsOfTree(photos_);
    EXPECT_EQ(Allowed(), c.label == nullptr);
    EXPECT_EQ(TestSupport::DigestsOfTree(photos_), before);
    if (!c.label) {
        EXPECT_TRUE(alerts.empty()) << alerts[0].explanation.toStdString();
        return;
    }
    ASSERT_EQ(alerts.size(), 1u);
    const QString &alert = alerts[0].explanation;
    EXPECT_TRUE(alert.contains(QString("(") + c.label + ", on the Folders page"))
        << alert.toStdString();
    EXPECT_TRUE(
        alert.contains("it is the picture folder \"" + photos_ + "\" itself, by another name"))
        << alert.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Places, WrittenBeside, ::testing::ValuesIn(kBesideCases),
                         TestSupport::NameOfCase());
