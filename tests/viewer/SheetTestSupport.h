#pragma once
#include "TestFiles.h"
#include "framework/core/Ref.h"
#include "ui/viewer/PictureSheets.h"
#include "ui/viewer/PreviewEditing.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

class Picture;

// The picture edit dialogs' tests: a plain window stands for the browser
// window, showing a generated picture as ZuvuroStrings::PicPreview, and a
// record of what the dialogs asked of it.
namespace SheetTest {

// A picture whose pixel (x, y) tells where it came from: red x mod 256,
// green y mod 256, blue the 256-blocks of x and y.
QImage Coded(int width, int height);
// The place in the source that pixel (x, y) of a cut came from.
QPoint Origin(const Picture &cut, int x, int y);

// The browser window's side of the dialogs, recording each call. Its saving
// writes ZuvuroStrings::PicPreview as a JPEG over the shown item's file, as
// the browser window's does, unless told to fail.
class RecordingPreview : public PreviewEditing {
  public:
    QStringList Calls;
    bool FailSaving = false;

    void ResizeThenRefreshPicture() override;
    bool SavePreviewImage() override;
    void MakeDirty(bool dirty) override;
    void ResetPreviewCursor() override;
    void SelectPicture(int index) override;
};

struct Alert {
    QString heading, explanation;
};

class Fixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The picture shown in the stand-in browser window, as the item of its
    // file in the image list (LastIndex 0).
    void Show(const QImage &image);
    QString ShownFile() const { return file_; }

    // Opens a dialog with open (one of PictureSheets::Open...) on the
    // stand-in window, runs steps once it is up, and closes it afterwards
    // unless the steps did. Answers how it ended; ran tells whether the
    // steps ran.
    PictureSheets::SheetEnd InSheet(const std::function<PictureSheets::SheetEnd(Window &)> &open,
                                    const std::function<void(Window &)> &steps,
                                    bool *ran = nullptr);

    QTemporaryDir dir;
    RecordingPreview preview;
    std::vector<Alert> alerts;
    Ref<Window> browser;

  private:
    QString file_;
};

// Types text into a field as keys, after selecting what it holds.
void TypeInto(Window &dialog, const QString &field, const QString &text);
void Press(Window &dialog, const QString &button);

} // namespace SheetTest
