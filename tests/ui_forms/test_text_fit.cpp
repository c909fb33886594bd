// Every text a form gives its controls, in English and in French, fits the
// control's place at the framework's fonts: a label, a check box's or a
// button's caption, every row of a pop-up, a five-digit size in a number
// field. Measured on the built widgets with their own fonts and the style's
// own margins.
#include "core/settings/ZuvuroInterface.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/EditFieldChiifres.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/RadioButton.h"
#include "framework/ui/StaticText.h"
#include "framework/ui/Window.h"
#include "tests/support/TestSupport.h"
#include "tests/ui_forms/FormWindows.h"
#include "ui/viewer/DialogFullPreview.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTreeWidget>
#include <QWidget>

namespace {

using FormWindows::Case;

class TextFit : public FormWindows::Fixture {};

QString NameOf(const ::Control &c) {
    return c.IsArrayMember() ? QStringLiteral("%1(%2)").arg(c.Name()).arg(c.Index()) : c.Name();
}

// The room the widget gives its text and the width the text takes, or
// nothing to check.
struct Measure {
    QString text;
    int needed = 0, room = 0;
};

std::vector<Measure> Measures(const ::Control &c) {
    QWidget *w = c.Widget();
    if (!w || !c.Visible())
        return {};
    const QFontMetrics fm(w->font());
    // The widget's width: a control may be wider than its designed place
    // when its text needs the room.
    const int width = w->width();
    if (auto *label = dynamic_cast<const StaticText *>(&c)) {
        if (label->Text().isEmpty())
            return {};
        if (label->MultiLine()) {
            const QRect r =
                fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, label->Text());
            return {{label->Text(), r.height(), w->height()}};
        }
        return {{label->Text(), fm.horizontalAdvance(label->Text()), width}};
    }
    if (dynamic_cast<const CheckBox *>(&c) || dynamic_cast<const RadioButton *>(&c)) {
        auto *b = static_cast<QAbstractButton *>(w);
        if (b->text().isEmpty())
            return {};
        const int oneLine = b->sizeHint().width();
        if (oneLine <= width || w->height() < 2 * fm.lineSpacing())
            return {{b->text(), oneLine, width}};
        // A box two lines high or more takes its caption over several lines
        // beside the box.
        const int box = oneLine - fm.horizontalAdvance(b->text());
        const QRect r =
            fm.boundingRect(QRect(0, 0, width - box, 100000), Qt::TextWordWrap, b->text());
        if (r.width() > width - box)
            return {{b->text(), r.width() + box, width}};
        return {{b->text() + QStringLiteral(" (lines)"), r.height(), w->height()}};
    }
    if (auto *push = dynamic_cast<const PushButton *>(&c)) {
        if (push->Caption().isEmpty())
            return {};
        // The frame's own two pixels a side.
        return {{push->Caption(), fm.horizontalAdvance(push->Caption()) + 4, width}};
    }
    if (auto *bevel = dynamic_cast<const BevelButton *>(&c)) {
        if (bevel->Caption().isEmpty())
            return {};
        // The caption's area is the button less two pixels a side; beside an
        // icon, less the icon too.
        int room = width - 4;
        if (bevel->Icon() && bevel->CaptionPlacement() == BevelButton::PlacementNormal)
            room -= bevel->Icon()->Width() + 3;
        // Under or over its icon, the caption has the button's whole width.
        if (bevel->Icon() && (bevel->CaptionPlacement() == BevelButton::PlacementBelow ||
                              bevel->CaptionPlacement() == BevelButton::PlacementAbove))
            room = width;
        return {{bevel->Caption(), fm.horizontalAdvance(bevel->Caption()), room}};
    }
    if (dynamic_cast<const EditFieldChiifres *>(&c)) {
        // A number field holds a picture's side: five digits show whole,
        // the cursor after them, inside the frame and the line's margins.
        auto *line = static_cast<QLineEdit *>(w);
        QStyleOptionFrame opt;
        opt.initFrom(line);
        opt.rect = QRect(0, 0, width, w->height());
        opt.lineWidth = line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, line);
        const QRect area = line->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &opt, line)
                               .marginsRemoved(line->textMargins());
        const QString size = QStringLiteral("12000");
        return {{size, fm.horizontalAdvance(size) + 1, area.width() - 2 * 2}};
    }
    if (auto *popup = dynamic_cast<const PopupMenu *>(&c)) {
        auto *combo = static_cast<QComboBox *>(w);
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.rect = QRect(0, 0, width, w->height());
        const int room =
            combo->style()
                ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo)
                .width();
        // A pop-up no wider than its arrow shows its rows only when open.
        if (room < fm.averageCharWidth() * 3)
            return {};
        std::vector<Measure> rows;
        for (int i = 0; i < popup->ListCount(); ++i)
            rows.push_back({popup->List(i), fm.horizontalAdvance(popup->List(i)), room});
        return rows;
    }
    return {};
}

// A list's headings, whole in their columns at the header's own margins;
// they are given when the list opens, after the window is built.
std::vector<Measure> HeadingMeasures(const ::Control &c) {
    auto *list = dynamic_cast<const ListBox *>(&c);
    if (!list || !list->Widget() || !c.Visible() || !list->HasHeading())
        return {};
    const QHeaderView *header = list->Tree()->header();
    std::vector<Measure> headings;
    for (int k = 0; k < list->ColumnCount(); ++k)
        if (!list->Heading(k).trimmed().isEmpty())
            headings.push_back(
                {list->Heading(k), header->sectionSizeHint(k), list->ColumnWidth(k)});
    return headings;
}

TEST_P(TextFit, EveryTextFitsItsControl) {
    const Case &c = GetParam();
    for (const char *language : {"en", "fr"}) {
        QStringList cut;
        Window::SetBuildWatcher([&](Window &w) {
            if (w.Name() != QLatin1String(c.windowName))
                return;
            for (int i = 0; i < w.ControlCount(); ++i)
                for (const Measure &m : Measures(*w.Control(i)))
                    if (m.needed > m.room)
                        cut << QStringLiteral("%1 %2: \"%3\" needs %4 px, has %5")
                                   .arg(QString::fromLatin1(c.windowName), NameOf(*w.Control(i)),
                                        m.text)
                                   .arg(m.needed)
                                   .arg(m.room);
        });
        Ref<Window> w = Open(c, QString::fromLatin1(language));
        Window::SetBuildWatcher(nullptr);
        if (w) {
            for (int i = 0; i < w->ControlCount(); ++i)
                for (const Measure &m : HeadingMeasures(*w->Control(i)))
                    if (m.needed > m.room)
                        cut << QStringLiteral("%1 %2: heading \"%3\" needs %4 px, has %5")
                                   .arg(QString::fromLatin1(c.windowName), NameOf(*w->Control(i)),
                                        m.text)
                                   .arg(m.needed)
                                   .arg(m.room);
            w->Close(true);
        }
        EXPECT_TRUE(cut.isEmpty()) << "in " << language << ":\n"
                                   << cut.join(QLatin1Char('\n')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, TextFit, ::testing::ValuesIn(FormWindows::All()),
                         TestSupport::NameOfCase());

// The viewer's help panel draws its own lines: each shows whole inside the
// panel, and the panel inside the window, at the window's size as made.
class HelpFit : public FormWindows::Fixture {};

// Whether a column of the picture holds a light pixel of text.
bool InkIn(const QImage &image, int x) {
    for (int y = 0; y < image.height(); ++y)
        if (qGray(image.pixel(x, y)) > 100)
            return true;
    return false;
}

TEST_P(HelpFit, EveryHelpLineShowsWholeInItsPanel) {
    ZuvuroInterface::DoNotShowFullscreenHelp = false;
    for (const char *language : {"en", "fr"}) {
        SCOPED_TRACE(language);
        Ref<Window> w = Open(GetParam(), QString::fromLatin1(language));
        auto *viewer = dynamic_cast<DialogFullPreviewWindow *>(w.raw());
        ASSERT_TRUE(viewer);
        Canvas *help = viewer->CanvasHelp;
        // As made, and in a window narrower than the longest line, where the
        // lines wrap.
        for (int width : {viewer->Width(), 260}) {
            SCOPED_TRACE(width);
            viewer->SetSize(width, viewer->Height());
            QCoreApplication::processEvents();
            ASSERT_EQ(viewer->Width(), width);
            const QImage shown = help->Render();
            ASSERT_FALSE(shown.isNull());
            EXPECT_EQ(shown.size(), QSize(help->Width(), help->Height())) << "drawn at its size";
            EXPECT_GE(help->Left(), 0);
            EXPECT_GE(help->Top(), 0);
            EXPECT_LE(help->Left() + help->Width(), viewer->Width());
            EXPECT_LE(help->Top() + help->Height(), viewer->Height());
            // Text running on to the panel's right edge is cut there.
            int inked = -1;
            for (int x = shown.width() - 4; x < shown.width(); ++x)
                if (InkIn(shown, x))
                    inked = x;
            EXPECT_LT(inked, 0) << "text at column " << inked << " of " << shown.width();
            // Every line shows, wrapped or not: none falls off the bottom.
            int lastRow = -1;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (qGray(shown.pixel(x, y)) > 100)
                        lastRow = y;
            EXPECT_LT(lastRow, shown.height() - 4) << "text at the panel's bottom edge";
        }
        w->Close(true);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, HelpFit, ::testing::ValuesIn([] {
                             std::vector<Case> viewer;
                             for (const Case &c : FormWindows::All())
                                 if (QLatin1String(c.name) == QLatin1String("Viewer"))
                                     viewer.push_back(c);
                             return viewer;
                         }()),
                         TestSupport::NameOfCase());

} // namespace
