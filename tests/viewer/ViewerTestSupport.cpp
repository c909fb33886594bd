/*
 * Generates an image list on disk and runs the viewer on it under the test's control. SetUp
 * empties the global list and resets the test host. MakeList then fills paths and the list side by
 * side, and InViewer shows one item through ModalSteps and hands the steps a viewer whose two
 * timers are off. From there the steps move the slideshow with Tick and send keys with Type.
 */
#include "ViewerTestSupport.h"

#include "GuiHarness.h"
#include "ModalSteps.h"
#include "TestHost.h"
#include "TestSupport.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Timer.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/InputState.h"
#include "ui/viewer/DialogFullPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMainWindow>
#include <QPainter>
#include <QTest>

namespace ViewerTest {

QImage DrawPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, QColor(135, 206, 235));
    g.setColorAt(1, QColor(210, 180, 140));
    p.fillRect(image.rect(), g);
    // The halves are whole numbers: a 101 x 51 picture gets a red block of 50 x 25. The gradient
    // has no red of its own, so the corner that holds the block tells how the picture was turned.
    p.fillRect(0, 0, width / 2, height / 2, Qt::red);
    return image;
}

void Fixture::SetUp() {
    ASSERT_TRUE(dir.isValid());
    ZuvuroFichiers::PrefsParDefaut();
    ZuvuroFichiers::MyImageFiles.Clear();
    ZuvuroFichiers::n = -1;
    TestSupport::TheTestHost().Reset();
    Keyboard::OverrideModifiers(Qt::KeyboardModifiers());
}

void Fixture::TearDown() {
    Keyboard::OverrideModifiers(std::nullopt);
    ZuvuroFichiers::MyImageFiles.Clear();
    ZuvuroFichiers::n = -1;
}

QString Fixture::Path(int index) const {
    // at() throws for an index outside the list, a negative one included, since size_t turns that
    // into a huge number.
    return paths.at(size_t(index));
}

void Fixture::MakeList(const std::vector<Entry> &entries) {
    for (const Entry &e : entries) {
        // Numbering goes on from the paths already there, so a second call adds files instead of
        // overwriting the first ones.
        const int i = int(paths.size());
        QString path;
        switch (e.kind) {
        case Entry::Picture:
            path = dir.filePath(QStringLiteral("item%1.png").arg(i));
            ASSERT_TRUE(DrawPicture(e.width, e.height).save(path));
            break;
        case Entry::Movie:
            path = dir.filePath(QStringLiteral("item%1.mov").arg(i));
            // Half a second at 10 frames a second makes five frames. If ffmpeg fails, MakeList
            // ends here with the earlier items already in the list.
            ASSERT_EQ(TestSupport::Run(QStringLiteral("ffmpeg"),
                                       {QStringLiteral("-loglevel"), QStringLiteral("error"),
                                        QStringLiteral("-f"), QStringLiteral("lavfi"),
                                        QStringLiteral("-i"),
                                        QStringLiteral("testsrc=duration=0.5:size=%1x%2:rate=10")
                                            .arg(e.width)
                                            .arg(e.height),
                                        QStringLiteral("-c:v"), QStringLiteral("mjpeg"), path}),
                      0);
            break;
        case Entry::Broken:
        case Entry::BrokenMovie:
            path = dir.filePath(
                QStringLiteral("item%1.%2").arg(i).arg(e.kind == Entry::Broken ? "jpg" : "mov"));
            TestSupport::WriteFile(path, "neither a picture nor a movie");
            break;
        }
        paths.push_back(path);
        auto item = MakeRef<MyImageItemType>();
        item->Chemin = TestSupport::Item(path);
        item->Checked = true;
        ZuvuroFichiers::MyImageFiles.Append(item);
    }
}

bool Fixture::InViewer(int index, const std::function<void(DialogFullPreviewWindow &)> &steps,
                       bool automatic) {
    Ref<DialogFullPreviewWindow> viewer = DialogFullPreview();
    // The reference above lasts for the whole call, and ModalSteps calls none of these functions
    // once show has returned, so they can use the bare pointer.
    DialogFullPreviewWindow *v = viewer.raw();
    return ModalSteps::Run(
        TestSupport::TheTestHost().MainWindow()->NativeWindow(),
        [v]() -> Ref<Window> {
            // Up once it has its screen's size and has been activated (which
            // loads the item); the steps give the ticks.
            if (!v->IsModal() || v->CvLabel->Width() <= 615 || !v->NativeWindow()->isActiveWindow())
                return {};
            v->TimerMouse->SetMode(::Timer::ModeOff);
            v->TimerDiaporamaAuto->SetMode(::Timer::ModeOff);
            return Window::FrontWindow();
        },
        [&](Window &) { steps(*v); },
        [&] {
            if (automatic)
                viewer->showAutomaticDiaporama(index);
            else
                viewer->ShowPreview(index);
        });
}

void Type(DialogFullPreviewWindow &viewer, int qtKey, const QString &text,
          Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    QApplication::sendEvent(viewer.NativeWindow(), &press);
}

void Type(DialogFullPreviewWindow &viewer, const QString &characters) {
    // Qt's key codes for letters and digits are those of the upper-case character: 'a' goes out as
    // key 0x41 (Key_A) with the text "a".
    for (QChar c : characters)
        Type(viewer, c.toUpper().unicode(), QString(c));
}

void Tick(DialogFullPreviewWindow &viewer, int times) {
    // The action is called directly, which works although InViewer has switched the timer off.
    for (int i = 0; i < times; ++i)
        viewer.TimerDiaporamaAuto->Action();
}

QRect CanvasPlace(const DialogFullPreviewWindow &viewer) {
    const Canvas *c = viewer.CVPreview;
    return QRect(c->Left(), c->Top(), c->Width(), c->Height());
}

} // namespace ViewerTest
