// Settings sets from someone else holding values far past what the drawer
// lets a user choose: make pages and the watermark each end within seconds
// (done, or refused with an alert) and the program lives on. The movie's
// values are there too, read with the rest; the movie itself asks for its
// compression, which no script can answer, and is run with the same values
// in tests/batch.
#include "E2ESession.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char *name;
    const char *values; // "id Name value" rows of the set, ';' between them
    const char *codes;
};

void PrintTo(const Case &c, std::ostream *os) {
    *os << c.name;
}

const Case kCases[] = {
    {"Highest",
     "80 CellPadding 2147483647;35 NumberColumns 2147483647;25 TextSize 2147483647;"
     "56 CopyrightTextSize 2147483647;90 CopyrightTransparency 2147483647;"
     "112 QuicktimeDuration 2147483647;113 QuicktimeFramePerEffect 2147483647",
     "MKPG MKCP"},
    {"LowestAndHundredThousand",
     "80 CellPadding 100000;35 NumberColumns 100000;25 TextSize -2147483647;"
     "56 CopyrightTextSize -2147483647;90 CopyrightTransparency -2147483647;"
     "112 QuicktimeDuration -1;113 QuicktimeFramePerEffect -1",
     "MKPG MKCP"},
    {"ZeroMovieAndNegativePictureMark",
     "112 QuicktimeDuration 0;113 QuicktimeFramePerEffect 0;111 CopyrightPictureIndex -2147483647",
     "MKCP"},
    {"WordsForNumbersAndHugePictureMark",
     "112 QuicktimeDuration abc;113 QuicktimeFramePerEffect abc;"
     "111 CopyrightPictureIndex 2147483647",
     "MKCP"},
};

class EndToEndExtremeValues : public ::testing::TestWithParam<Case> {};

TEST_P(EndToEndExtremeValues, EveryCommandEndsWithinSecondsAndTheProgramLives) {
    if (!E2E::ToolsPresent())
        GTEST_SKIP() << "dbus-run-session or gdbus is not installed";
    if (!TestSupport::HasTool("sqlite3"))
        GTEST_SKIP() << "sqlite3 is not installed";
    const Case &c = GetParam();
    E2E::Session s;
    const QString photos = s.Folder("Photos");
    QImage image(320, 240, QImage::Format_RGB32);
    for (int i = 0; i < 3; ++i) {
        image.fill(QColor(40 * i, 120, 200));
        ASSERT_TRUE(image.save(photos + QStringLiteral("/p%1.jpg").arg(i), "JPEG", 90));
    }
    QString rows;
    for (const QString &row : QString::fromLatin1(c.values).split(';')) {
        const QStringList f = row.split(' ');
        rows += QStringLiteral("%1('DFLT', %2, '%3', CAST('%4' AS BLOB))")
                    .arg(rows.isEmpty() ? "" : ", ", f[0], f[1], f[2]);
    }
    const QString sets = s.Folder("data/vignora/VignoraPlugins/Settings");
    ASSERT_EQ(TestSupport::Run("sqlite3",
                               {sets + "/Shared.vgs",
                                "PRAGMA application_id=1449610867; PRAGMA user_version=1;"
                                "CREATE TABLE resources (type TEXT NOT NULL, id INTEGER NOT NULL, "
                                "name TEXT NOT NULL DEFAULT '', data BLOB NOT NULL, PRIMARY KEY "
                                "(type, id)); INSERT INTO resources VALUES " +
                                    rows + ";"}),
              0);
    TestSupport::WriteFile(s.Root() + "/config/Vignora preferences 4.0.plist",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
                           "version=\"1.0\">\n<dict>\n"
                           "<key>SelectedSettingsNumber</key><integer>1</integer>\n"
                           "<key>SelectedSettingsName</key><string>Shared</string>\n"
                           "</dict>\n</plist>\n");

    const E2E::Session::Result r =
        s.Run("extremes.sh", {{"PHOTOS", photos}, {"CODES", c.codes}}, 150000);
    ASSERT_EQ(r.exitCode, 0) << r.trace.toStdString();
    EXPECT_FALSE(r.out.contains("NO-"))
        << r.trace.toStdString() << "\nnotices: " << s.Notifications().join(", ").toStdString();
    for (const QString &code : QString::fromLatin1(c.codes).split(' '))
        EXPECT_TRUE(r.out.contains(code + ": (true,)")) << r.trace.toStdString();
    EXPECT_TRUE(r.out.contains("ALIVE: (false,)")) << r.trace.toStdString();
    EXPECT_TRUE(r.out.contains("EXIT: 0")) << r.trace.toStdString();
    EXPECT_FALSE(r.trace.contains("Sanitizer")) << r.trace.toStdString();
    EXPECT_FALSE(r.trace.contains("runtime error")) << r.trace.toStdString();
    // The set was read, and each value past its bounds was named as it was
    // brought within them.
    const QString log = s.ProgramLog();
    for (const QString &row : QString::fromLatin1(c.values).split(';')) {
        const QStringList f = row.split(' ');
        if (f[2] != "0" && f[2] != "abc")
            EXPECT_TRUE(log.contains("." + f[1] + " read as " + f[2] + " is beyond"))
                << row.toStdString() << "\n"
                << log.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, EndToEndExtremeValues, ::testing::ValuesIn(kCases),
                         TestSupport::NameOfCase());

} // namespace
