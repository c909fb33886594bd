#include "app/VignoraApp.h"
#include "core/host/Questions.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "framework/core/Ref.h"
#include "framework/threads/Thread.h"
#include "framework/ui/MessageDialog.h"
#include "tests/support/GuiHarness.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

TEST(ShellAlert, HeadingCarriesSixLetterPlaceCodesAndTheLevel) {
    const QString error = ZuvuroErreurs::ErreurType();
    const QString note = ZuvuroErreurs::NoteType();
    ASSERT_FALSE(error.isEmpty());
    ASSERT_FALSE(note.isEmpty());
    ASSERT_NE(error, note);
    struct Case {
        const char *code;
        AlertLevel level;
        QString heading;
    };
    const Case cases[] = {
        {"MAKPAG", AlertLevel::Stop, error + QStringLiteral(" (MAKPAG)")},
        {"VNPAPP", AlertLevel::Stop, error + QStringLiteral(" (VNPAPP)")},
        // A note is headed as a note.
        {"READOR", AlertLevel::Note, note + QStringLiteral(" (READOR)")},
        {"ab cd!", AlertLevel::Stop, error + QStringLiteral(" (ab cd!)")}, // whatever six they are
        {"", AlertLevel::Stop, QString()},                                 // no code, no heading
        {"", AlertLevel::Note, QString()},
        {"MAKPA", AlertLevel::Stop, QStringLiteral("MAKPA")},
        {"MAKPAGE", AlertLevel::Note, QStringLiteral("MAKPAGE")},
        {"Oops, this is a heading", AlertLevel::Stop, QStringLiteral("Oops, this is a heading")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ZuvuroErreurs::AlertHeading(QString::fromUtf8(c.code), c.level), c.heading);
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
QList<QDialog *> ShownAlerts() {
    QList<QDialog *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QDialog *>(w);
            d && d->isVisible() && d->objectName() == QLatin1String("MessageDialog"))
            shown << d;
    return shown;
}
} // namespace

// Alerts raised from the event loop while one is shown (a script's calls on
// missing folders, one after another) wait their turn: the main context
// waits for the first alone, the others return at once, and one alert
// window is shown. With nobody there to answer (a script's command), not
// even the first holds the main context.
TEST(ShellAlert, AlertsRaisedWhileOneIsShownWaitTheirTurnWithoutNesting) {
    for (const bool script : {false, true}) {
        SCOPED_TRACE(script ? "a script's command" : "the user's");
        const int base = QThread::currentThread()->loopLevel();
        const int calls = 300;
        int ran = 0, deepest = 0, returned = 0;
        int shownWhenAllRan = -1;
        QString explanation;
        std::optional<ZuvuroInterface::NobodyToAsk> unattended;
        if (script)
            unattended.emplace();
        for (int i = 0; i < calls; ++i)
            QTimer::singleShot(0, [&, i] {
                deepest = std::max(deepest, QThread::currentThread()->loopLevel() - base);
                ++ran;
                // Half of them the same alert, half each its own.
                ZuvuroErreurs::Message(AlertLevel::Stop,
                                       i % 2 ? QStringLiteral("gone")
                                             : QStringLiteral("gone %1").arg(i),
                                       QStringLiteral("APOPDO"));
                ++returned;
            });
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (ran < calls || ShownAlerts().isEmpty() || shownWhenAllRan >= 0)
                return;
            shownWhenAllRan = int(ShownAlerts().size());
            if (auto *l = ShownAlerts().first()->findChild<QLabel *>(QStringLiteral("Explanation")))
                explanation = l->text();
            MessageDialog::EndAll();
        });
        watch.start();
        ASSERT_TRUE(TestSupport::WaitUntil(
            [&] { return returned == calls && shownWhenAllRan >= 0 && !MessageDialog::Busy(); },
            20000));
        EXPECT_EQ(shownWhenAllRan, 1);
        EXPECT_EQ(explanation, QStringLiteral("gone 0"));
        EXPECT_LE(deepest, script ? 0 : 1) << "an alert waited inside the wait for another";
    }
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

// A command's alert comes up while the user's keys are meant for the
// window: a Return typed at once does not answer it unread, one typed once
// it has been up for the reading time does; the run goes on then.
TEST(ShellAlert, AWorkersAlertWaitsToBeRead) {
    const auto pressReturn = [](QWidget *focus) {
        for (QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(focus, &key);
        }
    };
    auto worker = MakeRef<AlertingWorker>();
    worker->Run();
    ASSERT_TRUE(TestSupport::WaitUntil([] { return !ShownAlerts().isEmpty(); }, 8000));
    QElapsedTimer up;
    up.start();
    QDialog *alert = ShownAlerts().first();
    pressReturn(alert->focusWidget());
    TestSupport::ProcessEvents();
    EXPECT_FALSE(worker->Returned) << "a Return typed before it could be read answered it";
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return up.elapsed() > MessageDialog::ReadingTimeMs; },
                                       10 * MessageDialog::ReadingTimeMs));
    pressReturn(alert->focusWidget());
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return worker->HasEnded(); }, 8000));
    EXPECT_TRUE(worker->Returned);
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
