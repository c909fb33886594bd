// What stands in the way of opening a folder, and how the alert says it.
#include "core/images/FolderOpening.h"
#include "framework/core/LocalizedText.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace ZuvuroFichiers;

namespace {

// The expected causes are built from strerror at run time, so the test does not depend on how one
// C library words EACCES or ELOOP.
QString SystemWords(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

// Each kind of path, the problem found and what the alert says of it: the
// path (or its shortened form) and the cause, with the system's words where
// the system refused.
TEST(FolderOpening, NamesThePathAndTheCause) {
    // Permission bits do not hold root back, so the Closed and Sealed rows mean something only for
    // an ordinary user. When the helper returns true, nothing below runs.
    if (TestSupport::RanAsOrdinaryUser())
        return;
    Localization::SetLanguage("en");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    for (const char *folder : {"Photos", ".hidden/Pics", "Closed", "Sealed/Inside"})
        ASSERT_TRUE(QDir().mkpath(root + "/" + folder));
    TestSupport::WriteFile(root + "/notes.txt", "words");
    // The first argument is the target and the second the link. Nothing creates "gone", so this
    // link leads nowhere.
    ASSERT_TRUE(QFile::link(root + "/gone", root + "/dangling"));
    ASSERT_TRUE(QFile::link(root + "/Photos", root + "/shortcut"));
    ASSERT_TRUE(QFile::link(root + "/loop", root + "/loop"));
    // A link can be made before its target exists, which lets ping and pong point at each other.
    ASSERT_TRUE(QFile::link(root + "/pong", root + "/ping"));
    ASSERT_TRUE(QFile::link(root + "/ping", root + "/pong"));
    // 0300 leaves write and search but no read: the folder can be entered, but not listed.
    ASSERT_EQ(::chmod(QFile::encodeName(root + "/Closed").constData(), 0300), 0);
    // 0600 takes away search, so Inside cannot be reached although Sealed itself can be listed.
    // This has to come after mkpath, which needs to pass through Sealed. Both modes are put back
    // at the end so that the temporary folder can be cleared away.
    ASSERT_EQ(::chmod(QFile::encodeName(root + "/Sealed").constData(), 0600), 0);
    QString deep = root;
    // The length is measured in encoded bytes, as the system counts it. Each turn adds 201, so the
    // path ends between 4101 and 4301 bytes, while each added name stays at 200 and only the whole
    // is too long. It is never created on disk.
    while (QFile::encodeName(deep).size() <= 4100)
        deep += "/" + QString(200, 'd');
    // One byte over the 255 a name may have, in a path that is otherwise short.
    const QString longName = root + "/" + QString(256, 'n');

    struct Case {
        const char *name;
        QString path;
        FolderProblem problem;
        // Left empty for FolderProblem::None, where the loop moves on before reading it.
        QString cause; // a part of the alert's text
    } cases[] = {
        {"a folder", root + "/Photos/", FolderProblem::None, {}},
        {"a hidden folder", root + "/.hidden/Pics", FolderProblem::None, {}},
        {"a link to a folder", root + "/shortcut", FolderProblem::None, {}},
        {"missing", root + "/gone", FolderProblem::Missing, "it does not exist"},
        {"a link that leads nowhere", root + "/dangling", FolderProblem::Missing,
         "it does not exist"},
        {"under a file", root + "/notes.txt/inside", FolderProblem::Missing, "it does not exist"},
        {"relative", "Photos", FolderProblem::Missing, "it does not exist"},
        {"a file", root + "/notes.txt", FolderProblem::NotAFolder, "it is a file, not a folder"},
        {"unlisted", root + "/Closed", FolderProblem::Unreadable,
         "its contents cannot be read (" + SystemWords(EACCES) + ")"},
        {"behind a closed folder", root + "/Sealed/Inside", FolderProblem::Unreachable,
         "it cannot be reached (" + SystemWords(EACCES) + ")"},
        {"a link to itself", root + "/loop", FolderProblem::LinkLoop,
         "a link on its way leads round in a loop (" + SystemWords(ELOOP) + ")"},
        {"inside two links to each other", root + "/ping/Inside", FolderProblem::LinkLoop,
         "a link on its way leads round in a loop (" + SystemWords(ELOOP) + ")"},
        {"a path too long", deep, FolderProblem::TooLong, "the path is too long: it has "},
        {"a name too long", longName + "/Inside", FolderProblem::TooLong,
         "the path is too long: the name \"" + QString(79, 'n')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FolderCheck check = CheckSourceFolder(c.path);
        EXPECT_EQ(check.Problem, c.problem);
        const QString text = FolderNotOpenedText(c.path, check);
        // The one-step call must agree with the check and the wording done separately.
        EXPECT_EQ(text, WhyFolderCannotOpen(c.path));
        if (c.problem == FolderProblem::None) {
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
            continue;
        }
        EXPECT_TRUE(text.startsWith("\"" + PathForDisplay(c.path) + "\" was not opened: "))
            << text.toStdString();
        EXPECT_TRUE(text.contains(c.cause)) << text.toStdString();
        // The deep path alone is over 4100 bytes, so this holds only if the alert shortens what it
        // quotes.
        EXPECT_LE(text.size(), 500) << "an alert shows it whole";
    }
    // The size is worked out here because the temporary folder's own path varies in length.
    EXPECT_TRUE(FolderNotOpenedText(deep, CheckSourceFolder(deep))
                    .contains(QString::number(QFile::encodeName(deep).size()) +
                              " bytes, and the system takes at most 4095"));
    // Here the long name comes last; in the table it has a folder after it.
    EXPECT_TRUE(FolderNotOpenedText(longName, CheckSourceFolder(longName))
                    .contains("has 256 bytes, and the system takes at most 255"));
    ::chmod(QFile::encodeName(root + "/Closed").constData(), 0700);
    ::chmod(QFile::encodeName(root + "/Sealed").constData(), 0700);
}

// A long path keeps its beginning and its end, never half of a letter.
TEST(FolderOpening, ShortensLongPathsForDisplay) {
    const QString shortPath = "/home/me/Photos/Trips";
    EXPECT_EQ(PathForDisplay(shortPath), shortPath);
    const QString start = "/home/me/" + QString(300, 'a');
    const QString end = QString(300, 'z') + "/Trips";
    // 309 and 306 characters, 615 in all, so the middle must give way to the ellipsis checked
    // below.
    const QString shown = PathForDisplay(start + end);
    EXPECT_LE(shown.size(), 160);
    EXPECT_TRUE(shown.startsWith("/home/me/aaa")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("zzz/Trips")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));

    // Letters beyond the first 65,536 are two halves each: whatever the cut,
    // each half keeps its other half.
    const QString wide = QString::fromUtf8("\xF0\x9F\x93\xB7"); // a camera
    // The pairs start at index 1 without the shift and at index 2 with it, so a cut at a fixed
    // index from the start would split a pair in one of the two runs.
    for (int shift = 0; shift < 2; ++shift) {
        QString path = "/" + QString(shift, 'x');
        while (path.size() < 400)
            path += wide;
        const QString cut = PathForDisplay(path);
        for (qsizetype i = 0; i < cut.size(); ++i) {
            // The bounds are tested first, so a half at either end of the text fails the check
            // instead of reading past it.
            if (cut.at(i).isHighSurrogate())
                EXPECT_TRUE(i + 1 < cut.size() && cut.at(i + 1).isLowSurrogate()) << i;
            if (cut.at(i).isLowSurrogate())
                EXPECT_TRUE(i > 0 && cut.at(i - 1).isHighSurrogate()) << i;
        }
    }
}

// The French alert says the same, as French writes it.
TEST(FolderOpening, SpeaksFrench) {
    Localization::SetLanguage("fr");
    const QString text = WhyFolderCannotOpen("/no/such/folder");
    // The language outlives the test, so English is put back as soon as the text is fetched,
    // before the comparison.
    Localization::SetLanguage("en");
    EXPECT_EQ(text, QString::fromUtf8("« /no/such/folder » n'a pas été ouvert : il n'existe pas."));
}
