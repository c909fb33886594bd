#include "app/VignoraApp.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "framework/core/Ref.h"
#include "framework/threads/Thread.h"
#include "tests/support/GuiHarness.h"

#include <gtest/gtest.h>

TEST(ShellAlert, HeadingCarriesSixLetterPlaceCodes) {
    const QString error = ZuvuroErreurs::ErreurType();
    ASSERT_FALSE(error.isEmpty());
    struct Case {
        const char *code;
        QString heading;
    };
    const Case cases[] = {
        {"MAKPAG", error + QStringLiteral(" (MAKPAG)")},
        {"VNPAPP", error + QStringLiteral(" (VNPAPP)")},
        {"ab cd!", error + QStringLiteral(" (ab cd!)")}, // six characters, whatever they are
        {"", QString()},                                 // no code, no heading
        {"MAKPA", QStringLiteral("MAKPA")},
        {"MAKPAGE", QStringLiteral("MAKPAGE")},
        {"Oops, this is a heading", QStringLiteral("Oops, this is a heading")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ZuvuroErreurs::AlertHeading(QString::fromUtf8(c.code)), c.heading);
    }
    // The reveal failure passes the heading text itself as the code.
    EXPECT_EQ(ZuvuroErreurs::AlertHeading(error),
              error.length() == 6 ? error + " (" + error + ")" : error);
}

TEST(ShellAlert, ShowsHeadingAndExplanationWithOneOkButton) {
    auto answer = TestSupport::AnswerNextDialog(QStringLiteral("Ok"));
    ZuvuroErreurs::Message(AlertLevel::Stop, QStringLiteral("The folder <b>x</b> is gone"),
                           QStringLiteral("READOR"));
    ASSERT_TRUE(answer->Answered);
    EXPECT_FALSE(answer->Sheet);
    EXPECT_TRUE(answer->Texts.contains(ZuvuroErreurs::ErreurType() + " (READOR)"))
        << answer->Texts.join("|").toStdString();
    EXPECT_TRUE(answer->Texts.contains(QStringLiteral("The folder <b>x</b> is gone")));
    // Not in front (nothing is active on the offscreen platform): the one
    // attention request of the run has been made.
    EXPECT_TRUE(ZuvuroErreurs::AttentionRequested());
}

namespace {
class AlertingWorker : public Thread {
  public:
    bool Returned = false;

  protected:
    void Event_Run() override {
        ZuvuroErreurs::Message(AlertLevel::Stop, QStringLiteral("from a worker"),
                               QStringLiteral("WRKERR"));
        Returned = true;
    }
};
} // namespace

TEST(ShellAlert, WorkerWaitsForItsAlert) {
    auto answer = TestSupport::AnswerNextDialog(QStringLiteral("Ok"));
    auto worker = MakeRef<AlertingWorker>();
    worker->Run();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return worker->HasEnded(); }, 8000));
    EXPECT_TRUE(answer->Answered);
    EXPECT_TRUE(worker->Returned);
    EXPECT_TRUE(answer->Texts.contains(QStringLiteral("from a worker")));
}

TEST(ShellNotice, PostsUnderTheGivenNameAndKeepsTheFifteenNames) {
    const QStringList &names = NotificationNames();
    ASSERT_EQ(names.size(), 15);
    EXPECT_EQ(names.first(), QStringLiteral("Folder read"));
    EXPECT_EQ(names.at(7), QStringLiteral("All images resized"));
    EXPECT_EQ(names.last(), QStringLiteral("Make all completed"));

    QStringList seen;
    ZuvuroErreurs::SetNotificationSink(
        [&](const QString &name, const QString &title, const QString &description) {
            seen << name + "|" + title + "|" + description;
        });
    ZuvuroErreurs::StartNotify(QStringLiteral("Thumbs created"), QStringLiteral("Done"),
                               QStringLiteral("12 thumbnails"));
    ZuvuroErreurs::SetNotificationSink(nullptr);
    EXPECT_EQ(seen, QStringList{QStringLiteral("Thumbs created|Done|12 thumbnails")});
}
