// Make-all runs on a picture folder whose own folders or pages are
// symbolic links that lead out of it: written through only where the user
// confirmed it, and otherwise stopped with an alert that names the link,
// with what lies outside left as it was.
#include "GalleryTestSupport.h"
#include "TestSupport.h"
#include "core/host/NotificationNames.h"
#include "core/host/Questions.h"
#include "core/images/OutputFolders.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace GalleryTest;

namespace {

// What a file outside is: its inode and its bytes.
struct Seen {
    quint64 inode = 0;
    QByteArray bytes;
    bool operator==(const Seen &o) const { return inode == o.inode && bytes == o.bytes; }
};

void Write(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

Seen Look(const QString &path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {quint64(st.st_ino), ReadFile(path)};
}

class LinkedSite : public ::testing::Test {
  protected:
    void SetUp() override {
        photos_ = box_.MakeFolder("Photos");
        outside_ = box_.MakeFolder("Outside");
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(MakeImage(photos_ + QStringLiteral("/photo%1.jpg").arg(i), 160, 120));
        ZuvuroStrings::ResizeImagesWhileAll = false;
        ZuvuroInterface::SetQuestionAnswerer([this](const ZuvuroInterface::Question &q) {
            questions << q.Explanation;
            return answer_;
        });
    }
    void TearDown() override { ZuvuroInterface::SetQuestionAnswerer(nullptr); }

    // The entry name of the picture folder made a link to the folder
    // Outside/target.
    QString LinkFolder(const QString &name) {
        const QString target = outside_ + "/" + name;
        QDir().mkpath(target);
        EXPECT_TRUE(QFile::link(target, photos_ + "/" + name));
        return target;
    }
    bool Completed() const { return box_.notifications.contains(Notifications::MakeAllCompleted); }
    QStringList Alerts() const {
        QStringList texts;
        for (const Alert &a : box_.alerts)
            texts << a.heading + ": " + a.explanation;
        return texts;
    }

    Sandbox box_;
    QString photos_, outside_;
    QStringList questions;
    int answer_ = -1;
};

TEST_F(LinkedSite, AConfirmedLinkTakesThePagesWhereItLeads) {
    const QString pages = LinkFolder("html");
    answer_ = 1;
    ASSERT_TRUE(ZuvuroFichiers::OutputFoldersAllowed(GetFolderItem(photos_), "MAKPAG"));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(photos_ + "/html \u2192 " + pages)) << questions[0];
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos_)));
    EXPECT_TRUE(box_.alerts.empty()) << Alerts();
    EXPECT_TRUE(Completed()) << box_.notifications;
    for (const char *page : {"photo0.html", "photo1.html"})
        EXPECT_TRUE(QFile::exists(pages + "/" + page)) << page;
    EXPECT_TRUE(QFileInfo(photos_ + "/html").isSymLink());
}

// A link put in place after the command's start asked (or a run that no
// start checked) stops the run before anything lands where it leads.
TEST_F(LinkedSite, AnUnconfirmedLinkStopsTheRunAndIsNamed) {
    for (const char *name : {"html", "files", "originals"}) {
        SCOPED_TRACE(name);
        box_.alerts.clear();
        box_.notifications.clear();
        const QString target = LinkFolder(name);
        ASSERT_TRUE(RunMakeAll(GetFolderItem(photos_)));
        EXPECT_FALSE(Completed());
        ASSERT_EQ(box_.alerts.size(), 1u) << Alerts();
        EXPECT_TRUE(box_.alerts[0].explanation.contains(photos_ + "/" + name));
        EXPECT_TRUE(box_.alerts[0].explanation.contains(target)) << Alerts();
        EXPECT_TRUE(QDir(target).isEmpty());
        QFile::remove(photos_ + "/" + name);
    }
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(LinkedSite, APageThatIsALinkIsNamedAndLeftAsItIs) {
    QDir().mkpath(photos_ + "/html");
    const QString theirs = outside_ + "/theirs.html";
    Write(theirs, "<html>somebody else's page</html>\n");
    const struct {
        const char *link;
        QString target;
    } cases[] = {{"html/photo1.html", theirs}, {"index.html", theirs}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        box_.alerts.clear();
        box_.notifications.clear();
        const QString link = photos_ + "/" + c.link;
        ASSERT_TRUE(QFile::link(c.target, link));
        const Seen before = Look(c.target);
        ASSERT_TRUE(RunMakeAll(GetFolderItem(photos_)));
        EXPECT_FALSE(Completed());
        ASSERT_EQ(box_.alerts.size(), 1u) << Alerts();
        EXPECT_TRUE(box_.alerts[0].explanation.contains(link)) << Alerts();
        EXPECT_TRUE(box_.alerts[0].explanation.contains(c.target)) << Alerts();
        EXPECT_TRUE(Look(c.target) == before);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        QFile::remove(link);
    }
}

} // namespace
