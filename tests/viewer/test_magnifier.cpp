#include "GuiHarness.h"
#include "SheetTestSupport.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/graphics/Picture.h"
#include "framework/threads/Screen.h"
#include "framework/ui/Canvas.h"
#include "ui/viewer/ZoomWindow.h"

#include <QMainWindow>
#include <QPainter>

using namespace SheetTest;

namespace {

class MagnifierTest : public Fixture {
  protected:
    void TearDown() override {
        Magnifier::Close();
        Fixture::TearDown();
    }
};

// Colours within the smoothing of a scaled drawing.
bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
           std::abs(qBlue(a) - qBlue(b)) <= 2;
}

TEST(Magnifier, TheSourceRectangleIsCentredOnThePointAndNeverEmpty) {
    struct Case {
        QPoint at;
        int factor;
        QSize canvas;
        QRect source;
    } cases[] = {
        {{300, 120}, 2, {200, 200}, {250, 70, 100, 100}},
        {{300, 120}, 3, {200, 200}, {266, 86, 66, 66}},
        {{10, 120}, 2, {200, 200}, {-40, 70, 100, 100}}, // reaches beyond the left edge
        {{300, 120}, 1, {200, 200}, {200, 20, 200, 200}},
        {{300, 120}, 2, {300, 240}, {225, 60, 150, 120}}, // a larger window shows more
        {{300, 120}, 500, {200, 200}, {298, 118, 3, 3}},  // held at 64
        {{300, 120}, 0, {200, 200}, {200, 20, 200, 200}}, // never below 1
        {{300, 120}, -4, {200, 200}, {200, 20, 200, 200}},
        {{5, 5}, 64, {40, 30}, {4, 4, 1, 1}}, // at least one pixel
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZoomWindowWindow::SourceRect(c.at.x(), c.at.y(), c.factor, c.canvas.width(),
                                               c.canvas.height()),
                  c.source)
            << c.factor << " at " << c.at.x() << "," << c.at.y();
}

TEST_F(MagnifierTest, ShowsThePointEnlargedWithTheFactorInItsTitle) {
    Show(Coded(600, 400));
    Magnifier::Open();
    Ref<ZoomWindowWindow> w = ZoomWindow();
    ASSERT_TRUE(ZuvuroInterface::ZoomWindowVisible);
    EXPECT_EQ(w->Frame(), Window::FloatingWindow);
    EXPECT_EQ(ZuvuroStrings::ZoomInTheZoomWindow, 2);
    EXPECT_EQ(w->Title(), "zoom x2");
    Magnifier::ShowPoint(300, 120);
    QImage shown = w->ZoomCanvas->Render();
    // Each source pixel covers 2 x 2 canvas pixels, the point at the centre.
    const QImage coded = Coded(600, 400);
    EXPECT_TRUE(Near(shown.pixel(0, 0), coded.pixel(250, 70)));
    EXPECT_TRUE(Near(shown.pixel(101, 101), coded.pixel(300, 120)));
    EXPECT_TRUE(Near(shown.pixel(199, 199), coded.pixel(349, 169)));
    // Beyond the picture's edge the canvas keeps its cleared background.
    Magnifier::ShowPoint(10, 120);
    shown = w->ZoomCanvas->Render();
    EXPECT_EQ(shown.pixel(40, 100), shown.pixel(79, 100)) << "cleared";
    EXPECT_TRUE(Near(shown.pixel(81, 100), coded.pixel(0, 120)));
    EXPECT_NE(shown.pixel(79, 100), shown.pixel(81, 100)) << "the picture begins at 80";
    // The factor doubles and halves within its bounds; the title follows.
    const int up[] = {4, 8, 16, 32, 64, 64};
    for (int expected : up) {
        Magnifier::ZoomIn();
        EXPECT_EQ(ZuvuroStrings::ZoomInTheZoomWindow, expected);
    }
    TestSupport::WaitUntil([&] { return w->Title() == "zoom x64"; });
    EXPECT_EQ(w->Title(), "zoom x64");
    for (int i = 0; i < 8; ++i)
        Magnifier::ZoomOut();
    EXPECT_EQ(ZuvuroStrings::ZoomInTheZoomWindow, 1);
    TestSupport::WaitUntil([&] { return w->Title() == "zoom x1"; });
    EXPECT_EQ(w->Title(), "zoom x1");
    // A picture worth looking at, for the screenshot.
    QImage drawn(400, 300, QImage::Format_RGB32);
    drawn.fill(QColor(250, 245, 230));
    {
        QPainter p(&drawn);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(40, 90, 160), 3));
        p.setBrush(QColor(240, 180, 60));
        p.drawEllipse(QPoint(200, 150), 60, 40);
        p.setPen(Qt::black);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 20));
        p.drawText(QRect(0, 130, 400, 40), Qt::AlignCenter, QStringLiteral("Vignora"));
    }
    ZuvuroStrings::PicPreview = MakeRef<Picture>(drawn);
    Magnifier::ZoomIn();
    Magnifier::ShowPoint(200, 150);
    TestSupport::ProcessEvents(20);
    TestSupport::SaveScreenshot(*w, QStringLiteral("ZoomWindow"));
    // Not fed once the flag is off.
    ZuvuroInterface::ZoomWindowVisible = false;
    Magnifier::ShowPoint(100, 100);
    EXPECT_EQ(w->XatThatMoment, 200);
}

TEST_F(MagnifierTest, KeepsItsPlaceInThePreferencesAndTellsTheBrowserWindowItClosed) {
    Show(Coded(100, 100));
    const ScreenInfo screen = Screen(0);
    ZuvuroInterface::ZoomWindowTop = 0;
    ZuvuroInterface::ZoomWindowLeft = -5;
    Magnifier::Open();
    Ref<ZoomWindowWindow> w = ZoomWindow();
    EXPECT_EQ(w->Top(), screen.AvailableTop + 150);
    EXPECT_EQ(w->Left(), screen.AvailableLeft + screen.AvailableWidth - 400);
    w->SetLeft(120);
    w->SetTop(90);
    // Closed by its close box.
    w->NativeWindow()->close();
    EXPECT_TRUE(w->IsClosed());
    EXPECT_FALSE(ZuvuroInterface::ZoomWindowVisible);
    EXPECT_EQ(preview.Calls, QStringList{"arrow"});
    EXPECT_EQ(ZuvuroInterface::ZoomWindowTop, 90);
    EXPECT_EQ(ZuvuroInterface::ZoomWindowLeft, 120);
    // A new one opens where the last one was; a stored top of 0 with a left
    // is taken as it stands.
    Magnifier::Open();
    EXPECT_EQ(ZoomWindow()->Left(), 120);
    EXPECT_EQ(ZoomWindow()->Top(), 90);
    EXPECT_EQ(ZuvuroStrings::ZoomInTheZoomWindow, 2) << "every opening starts at 2";
    Magnifier::Close();
    ZuvuroInterface::ZoomWindowTop = 0;
    ZuvuroInterface::ZoomWindowLeft = 300;
    Magnifier::Open();
    EXPECT_EQ(ZoomWindow()->Left(), 300);
    // Taken as it stands, not as "no place stored", and then moved down just
    // as far as keeps its frame (title bar) on the screen.
    const QMainWindow *native = ZoomWindow()->NativeWindow();
    EXPECT_EQ(native->frameGeometry().top(), screen.AvailableTop);
    EXPECT_EQ(ZoomWindow()->Top(), screen.AvailableTop + native->geometry().top() -
                                       native->frameGeometry().top() +
                                       ZoomWindow()->ContentWidget()->y());
}

TEST_F(MagnifierTest, PaintsNothingWithoutAPicture) {
    ZuvuroStrings::PicPreview = nullptr;
    Magnifier::Open();
    Magnifier::ShowPoint(50, 50);
    const QImage shown = ZoomWindow()->ZoomCanvas->Render();
    EXPECT_EQ(shown.pixel(0, 0), shown.pixel(199, 199));
    EXPECT_EQ(shown.pixel(0, 0), shown.pixel(100, 100));
}

} // namespace
