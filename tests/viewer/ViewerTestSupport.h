#pragma once
#include "TestFiles.h"
#include "framework/core/Ref.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

class DialogFullPreviewWindow;

// The viewer's tests: an image list made of generated files, the viewer run
// modally with the test's steps inside, keys and clock ticks sent to it.
namespace ViewerTest {

// A gradient with its top-left quarter red, so that turns can be followed.
QImage DrawPicture(int width, int height);

// One file of the list: a picture of that size (DrawPicture, as a PNG), a movie made by ffmpeg, or
// a file that opens as neither (named as a picture or as a movie).
struct Entry {
    enum Kind { Picture, Movie, Broken, BrokenMovie } kind = Picture;
    int width = 0, height = 0;
};
inline Entry Pic(int w, int h) {
    return {Entry::Picture, w, h};
}
inline Entry Mov(int w, int h) {
    return {Entry::Movie, w, h};
}
inline Entry Broken() {
    return {Entry::Broken, 0, 0};
}
// A file named as a movie that is none.
inline Entry BrokenMovie() {
    return {Entry::BrokenMovie, 0, 0};
}

class Fixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Files "item<i>.<ext>" in a fresh folder, as the image list in order.
    void MakeList(const std::vector<Entry> &entries);
    QString Path(int index) const;

    // Shows the viewer on item index (with the timed slideshow when asked),
    // runs steps once it shows the item, and closes it afterwards unless the
    // steps did. Both timers are stopped first: the steps give the ticks.
    // Answers false when the viewer never came up.
    bool InViewer(int index, const std::function<void(DialogFullPreviewWindow &)> &steps,
                  bool automatic = false);

    QTemporaryDir dir;
    std::vector<QString> paths;
};

// Keys as the user types them on the viewer.
void Type(DialogFullPreviewWindow &viewer, int qtKey, const QString &text = {},
          Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void Type(DialogFullPreviewWindow &viewer, const QString &characters);
// One tick of the slideshow clock.
void Tick(DialogFullPreviewWindow &viewer, int times = 1);

// The picture canvas's place in the window.
QRect CanvasPlace(const DialogFullPreviewWindow &viewer);

} // namespace ViewerTest
