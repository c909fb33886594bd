// The words of every window built from a form, as it opens: in French none
// is left in English (but for the few words both languages share), and in
// neither language does one name a part of the system the program was first
// made for (the Finder, QuickTime as a program...).
#include "framework/ui/Window.h"
#include "tests/support/FormDump.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextChecks.h"
#include "tests/ui_forms/FormWindows.h"

#include <QRegularExpression>
#include <map>

namespace {

using FormWindows::Case;

class WindowWords : public FormWindows::Fixture {
  protected:
    // Each text of the opened window by where it shows: "PushCancel text",
    // "PopupMenuDuration row 3", "window title".
    std::map<QString, QString> Texts(const Case &c, const QString &language) {
        std::map<QString, QString> texts;
        Ref<Window> w = Open(c, language);
        EXPECT_TRUE(w) << c.name;
        if (!w)
            return texts;
        static const QRegularExpression field(QStringLiteral(
            R"re((text|title|help|spoken)="((?:[^"\\]|\\.)*)"|rows=\[([^\]]*)\])re"));
        static const QRegularExpression row(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
        for (const QString &line : TestSupport::FormDump(*w)) {
            const QString where = line.section(QLatin1Char(' '), 0, 0);
            // What a field or a list holds is the user's (a value, a file
            // name), not the window's words.
            const QString kind = line.section(QLatin1Char(' '), 1, 1);
            if (kind.contains(QStringLiteral("Edit"), Qt::CaseInsensitive) ||
                kind.contains(QStringLiteral("ListBox")) ||
                kind.contains(QStringLiteral("FilesBox")))
                continue;
            auto fields = field.globalMatch(line);
            while (fields.hasNext()) {
                const QRegularExpressionMatch f = fields.next();
                if (!f.captured(1).isEmpty()) {
                    texts[where + QLatin1Char(' ') + f.captured(1)] = f.captured(2);
                    continue;
                }
                auto rows = row.globalMatch(f.captured(3));
                for (int i = 0; rows.hasNext(); ++i)
                    texts[where + QStringLiteral(" row %1").arg(i)] = rows.next().captured(1);
            }
        }
        w->Close(true);
        return texts;
    }
};

bool HasWords(const QString &text) {
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]{2,}"));
    return letters.match(text).hasMatch();
}

TEST_P(WindowWords, AreFrenchInFrenchAndNameNothingOfAnotherSystem) {
    const Case &c = GetParam();
    const std::map<QString, QString> en = Texts(c, QStringLiteral("en"));
    const std::map<QString, QString> fr = Texts(c, QStringLiteral("fr"));
    for (const auto &[where, french] : fr) {
        const auto english = en.find(where);
        if (english != en.end() && english->second == french && HasWords(french)) {
            EXPECT_TRUE(TestSupport::SameInBothLanguages(french))
                << c.name << " " << where.toStdString() << " is English in French: \""
                << french.toStdString() << "\"";
        }
    }
    for (const auto *texts : {&en, &fr})
        for (const auto &[where, text] : *texts)
            EXPECT_EQ(TestSupport::PlatformWordsIn(text).join(", ").toStdString(), "")
                << c.name << " " << where.toStdString() << ": \"" << text.toStdString() << "\"";
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowWords, ::testing::ValuesIn(FormWindows::All()),
                         TestSupport::NameOfCase());

} // namespace
