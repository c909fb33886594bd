#include "ui/viewer/ViewerLabel.h"

#include "core/images/ImageList.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroInterfaceTexts.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/Movie.h"
#include "ui/viewer/DialogFullPreview.h"
#include "ui/viewer/ViewerItems.h"

#include <QFontMetrics>
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <algorithm>

using ViewerItems::Pixels;

namespace {

// The first baseline: low enough that the accents over capitals ("É", "Å")
// are drawn whole below the canvas's top edge, their smoothed edge included;
// never less than 10.
int FirstBaseline(const Graphics &g) {
    const QFontMetrics metrics(g.CurrentFont());
    const int accented = -metrics.tightBoundingRect(QStringLiteral("ÉÅÊÎÔ")).top();
    return std::max(10, std::max(g.TextAscent(), accented) + 1);
}

// White text with a black shadow one pixel right and down, so that it reads
// on any picture.
void DrawShadowed(Graphics &g, const QString &text, double wrapWidth = 0) {
    const int base = FirstBaseline(g);
    g.ForeColor = Color(0, 0, 0);
    g.DrawString(text, 6, base + 1, wrapWidth);
    g.ForeColor = Color(255, 255, 255);
    g.DrawString(text, 5, base, wrapWidth);
}

QStringList HelpLines() {
    using namespace ZuvuroStrings;
    return {FullHelpHelp(),
            QString(),
            FullHelpSpace(),
            FullHelpBackspace(),
            FullHelpZoomIn(),
            FullHelpZoomOut(),
            FullHelpFive(),
            FullHelpF(),
            FullHelpRotateClockwise(),
            FullHelpRotateCounterclockwise(),
            FullHelpPause()};
}

} // namespace

QString ViewerLabel::LabelText() const {
    // The picture's own name: the folder is the one the browser window
    // shows, and its path (the machine's folders) is nobody's business on a
    // screen shown to others.
    QString text;
    const int index = w_.IndexPreview();
    if (const Ref<FolderItem> file = ViewerItems::File(index))
        text = file->Name();
    text += QStringLiteral(" (%1/%2)").arg(index + 1).arg(ZuvuroFichiers::n + 1);
    const double zoom = w_.ZoomRatio();
    if (w_.ShownPicture().IsNil() && w_.ShownMovie().IsNil())
        text += QStringLiteral(" [ ") + ZuvuroStrings::TextUnreadable() + QStringLiteral(" ]");
    else if (zoom != 1.0)
        text += QStringLiteral(" [x") + Localization::Locale().toString(zoom, 'g', 4) +
                QLatin1Char(']');
    if (w_.IsAutoDiaporama())
        text += QStringLiteral(" auto ");
    if (w_.Paused())
        text += QStringLiteral(" - ") + ZuvuroInterface::TextPaused() + QStringLiteral(" -");
    return text;
}

QString ViewerLabel::HelpText() {
    return HelpLines().join(QLatin1Char('\r'));
}

void ViewerLabel::CvLabel_Paint(Graphics &g) {
    const QString label = LabelText();
    DrawShadowed(g, label);
    // A screen reader names the picture by what the label says of it.
    if (QWidget *picture = w_.CVPreview->Widget();
        picture && !label.isEmpty() && picture->accessibleName() != label)
        picture->setAccessibleName(label);
}

void ViewerLabel::PlaceHelp() {
    // The panel sizes itself to its text, 50 pixels in from the bottom-right
    // corner of the window, which covers the screen: placed from the
    // screen's own corner it would lie outside a window that does not.
    // It is placed before it paints: a canvas resized while it paints shows
    // that painting cut at its old size.
    constexpr int kInset = 50, kPadding = 25, kLeftRoom = 10, kNarrowest = 60;
    QImage scratch(1, 1, QImage::Format_ARGB32);
    Graphics g(&scratch);
    double longest = 0;
    for (const QString &line : HelpLines())
        longest = std::max(longest, g.StringWidth(line));
    // In a window too narrow for the longest line, the lines wrap within it.
    const double room = std::max<double>(kNarrowest, w_.Width() - kInset - kPadding - kLeftRoom);
    helpWrap_ = longest > room ? room : 0;
    const int width = Pixels((helpWrap_ > 0 ? room : longest) + kPadding);
    const int height = Pixels(g.StringHeight(HelpText(), helpWrap_) + kPadding);
    w_.CanvasHelp->SetPlace(std::max(0, w_.Width() - width - kInset),
                            std::max(0, w_.Height() - height - kInset), width, height);
}

void ViewerLabel::CanvasHelp_Paint(Graphics &g) {
    if (!ZuvuroInterface::DoNotShowFullscreenHelp)
        DrawShadowed(g, HelpText(), helpWrap_);
}

void ViewerLabel::ShowHideHelp() {
    // A preference: assigned so that the preferences window, if shown, follows
    // (and the viewer, which shows the panel as the setting has it).
    SettingsRegistry::Assign(SettingsRegistry::Named("ZuvuroInterface.DoNotShowFullscreenHelp"),
                             !ZuvuroInterface::DoNotShowFullscreenHelp);
    ShowHelpAsSet();
}

void ViewerLabel::ShowHelpAsSet() {
    // Erased, the hidden panel would be a black box over the picture.
    w_.CanvasHelp->SetEraseBackground(!ZuvuroInterface::DoNotShowFullscreenHelp);
    w_.CanvasHelp->Refresh();
}
