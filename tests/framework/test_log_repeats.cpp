// The log without repeats: a line is written at once the first time, and
// its count follows once it has stopped coming.
#include "framework/core/LogRepeats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

class LogRepeatsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LogRepeats::SetSink([this](const QString &line) { written << line; });
    }
    void TearDown() override { LogRepeats::SetSink(nullptr); }
    QStringList written;
};

struct Case {
    const char *name;
    QStringList in;
    QStringList out; // once the counts are written
};

TEST_F(LogRepeatsTest, ALineIsWrittenOnceWithItsCount) {
    const QString x = QString::fromUtf8("\u00d7");
    const Case cases[] = {
        {"lines that come once stay as they are", {"a", "b", "c"}, {"a", "b", "c"}},
        {"a pair", {"a", "a"}, {"a", "a (" + x + " 2)"}},
        {"a long run", QStringList(634, "missing"), {"missing", "missing (" + x + " 634)"}},
        {"repeats with other lines between",
         {"missing", "raise", "missing", "hints", "raise", "missing"},
         {"missing", "raise", "hints", "missing (" + x + " 3)", "raise (" + x + " 2)"}},
        {"empty lines count too", {"", "", ""}, {"", " (" + x + " 3)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        written.clear();
        for (const QString &line : c.in)
            LogRepeats::Take(line);
        LogRepeats::Flush();
        EXPECT_EQ(written, c.out);
    }
}

// The first line is there at once, for whoever waits for it; the count
// comes once the line has stopped coming for a moment, by itself, and again
// each time it has come again.
TEST_F(LogRepeatsTest, TheFirstLineAtOnceAndTheCountWhenTheRunIsQuiet) {
    for (int i = 0; i < 5; ++i)
        LogRepeats::Take("again");
    EXPECT_EQ(written, QStringList{"again"});
    QElapsedTimer clock;
    clock.start();
    while (written.size() < 2 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(written, QStringList({"again", QString::fromUtf8("again (\u00d7 5)")}));
    // Once counted, the line is still known: coming again, however much
    // later, it is counted on, not written anew.
    LogRepeats::Take("again");
    EXPECT_EQ(written.size(), 2);
    LogRepeats::Flush();
    EXPECT_EQ(written, QStringList({"again", QString::fromUtf8("again (\u00d7 5)"),
                                    QString::fromUtf8("again (\u00d7 6)")}));
}

// Qt's messages go through it once installed.
TEST_F(LogRepeatsTest, QtMessagesAreTaken) {
    LogRepeats::Install();
    for (int i = 0; i < 3; ++i)
        qInfo().noquote() << "Vignora: the same";
    LogRepeats::Flush();
    ASSERT_EQ(written.size(), 2) << written.join('\n').toStdString();
    EXPECT_TRUE(written[0].endsWith("Vignora: the same")) << written[0].toStdString();
    EXPECT_TRUE(written[1].endsWith(QString::fromUtf8("Vignora: the same (\u00d7 3)")))
        << written[1].toStdString();
    qInstallMessageHandler(nullptr);
}

} // namespace
