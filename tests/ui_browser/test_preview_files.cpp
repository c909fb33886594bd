// The browser window's preview shows the shown picture's file as it is on
// disk: a file written anew (make pages, a command, a save) is read again
// as soon as the image list tells of it, an edit starts from the file as it
// is then, large photographs are shown from a reduced decoding in which the
// latest choice wins, and the caption is a label a screen reader reads. The
// drawer counts the folder's pictures as they come and go.
#include "BrowserTestSupport.h"
#include "core/images/FolderLoader.h"
#include "core/images/ImageList.h"
#include "core/images/PictureEdits.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/BevelButton.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestFiles.h"
#include "tests/viewer/ModalSteps.h"
#include "ui/browser/BrowserHooks.h"
#include "ui/drawer/FloatSettings.h"
#include "ui/viewer/DialogFullPreview.h"

#include <QAccessible>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QSaveFile>

namespace {

// A picture of one colour written over path as another program writes:
// a new file that takes the name.
void Rewrite(const QString &path, int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(image.save(&file, "JPEG", 95));
    ASSERT_TRUE(file.commit());
}

// The colour in the middle of what the canvas paints, near enough to
// colour (a JPEG of one colour comes back within a few levels).
bool Shows(const DialogPrevWindow &w, QColor colour) {
    const Ref<Picture> shown = w.Preview.PictureSrc;
    if (!shown)
        return false;
    const QColor c = shown->Image().pixelColor(shown->Width() / 2, shown->Height() / 2);
    return std::abs(c.red() - colour.red()) < 8 && std::abs(c.green() - colour.green()) < 8 &&
           std::abs(c.blue() - colour.blue()) < 8;
}

QString SizeOf(const QString &path) {
    return ZuvuroStrings::FormatSize(QFileInfo(path).size());
}

class PreviewFiles : public BrowserTest::Fixture {
  protected:
    Ref<DialogPrevWindow> Show(int row) {
        Ref<DialogPrevWindow> w = OpenPhotos();
        w->ListPreview->SetListIndex(row);
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return w->Preview.Settled(); }));
        return w;
    }
};

// A camera's photograph (over the pixels a choice reads at once) and a
// small picture, each written anew while shown.
struct RewriteCase {
    const char *name;
    int width, height; // the picture shown first
    bool editWaits;    // an edit of it waits to be saved meanwhile
};

void PrintTo(const RewriteCase &c, std::ostream *os) {
    *os << c.name;
}

class Rewritten : public PreviewFiles, public ::testing::WithParamInterface<RewriteCase> {};

TEST_P(Rewritten, TheFileIsReadAgainWhenTheListTellsOfIt) {
    const RewriteCase c = GetParam();
    Rewrite(Photo("a.jpg"), c.width, c.height, Qt::red);
    Ref<DialogPrevWindow> w = Show(0);
    ASSERT_TRUE(Shows(*w, Qt::red));
    Ref<Picture> edited;
    if (c.editWaits) {
        ASSERT_TRUE(w->RunEditItem("rotate90"));
        edited = ZuvuroStrings::PicPreview;
        ASSERT_TRUE(edited);
        ASSERT_TRUE(ZuvuroStrings::Dirty);
    }
    Rewrite(Photo("a.jpg"), 512, 384, Qt::blue);
    ZuvuroFichiers::MyImageFiles.Changed(0);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return w->Preview.Settled(); }));
    if (c.editWaits) {
        // The edit is the user's: it stays, to be saved or given up.
        EXPECT_EQ(ZuvuroStrings::PicPreview.raw(), edited.raw());
        EXPECT_TRUE(ZuvuroStrings::Dirty);
        return;
    }
    EXPECT_TRUE(w->CvPreview->HelpTag().startsWith("a.jpg (1/5) [512 x 384 pixels - " +
                                                   SizeOf(Photo("a.jpg")) + " ]"))
        << w->CvPreview->HelpTag().toStdString();
    EXPECT_TRUE(Shows(*w, Qt::blue));
    // An edit now is made of the new file.
    ASSERT_TRUE(w->RunEditItem("rotate90"));
    ASSERT_TRUE(ZuvuroStrings::PicPreview);
    EXPECT_EQ(ZuvuroStrings::PicPreview->Width(), 384);
    EXPECT_EQ(ZuvuroStrings::PicPreview->Height(), 512);
}

INSTANTIATE_TEST_SUITE_P(
    PreviewFiles, Rewritten,
    ::testing::Values(RewriteCase{"Photograph", 3000, 2000, false},
                      RewriteCase{"SmallPicture", 640, 480, false},
                      RewriteCase{"PhotographWithAnEditWaiting", 3000, 2000, true},
                      RewriteCase{"SmallPictureWithAnEditWaiting", 640, 480, true}),
    [](const auto &info) { return std::string(info.param.name); });

// No notice at all (a program of the user's wrote the file): the edit still
// starts from the file as it is, not from the picture read before.
TEST_F(PreviewFiles, AnEditStartsFromTheFileAsItIsNow) {
    Rewrite(Photo("b.jpg"), 640, 480, Qt::red);
    Ref<DialogPrevWindow> w = Show(1);
    ASSERT_TRUE(ZuvuroStrings::PicPreview);
    Rewrite(Photo("b.jpg"), 300, 200, Qt::green);
    ASSERT_TRUE(w->RunEditItem("rotate90"));
    ASSERT_TRUE(ZuvuroStrings::PicPreview);
    EXPECT_EQ(ZuvuroStrings::PicPreview->Width(), 200);
    EXPECT_EQ(ZuvuroStrings::PicPreview->Height(), 300);
    const QColor middle = ZuvuroStrings::PicPreview->Image().pixelColor(100, 150);
    EXPECT_GT(middle.green(), 200);
    EXPECT_LT(middle.red(), 40);
}

// Down after Down over photographs: each choice is shown at once by its
// caption, no photograph is decoded whole for it, and the picture that comes
// is the last one chosen. An edit then has the whole photograph.
TEST_F(PreviewFiles, TheLastPhotographChosenIsTheOneShown) {
    const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};
    const QStringList names = {"a.jpg", "b.jpg", "c.png", "d.jpg", "e.jpg"};
    for (int i = 0; i < 5; ++i)
        if (names[i].endsWith(".jpg"))
            Rewrite(Photo(names[i]), 2600 + 20 * i, 1800, colours[i]);
    Ref<DialogPrevWindow> w = Show(0);
    ASSERT_TRUE(Shows(*w, Qt::red));
    for (int row : {1, 3, 4, 1, 3}) {
        w->ListPreview->SetListIndex(row);
        EXPECT_TRUE(w->CvPreview->HelpTag().startsWith(QStringLiteral("%1 (%2/5) [%3 x 1800 pixels")
                                                           .arg(names[row])
                                                           .arg(row + 1)
                                                           .arg(2600 + 20 * row)))
            << w->CvPreview->HelpTag().toStdString();
        EXPECT_FALSE(ZuvuroStrings::PicPreview) << "no photograph read whole for a choice";
    }
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return w->Preview.Settled(); }));
    EXPECT_TRUE(Shows(*w, Qt::yellow));
    EXPECT_EQ(w->Preview.PictureSrc->Width(), w->Preview.Fit.ww);
    EXPECT_EQ(w->Preview.PictureSrc->Height(), w->Preview.Fit.hh);
    ASSERT_TRUE(w->RunEditItem("rotate90"));
    ASSERT_TRUE(ZuvuroStrings::PicPreview);
    EXPECT_EQ(ZuvuroStrings::PicPreview->Width(), 1800);
    EXPECT_EQ(ZuvuroStrings::PicPreview->Height(), 2660);
}

// The viewer open on a picture whose file is written anew (a command a
// script sent) shows the new picture.
TEST_F(PreviewFiles, TheViewerReadsAFileWrittenAnew) {
    Ref<DialogPrevWindow> w = Show(1);
    BrowserHooks::WindowTargets().ShowFullPreview = [](int index) {
        DialogFullPreview()->ShowPreview(index);
    };
    QObject context;
    bool stepped = false;
    ASSERT_TRUE(ModalSteps::Run(
        &context, [] { return Ref<Window>(ExistingSingleWindow<DialogFullPreviewWindow>()); },
        [&](Window &shown) {
            auto &v = static_cast<DialogFullPreviewWindow &>(shown);
            EXPECT_TRUE(TestSupport::WaitUntil([&] { return v.ShownPicture() && !v.IsClosed(); }));
            EXPECT_EQ(v.ShownPicture()->Width(), 64);
            Rewrite(Photo("b.jpg"), 320, 240, Qt::blue);
            ZuvuroFichiers::MyImageFiles.Changed(1);
            EXPECT_TRUE(TestSupport::WaitUntil(
                [&] { return v.ShownPicture() && v.ShownPicture()->Width() == 320; }));
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(v.NativeWindow(), &escape);
            stepped = true;
        },
        [&] { w->_FileDiaporama_Action(); }));
    ASSERT_TRUE(stepped);
    TestSupport::ProcessEvents(20);
}

// The caption is a label over the canvas's bottom: a screen reader reads
// it as its name, and it goes with nothing shown.
TEST_F(PreviewFiles, TheCaptionIsALabelAScreenReaderReads) {
    Ref<DialogPrevWindow> w = Show(0);
    auto *label = w->CvPreview->Widget()->findChild<QLabel *>(QStringLiteral("CaptionPreview"));
    ASSERT_TRUE(label);
    const QString caption = w->CvPreview->HelpTag();
    ASSERT_TRUE(caption.startsWith("a.jpg (1/5) [64 x 48 pixels"));
    EXPECT_TRUE(label->isVisible());
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(label);
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->text(QAccessible::Name), caption);
    EXPECT_EQ(spoken->role(), QAccessible::StaticText);
    EXPECT_EQ(label->geometry().bottom(), w->CvPreview->Height() - 1) << "along the bottom";
    EXPECT_EQ(label->width(), w->CvPreview->Width());
    w->ListPreview->SetListIndex(-1);
    EXPECT_FALSE(label->isVisible());
}

// The drawer's folder bar counts what the list holds after a Trash and
// after the folder is read again with more pictures.
TEST_F(PreviewFiles, TheDrawerCountsThePicturesAfterATrash) {
    Ref<DialogPrevWindow> w = Show(0);
    Ref<FloatSettingsWindow> drawer = FloatSettings();
    drawer->ShowSettings();
    auto *bar = drawer->Get<BevelButton>(QStringLiteral("BevelReveal"));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->Caption().endsWith("Photos (5)")) << bar->Caption().toStdString();
    ASSERT_TRUE(ZuvuroFichiers::TrashPicture(2));
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return bar->Caption().endsWith("Photos (4)"); }))
        << bar->Caption().toStdString();
    // Read again with two pictures more, the list's items come one by one.
    TestSupport::MakePicture(Photo("f.jpg"));
    TestSupport::MakePicture(Photo("g.jpg"));
    ZuvuroInterface::LoadOrigin();
    EXPECT_TRUE(WaitForList(6));
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return bar->Caption().endsWith("Photos (6)"); }))
        << bar->Caption().toStdString();
    drawer->Close(true);
}

} // namespace
