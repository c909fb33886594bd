// Every window built from a form table, written out control by control and
// compared with the dump kept in tests/ui_forms/dumps: a change to a table's
// shape that means to change nothing is shown to change nothing. After an
// intended change, VIGNORA_WRITE_FORM_DUMPS=1 writes the new dumps into the
// source tree, to be looked at and committed with the change.
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"
#include "tests/ui_forms/FormWindows.h"

#include <QFile>
#include <QRegularExpression>

namespace {

using FormWindows::Case;

class FormDump : public FormWindows::Fixture {};

QString DumpPath(const Case &c) {
    return TestSupport::SourceDir() +
           QStringLiteral("/tests/ui_forms/dumps/%1.txt").arg(QString::fromLatin1(c.name));
}

// Line by line, so that a failure names the controls that changed.
void ExpectSameLines(const QStringList &built, const QStringList &kept) {
    const qsizetype n = std::max(built.size(), kept.size());
    int shown = 0;
    for (qsizetype i = 0; i < n && shown < 20; ++i) {
        const QString b = i < built.size() ? built[i] : QStringLiteral("(none)");
        const QString k = i < kept.size() ? kept[i] : QStringLiteral("(none)");
        if (b != k) {
            ++shown;
            ADD_FAILURE() << "line " << i + 1 << "\n  built: " << b.toStdString()
                          << "\n  kept:  " << k.toStdString();
        }
    }
}

TEST_P(FormDump, TheBuiltWindowIsTheKeptOne) {
    const Case &c = GetParam();
    QStringList dump;
    for (const char *language : {"en", "fr"}) {
        dump << QStringLiteral("== %1").arg(QString::fromLatin1(language));
        dump << Build(c, QString::fromLatin1(language)).dump;
    }
    const QString path = DumpPath(c);
    if (qEnvironmentVariableIsSet("VIGNORA_WRITE_FORM_DUMPS")) {
        TestSupport::WriteFile(path, (dump.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        return;
    }
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString() << " is missing";
    QString kept = QString::fromUtf8(TestSupport::ReadFile(path));
    if (kept.endsWith(QLatin1Char('\n')))
        kept.chop(1);
    ExpectSameLines(dump, kept.split(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Windows, FormDump, ::testing::ValuesIn(FormWindows::All()),
                         TestSupport::NameOfCase());

// The names the first column of the windows table of docs/names.md gives,
// each in code marks.
QStringList WindowsOfTheNamesPage() {
    const QString page =
        QString::fromUtf8(TestSupport::ReadFile(TestSupport::SourceDir() + "/docs/names.md"));
    const qsizetype start = page.indexOf(QStringLiteral("\n## Windows\n"));
    const qsizetype end = page.indexOf(QStringLiteral("\n## "), start + 1);
    static const QRegularExpression marked(QStringLiteral("`([^`]+)`"));
    QStringList names;
    for (const QString &line : page.mid(start, end - start).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1Char('|')))
            continue;
        auto matches = marked.globalMatch(line.section(QLatin1Char('|'), 1, 1));
        while (matches.hasNext())
            names << matches.next().captured(1);
    }
    return names;
}

TEST(FormWindowNames, TheNamesPageListsEveryWindow) {
    const QStringList listed = WindowsOfTheNamesPage();
    for (const Case &c : FormWindows::All())
        EXPECT_TRUE(listed.contains(QString::fromLatin1(c.windowName)))
            << "docs/names.md does not list the window " << c.windowName;
}

} // namespace
