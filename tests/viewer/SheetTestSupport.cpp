/*
 * Sets up what the picture edit sheets work on and notes what they ask for. SetUp installs the
 * recording preview and the alert sink and opens a plain browser window. Show then puts a picture
 * both in PicPreview and in the image list, which has to come before a sheet is opened on it.
 * InSheet runs the sheet's blocking call through ModalSteps. The sink, the installed preview and
 * the picture settings are global, so TearDown clears them for the next test.
 */
#include "SheetTestSupport.h"

#include "GuiHarness.h"
#include "ModalSteps.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/ui/EditField.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Window.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

namespace SheetTest {

namespace {

class StandIn : public Window {
  protected:
    void Layout() override {
        SetName(QStringLiteral("DialogPrev"));
        SetTitle(QStringLiteral("Vignora"));
        SetSize(640, 480);
    }
};

} // namespace

QImage Coded(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
    return image;
}

// Undoes Coded: source pixel (600, 300) holds red 88, green 44 and blue 2 * 16 + 1 = 33, which
// gives back 2 * 256 + 88 and 1 * 256 + 44. Each coordinate has four bits of the blue, so places
// are unique up to 4095.
QPoint Origin(const Picture &cut, int x, int y) {
    const Color c = cut.Pixel(x, y);
    return QPoint(c.Blue / 16 * 256 + c.Red, c.Blue % 16 * 256 + c.Green);
}

void RecordingPreview::ResizeThenRefreshPicture() {
    Calls << QStringLiteral("refresh");
}

bool RecordingPreview::SavePreviewImage() {
    Calls << QStringLiteral("save");
    if (FailSaving)
        return false;
    const Ref<FolderItem> file = ZuvuroFichiers::MyImageFiles(ZuvuroStrings::LastIndex)->Chemin;
    return SavePictureAsJPEG(*ZuvuroStrings::PicPreview, file, ZuvuroFichiers::ImageQualitySave);
}

void RecordingPreview::MakeDirty(bool dirty) {
    Calls << (dirty ? QStringLiteral("dirty") : QStringLiteral("clean"));
    ZuvuroStrings::Dirty = dirty;
}

void RecordingPreview::ResetPreviewCursor() {
    Calls << QStringLiteral("arrow");
}

void RecordingPreview::SelectPicture(int index) {
    Calls << QStringLiteral("select %1").arg(index);
}

void Fixture::SetUp() {
    ASSERT_TRUE(dir.isValid());
    ZuvuroFichiers::PrefsParDefaut();
    ZuvuroStrings::Dirty = false;
    InstallPreviewEditing(&preview);
    ZuvuroErreurs::SetAlertSink([this](const QString &heading, const QString &explanation) {
        alerts.push_back({heading, explanation});
    });
    browser = MakeRef<StandIn>();
    browser->Create();
}

void Fixture::TearDown() {
    ZuvuroErreurs::SetAlertSink(nullptr);
    InstallPreviewEditing(nullptr);
    // There is no window when SetUp stopped at its first assertion, and TearDown still runs then.
    if (browser)
        browser->Close();
    ZuvuroStrings::PicPreview = nullptr;
    ZuvuroStrings::PicStock = nullptr;
    ZuvuroFichiers::MyImageFiles.Clear();
    ZuvuroFichiers::n = -1;
}

void Fixture::Show(const QImage &image) {
    file_ = dir.filePath(QStringLiteral("shown.jpg"));
    ASSERT_TRUE(image.save(file_, "JPEG", 95));
    ZuvuroFichiers::MyImageFiles.Clear();
    auto item = MakeRef<MyImageItemType>();
    item->Chemin = TestSupport::Item(file_);
    ZuvuroFichiers::MyImageFiles.Append(item);
    ZuvuroFichiers::n = 0;
    ZuvuroFichiers::MyImageFiles.SetCurrent(0);
    // Made from the image itself, not read back from the JPEG, whose loss would spoil the
    // coordinates that Coded puts in the colours.
    ZuvuroStrings::PicPreview = MakeRef<Picture>(image);
}

PictureSheets::SheetEnd
Fixture::InSheet(const std::function<PictureSheets::SheetEnd(Window &)> &open,
                 const std::function<void(Window &)> &steps, bool *ran) {
    PictureSheets::SheetEnd end = PictureSheets::SheetEnd::Cancelled;
    const bool stepsRan = ModalSteps::Run(
        browser->NativeWindow(), [] { return Window::FrontWindow(); }, steps,
        [&] { end = open(*browser); });
    if (ran)
        *ran = stepsRan;
    return end;
}

void TypeInto(Window &dialog, const QString &field, const QString &text) {
    auto *edit = dialog.Get<EditField>(field);
    edit->SelectAll();
    QWidget *w = edit->Widget();
    if (text.isEmpty()) {
        // With the old text selected one Backspace empties the field; sending no key at all would
        // leave the text there.
        QTest::keyClick(w, Qt::Key_Backspace);
        return;
    }
    for (QChar c : text)
        QTest::keyClick(w, c.toLatin1());
}

void Press(Window &dialog, const QString &button) {
    dialog.Get<PushButton>(button)->Push();
}

} // namespace SheetTest
