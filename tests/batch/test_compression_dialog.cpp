// The movie's compression dialog, built from its table.
#include "FormCheck.h"
#include "GuiHarness.h"
#include "batch/CompressionDialog.h"
#include "framework/ui/PopupMenu.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

PopupMenu *Quality(QWidget *dialog) {
    return Window::FromWidget(dialog)->Get<PopupMenu>("PopupQuality");
}

// Runs act on the compression dialog once it shows modally.
void WhenTheDialogShows(std::function<void(QWidget *dialog)> act) {
    // Must be armed before the dialog opens, because the modal call blocks the test until act has
    // closed the dialog from inside its event loop.
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        QWidget *w = QApplication::activeModalWidget();
        // Another modal widget, or none yet, leaves the timer running for a new look 10 ms later.
        if (!w || w->objectName() != QLatin1String("MovieCompression"))
            return;
        // Stopped before act, so that an event loop run by act cannot fire it twice; deleteLater
        // keeps the timer and this lambda alive until act returns.
        timer->stop();
        timer->deleteLater();
        act(w);
    });
    timer->start();
}

} // namespace

TEST(CompressionDialog, BuiltFromItsTable) {
    auto dialog = MakeRef<CompressionDialog>();
    dialog->Create();
    EXPECT_TRUE(
        TestSupport::CheckBuiltForm(*dialog, CompressionDialog::Table(), "MovieCompression"));
    EXPECT_EQ(dialog->DefaultButton(), dialog->OKButton);
    // The dialog's own CancelButton field hides the Window method of that name, so the call has to
    // go through the base class.
    EXPECT_EQ(static_cast<Window &>(*dialog).CancelButton(), dialog->CancelButton);
    EXPECT_EQ(dialog->PopupQuality->ListIndex(), 2) << "High at first";
    dialog->Close();
}

TEST(CompressionDialog, TheChoiceIsOfferedAgainAndCancelKeepsIt) {
    WhenTheDialogShows([](QWidget *dialog) {
        Quality(dialog)->SetListIndex(3); // Best
        dialog->findChild<QPushButton *>("OKButton")->click();
    });
    BatchTools::CompressionSettings settings;
    ASSERT_TRUE(BatchTools::SelectCompressionSettings(settings));
    EXPECT_EQ(settings.Quality, 100);

    int shownRow = -1;
    WhenTheDialogShows([&](QWidget *dialog) {
        shownRow = dialog->findChild<QComboBox *>("PopupQuality")->currentIndex();
        Quality(dialog)->SetListIndex(0);
        dialog->findChild<QPushButton *>("CancelButton")->click();
    });
    // A fresh settings object, so the row 3 shown below comes from the choice accepted before, not
    // from the caller.
    BatchTools::CompressionSettings again;
    EXPECT_FALSE(BatchTools::SelectCompressionSettings(again));
    EXPECT_EQ(shownRow, 3);

    // The third showing tells a kept choice from a cancelled one: row 3 was accepted, then row 0
    // was set and cancelled, so 0 here would mean that Cancel had stored it.
    WhenTheDialogShows([&](QWidget *dialog) {
        shownRow = dialog->findChild<QComboBox *>("PopupQuality")->currentIndex();
        dialog->findChild<QPushButton *>("CancelButton")->click();
    });
    EXPECT_FALSE(BatchTools::SelectCompressionSettings(again));
    EXPECT_EQ(shownRow, 3) << "a cancelled choice is not kept";
}
