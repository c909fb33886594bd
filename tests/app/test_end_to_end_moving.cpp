// The ground moving under a run: the picture folder is removed or moved
// while make pages or a batch command works on it. The run ends with one
// alert that names the folder, writes nothing more (no folder made again,
// no new file left behind in the moved folder) and announces nothing. The
// disk stand-in holds the program's renames in the folder while the
// folder goes, so the run is caught in the middle every time.
#include "E2ESession.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char *name;
    const char *code;
    bool moved; // else removed
};

void PrintTo(const Case &c, std::ostream *os) {
    *os << c.name;
}

const Case kCases[] = {
    {"MakePagesFolderRemoved", "MKPG", false}, {"MakePagesFolderMoved", "MKPG", true},
    {"ResizeFolderMoved", "RSZI", true},       {"ThumbnailsFolderRemoved", "MKTS", false},
    {"WatermarkFolderMoved", "MKCP", true},
};

class EndToEndMovingFolder : public ::testing::TestWithParam<Case> {};

TEST_P(EndToEndMovingFolder, TheRunStopsNamingTheFolderAndWritesNothingMore) {
    SKIP_WITHOUT_BUS();
    const Case &c = GetParam();
    E2E::Session s;
    const QString photos = s.Folder("Photos");
    const QString moved = s.Root() + "/Elsewhere";
    QImage image(640, 480, QImage::Format_RGB32);
    for (int i = 0; i < 12; ++i) {
        image.fill(QColor(i * 20, 100, 200 - i * 10));
        ASSERT_TRUE(
            image.save(photos + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QChar('0')), "JPEG", 90));
    }
    QMap<QString, QString> env{
        {"PHOTOS", photos}, {"CODE", c.code}, {"VG_HOLD_AFTER_RENAMES", "1"}};
    if (c.moved)
        env.insert("MOVE", moved);
    const E2E::Session::Result r = s.Run("moving_folder.sh", env);
    ASSERT_EQ(r.exitCode, 0) << r.trace.toStdString();
    EXPECT_FALSE(r.out.contains("NO-")) << r.trace.toStdString();
    EXPECT_TRUE(r.out.contains("SENT: (true,)")) << r.trace.toStdString();
    EXPECT_TRUE(r.out.contains("STILL: (false,)")) << r.trace.toStdString();
    EXPECT_FALSE(r.trace.contains("Sanitizer")) << r.trace.toStdString();

    const QStringList alerts = s.Alerts();
    ASSERT_EQ(alerts.size(), 1) << r.trace.toStdString();
    EXPECT_TRUE(alerts[0].contains('"' + photos + "\" was moved or removed"))
        << alerts[0].toStdString();
    QStringList claims = s.Notifications();
    claims.removeAll("Folder read");
    EXPECT_TRUE(claims.isEmpty()) << claims.join(", ").toStdString();

    // The folder is not made again, and what the run had begun to write in
    // the moved folder is gone with the run.
    EXPECT_FALSE(QFileInfo::exists(photos)) << r.trace.toStdString();
    if (c.moved) {
        ASSERT_TRUE(QFileInfo(moved).isDir());
        for (const QString &file : E2E::FilesUnder(moved))
            EXPECT_FALSE(QFileInfo(file).fileName().startsWith('.')) << file.toStdString();
        EXPECT_FALSE(QFileInfo::exists(moved + "/index.html"));
        for (const QString &name : QDir(moved).entryList({"*.jpg"}, QDir::Files))
            EXPECT_FALSE(QImage(moved + "/" + name).isNull()) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEndMovingFolder, ::testing::ValuesIn(kCases),
                         TestSupport::NameOfCase());

} // namespace
