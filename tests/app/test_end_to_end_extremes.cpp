// Settings sets from someone else, and preferences, holding values far past
// what the drawer and the windows let a user choose: make pages and the watermark each end within
// seconds (done, or refused with an alert) and the program lives on. The movie's values are there
// too, read with the rest; the movie itself asks for its compression, which no script can answer,
// and is run with the same values in tests/batch.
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
    // "Key value" entries of the preferences, ';' between them
    const char *preferences = "";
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
    {"WindowPlacesAtTheEnds", "25 TextSize 3", "MKPG MKCP",
     "DialogPrevTop -2147483648;DialogPrevLeft 2147483647;DialogPrevWidth 2147483647;"
     "DialogPrevHeight -2147483648;DialogPrevFoldersSlider 2147483647;"
     "DialogPrevFilesSlider -2147483648;PreviewHTMLTop 2147483647;PreviewHTMLLeft -2147483648;"
     "PreviewHTMLWidth 2147483647;PreviewHTMLHeight -2147483648;ZoomWindowTop -2147483648;"
     "ZoomWindowLeft 2147483647;FloatToolsTop 2147483647;FloatToolsLeft -2147483648"},
};

class EndToEndExtremeValues : public ::testing::TestWithParam<Case> {};

TEST_P(EndToEndExtremeValues, EveryCommandEndsWithinSecondsAndTheProgramLives) {
    SKIP_WITHOUT_BUS();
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
    QString preferences;
    for (const QString &entry : QString::fromLatin1(c.preferences).split(';', Qt::SkipEmptyParts))
        preferences += QStringLiteral("<key>%1</key><integer>%2</integer>\n")
                           .arg(entry.section(' ', 0, 0), entry.section(' ', 1));
    TestSupport::WriteFile(s.Root() + "/config/Vignora preferences 4.0.plist",
                           ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
                            "version=\"1.0\">\n<dict>\n"
                            "<key>SelectedSettingsNumber</key><integer>1</integer>\n"
                            "<key>SelectedSettingsName</key><string>Shared</string>\n" +
                            preferences + "</dict>\n</plist>\n")
                               .toUtf8());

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
    // The set and the preferences were read, and each value past its bounds
    // (every one below 0 or from 100000 on is) was named as it was brought
    // within them.
    const QString log = s.ProgramLog();
    const QStringList entries = QString::fromLatin1(c.values).split(';') +
                                QString::fromLatin1(c.preferences).split(';', Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        const QStringList f = entry.split(' ');
        const QString name = f.size() == 3 ? f[1] : f[0], value = f.last();
        if (value.toLongLong() < 0 || value.toLongLong() >= 100000) {
            EXPECT_TRUE(log.contains("." + name + " read as " + value + " is beyond"))
                << entry.toStdString() << "\n"
                << log.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, EndToEndExtremeValues, ::testing::ValuesIn(kCases),
                         TestSupport::NameOfCase());

} // namespace
