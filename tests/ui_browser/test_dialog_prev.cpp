// The browser window: built from its table and reached through one accessor.
#include "core/images/ImageList.h"
#include "tests/support/FormCheck.h"
#include "tests/support/GuiHarness.h"
#include "ui/browser/DialogPrev.h"

#include <QMainWindow>
#include <gtest/gtest.h>

TEST(BrowserWindow, BuiltFromItsTable) {
    Ref<DialogPrevWindow> w = DialogPrev();
    EXPECT_TRUE(TestSupport::CheckBuiltForm(*w, DialogPrevWindow::Table(), "DialogPrev"));
    // The controls the folder tools and the documents reach.
    EXPECT_EQ(w->ListPreview, w->Control("ListPreview"));
    EXPECT_EQ(w->ListBoxFolder, w->Control("ListBoxFolder"));
    EXPECT_EQ(w->ProgressAvanc, w->Control("ProgressAvanc"));
    EXPECT_EQ(w->ListPreview->ColumnCount(), 3);
    EXPECT_EQ(w->ListPreview->ColumnType(0), ListBox::TypeCheckbox);
    EXPECT_EQ(w->ListPreview->ColumnType(2), ListBox::TypeEditable);
    w->Close();
}

TEST(BrowserWindow, OneAccessorMakesOneWindowAndAsksWithoutMakingIt) {
    EXPECT_FALSE(DialogPrevShown());
    EXPECT_EQ(Window::WindowCount(), 0) << "asking made no window";

    ZuvuroStrings::LastIndex = 4;
    Ref<DialogPrevWindow> first = DialogPrev();
    EXPECT_EQ(ZuvuroStrings::LastIndex, -1) << "a new window shows no picture";
    EXPECT_TRUE(first->Visible());
    EXPECT_TRUE(DialogPrevShown());

    ZuvuroStrings::LastIndex = 2;
    EXPECT_EQ(DialogPrev(), first);
    EXPECT_EQ(ZuvuroStrings::LastIndex, 2) << "the second call builds nothing";

    first->Hide();
    EXPECT_FALSE(DialogPrevShown());
    EXPECT_EQ(DialogPrev(), first) << "a hidden window is still the one";

    first->Close();
    EXPECT_FALSE(DialogPrevShown());
    Ref<DialogPrevWindow> second = DialogPrev();
    EXPECT_NE(second, first) << "after closing, the accessor builds a new window";
    EXPECT_EQ(ZuvuroStrings::LastIndex, -1);
    second->Close();
}
