// Where the commands may write: what a document or a settings set brings
// is asked about before anything lands outside the picture folder, and
// hidden folders of the home and files the program did not write are never
// written into, whoever chose them.
#include "ImagesTestSupport.h"
#include "TestSupport.h"
#include "core/host/Questions.h"
#include "core/images/OutputFolders.h"
#include "core/settings/SettingsModel.h"
#include "core/settings/SettingsRegistry.h"
#include "framework/files/FolderItem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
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
