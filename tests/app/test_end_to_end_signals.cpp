// The system's request to end (SIGTERM) while make pages or the watermark
// works: the program ends at once and cleanly, with exit code 0 and its
// preferences written, and asks nothing even when they cannot be written.
#include "E2ESession.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char *name;
    const char *code;  // the command under way
    const char *watch; // the folder of Photos whose files tell how far it got
    int at;            // how many files it holds when the signal comes
    bool unwritablePreferences;
};

void PrintTo(const Case &c, std::ostream *os) {
    *os << c.name;
}

const Case kCases[] = {
    {"MakePagesAtItsFirstThumbnail", "MKPG", "mini", 1, false},
    {"MakePagesHalfWay", "MKPG", "mini", 12, false},
    {"MakePagesAtItsPages", "MKPG", "html", 1, false},
    {"WatermarkAtItsFirstBackup", "MKCP", "originals", 1, false},
    {"WatermarkHalfWay", "MKCP", "originals", 12, false},
    {"MakePagesWithPreferencesThatCannotBeWritten", "MKPG", "mini", 3, true},
};

class EndToEndSignalDuringWork : public ::testing::TestWithParam<Case> {};

TEST_P(EndToEndSignalDuringWork, TheProgramEndsCleanlyAndWritesItsPreferences) {
    SKIP_WITHOUT_BUS();
    const Case &c = GetParam();
    E2E::Session s;
    const QString photos = s.Folder("Photos");
    // Pictures big enough that the work lasts while the signal comes.
    QImage image(2400, 1600, QImage::Format_RGB32);
    quint32 x = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int i = 0; i < image.width(); ++i) {
            x = x * 1664525u + 1013904223u;
            line[i] = 0xff000000u | (x >> 8);
        }
    }
    QByteArray jpeg;
    {
        QFile f(photos + "/p00.jpg");
        ASSERT_TRUE(image.save(&f, "JPEG", 92));
    }
    jpeg = TestSupport::ReadFile(photos + "/p00.jpg");
    for (int i = 1; i < 30; ++i)
        TestSupport::WriteFile(photos + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QChar('0')), jpeg);
    const QString prefs = s.Root() + "/config/Vignora preferences 4.0.plist";
    if (c.unwritablePreferences) {
        ASSERT_TRUE(QDir().mkpath(prefs)); // a folder where the file goes: no one may write it
    }
    const E2E::Session::Result r = s.Run("signal_during.sh", {{"PHOTOS", photos},
                                                              {"CODE", c.code},
                                                              {"WATCH", photos + "/" + c.watch},
                                                              {"AT", QString::number(c.at)}});
    ASSERT_EQ(r.exitCode, 0) << r.trace.toStdString();
    EXPECT_FALSE(r.out.contains("NO-")) << r.trace.toStdString();
    EXPECT_TRUE(r.out.contains("SENT: (true,)")) << r.trace.toStdString();
    EXPECT_TRUE(r.out.contains("EXIT: 0")) << r.trace.toStdString();
    EXPECT_FALSE(r.trace.contains("Sanitizer")) << r.trace.toStdString();
    // Its windows ended with it, before the libraries under them: the HTML
    // preview's engine says when a page outlives its end.
    EXPECT_FALSE(r.trace.contains("WebEnginePage still not deleted")) << r.trace.toStdString();
    if (!c.unwritablePreferences) {
        EXPECT_TRUE(QFileInfo(prefs).isFile()) << r.trace.toStdString();
        EXPECT_TRUE(TestSupport::ReadFile(prefs).contains("<key>DialogPrevTop</key>"));
    }
    // The pictures are whole: each is the original or a picture of its own.
    for (const QString &name : QDir(photos).entryList({"*.jpg"}, QDir::Files))
        EXPECT_FALSE(QImage(photos + "/" + name).isNull()) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Points, EndToEndSignalDuringWork, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
