// The arrangement the user makes: saved in the application's preferences,
// read by plistutil and plistlib, back at the next start, and the
// customisation sheet that makes it.
#include "framework/ui/Toolbar.h"
#include "platform/toolbar/HIToolbar.h"
#include "platform/toolbar/HIToolbarItem.h"
#include "tests/platform/ToolbarTestSupport.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>

using TestSupport::ToolbarItemId;

namespace {

// Changes the toolbar by call or through the customisation sheet, then reads back the preferences
// file that results; other tests write that file first and look at what the toolbar makes of it.
// Each test begins with Open(), and calling it again stands for the next start. ReadWithPlistlib
// and Saved see the file through a separate parser, while Sheet, Press, Listed and Choose work the
// dialog by its object names. The key here is the file's entry that holds the list of identifiers.
const QString kToolbarId = QStringLiteral("org.vignora.Vignora.maintoolbar");

class Arrangement : public ToolbarFixture {
  protected:
    // The file's top dictionary as plistlib reads it.
    QJsonObject ReadWithPlistlib() const {
        // JSON carries the result over because Qt can parse it; json.dumps refuses dates and raw
        // data, so files read this way must not hold them.
        const QString script = "import plistlib, json, sys\n"
                               "with open(sys.argv[1], 'rb') as f:\n"
                               "    print(json.dumps(plistlib.load(f)))\n";
        QByteArray out;
        // An EXPECT, since ASSERT cannot be used in a method that returns a value. If Python
        // fails, the output does not parse and the caller gets an empty object.
        EXPECT_EQ(TestSupport::Run("python3", {"-c", script, ArrangementFile()}, &out), 0);
        return QJsonDocument::fromJson(out).object();
    }
    QStringList Saved() const {
        QStringList ids;
        // A missing entry or one that is not an array gives an empty list, so comparing with an
        // expected list also catches a file without the toolbar's entry.
        for (const QJsonValue &v : ReadWithPlistlib().value(kToolbarId).toArray())
            ids << v.toString();
        return ids;
    }
    // Looked up afresh at each call, so null tells that no sheet exists. The helpers below need an
    // open one.
    QDialog *Sheet() const {
        return window->NativeWindow()->findChild<QDialog *>("ToolbarCustomization");
    }
    void Press(const char *button) const {
        auto *b = Sheet()->findChild<QPushButton *>(button);
        ASSERT_TRUE(b) << button;
        // click() on a disabled button does nothing, so without this check a press could pass
        // unnoticed. A failed ASSERT leaves only Press; the test itself goes on.
        ASSERT_TRUE(b->isEnabled()) << button;
        b->click();
    }
    QStringList Listed(const char *list) const {
        QStringList ids;
        auto *w = Sheet()->findChild<QListWidget *>(list);
        // Identifiers come from the item data, not from the visible text. A list that is not found
        // gives an empty result.
        for (int i = 0; w && i < w->count(); ++i)
            ids << w->item(i)->data(Qt::UserRole).toString();
        return ids;
    }
    void Choose(const char *list, const QString &identifier) const {
        auto *w = Sheet()->findChild<QListWidget *>(list);
        ASSERT_TRUE(w);
        // Takes the first match, which matters for separators, as they occur more than once.
        const int row = int(Listed(list).indexOf(identifier));
        ASSERT_GE(row, 0) << identifier;
        w->setCurrentRow(row);
    }
};

} // namespace

TEST_F(Arrangement, NothingIsWrittenUntilTheUserChangesSomething) {
    ASSERT_TRUE(Open());
    // Filling a new toolbar with its default items must not count as a change by the user.
    EXPECT_FALSE(QFile::exists(ArrangementFile()));
}

TEST_F(Arrangement, IsReadByPlistutilAndPlistlibAndSurvivesARestart) {
    if (!TestSupport::HasTool("plistutil") || !TestSupport::HasTool("python3"))
        GTEST_SKIP() << "needs plistutil and python3";
    ASSERT_TRUE(Open());
    QStringList expected = TestSupport::BrowserDefaultIdentifiers();
    // The expected list is edited in step with the toolbar, removal first and then insertion,
    // because each position refers to the row as it stands at that moment.
    const int zoom = int(expected.indexOf(ToolbarItemId("zoom")));
    toolbar->RemoveItem(zoom);
    expected.removeAt(zoom);
    toolbar->InsertItem(3, ToolbarItemId("crop"));
    expected.insert(3, ToolbarItemId("crop"));
    toolbar->AppendItem(StandardToolbarItem::Space); // left to the toolbar: not added
    toolbar->AppendItem(ToolbarItemId("back"));
    expected << ToolbarItemId("back");
    ASSERT_EQ(ShownIdentifiers(), expected);

    // Nothing was saved explicitly: the calls above have written the file themselves.
    EXPECT_EQ(Saved(), expected);
    // plistutil takes the file to its binary form and back.
    const QString binary = config.path() + "/binary.plist";
    EXPECT_EQ(TestSupport::Run("plistutil", {"-i", ArrangementFile(), "-f", "bin", "-o", binary}),
              0);
    QByteArray xml;
    // Without an output path the converted text goes to standard output, where it is captured.
    EXPECT_EQ(TestSupport::Run("plistutil", {"-i", binary}, &xml), 0);
    for (const QString &id : expected)
        EXPECT_TRUE(xml.contains(id.toUtf8())) << id;

    // The next start shows the saved arrangement, with fresh items.
    ASSERT_TRUE(Open());
    EXPECT_EQ(ShownIdentifiers(), expected);
    // The file holds identifiers only, so whether an item is enabled comes from its creation and
    // not from the earlier session.
    EXPECT_FALSE(ActionOf("step2")->isEnabled());
    EXPECT_TRUE(ActionOf("crop")->isEnabled());

    // Other entries of the file stay as they are.
    const QJsonObject all = ReadWithPlistlib();
    EXPECT_EQ(all.keys(), QStringList{kToolbarId});
}

TEST_F(Arrangement, OnlyAllowedIdentifiersOfASavedListAreUsed) {
    // An arrangement edited outside: unknown, repeated and standard entries.
    TestSupport::WriteFile(
        ArrangementFile(),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
        "<key>other</key><integer>7</integer>\n"
        "<key>org.vignora.Vignora.maintoolbar</key><array>\n"
        "<string>org.vignora.Vignora.maintoolbar.step1</string>\n"
        "<string>org.vignora.Vignora.maintoolbar.selectable</string>\n"
        "<string>com.example.other</string>\n"
        "<string>com.apple.hitoolbox.toolbar.separator</string>\n"
        "<string>com.apple.hitoolbox.toolbar.separator</string>\n"
        "<string>org.vignora.Vignora.maintoolbar.step1</string>\n"
        "<string>com.apple.hitoolbox.toolbar.space</string>\n"
        "<string>org.vignora.Vignora.maintoolbar.save</string>\n"
        "</array></dict></plist>\n");
    ASSERT_TRUE(Open());
    // Of eight entries five remain: selectable and com.example.other are not allowed, and the
    // second step1 is a repeat. Both separators stay, and the space is accepted here although
    // AppendItem does not add it.
    EXPECT_EQ(ShownIdentifiers(),
              (QStringList{ToolbarItemId("step1"), StandardToolbarItem::Separator,
                           StandardToolbarItem::Separator, StandardToolbarItem::Space,
                           ToolbarItemId("save")}));
    // Saving again keeps the file's other entries.
    toolbar->RemoveItem(0);
    const QJsonObject all = ReadWithPlistlib();
    EXPECT_EQ(all.value("other").toInt(), 7);
    // Five shown items less the removed step1 make four, so the entries dropped on reading are not
    // written back.
    EXPECT_EQ(all.value(kToolbarId).toArray().size(), 4);
}

TEST_F(Arrangement, ADamagedFileGivesTheDefaultArrangement) {
    QString many;
    // Each entry is an allowed identifier. If the list were used despite its length, dropping
    // repeats would leave a single save item, which differs from the defaults.
    for (int i = 0; i < 600; ++i)
        many += "<string>org.vignora.Vignora.maintoolbar.save</string>";
    // Each pass wraps the previous text once more, giving 100 well-formed levels, so that only the
    // depth is at fault.
    QString deep;
    for (int i = 0; i < 100; ++i)
        deep = "<array>" + deep + "</array>";
    const QString head = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    // Left open after the key: each case adds its own value and closing tags, or leaves them out
    // to be cut short.
    const QString entry = "<dict><key>org.vignora.Vignora.maintoolbar</key>";
    // A file that is not a dictionary of entries is damaged as a whole;
    // otherwise only the toolbar's entry is.
    const struct {
        const char *what;
        QByteArray bytes;
        bool wholeFile;
    } cases[] = {
        {"garbage", "\x01\x02 this is no property list \xff", true},
        {"cut short", (head + entry + "<array><string>org.vig").toUtf8(), true},
        {"root not a dictionary", (head + "<array/></plist>").toUtf8(), true},
        {"nested too deep", (head + "<dict><key>x</key>" + deep + "</dict></plist>").toUtf8(),
         true},
        {"binary", QByteArray("bplist00\xd1\x01\x02", 11), true},
        {"entry not an array", (head + entry + "<string>x</string></dict></plist>").toUtf8(),
         false},
        {"a number in the list",
         (head + entry + "<array><integer>3</integer></array></dict></plist>").toUtf8(), false},
        {"too many entries", (head + entry + "<array>" + many + "</array></dict></plist>").toUtf8(),
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::WriteFile(ArrangementFile(), c.bytes);
        ASSERT_TRUE(Open());
        EXPECT_EQ(ShownIdentifiers(), TestSupport::BrowserDefaultIdentifiers());
        // At the next save a damaged file is kept aside, not overwritten; a
        // damaged entry is replaced.
        toolbar->RemoveItem(0);
        // The copy must match the damaged file byte for byte. For the three cases with only a
        // damaged entry, the expected content is empty.
        EXPECT_EQ(TestSupport::ReadFile(ArrangementFile() + ".unreadable"),
                  c.wholeFile ? c.bytes : QByteArray());
        // The 22 defaults less the removed one. Reading them with plistlib also shows that the new
        // file is well formed again.
        EXPECT_EQ(Saved().size(), 21);
        // Without this, the first case with only a damaged entry would find the copy left by the
        // binary case before it.
        QFile::remove(ArrangementFile() + ".unreadable");
    }
}

TEST_F(Arrangement, TheCustomizationSheetChangesTheToolbarAsTheUserGoes) {
    ASSERT_TRUE(Open());
    // The customise item opens the sheet, as the menu command does.
    window->NativeWindow()->findChild<QAction *>(StandardToolbarItem::Customize)->trigger();
    // trigger() has returned while the sheet is open, so the sheet does not block its caller and
    // the test can work it step by step.
    ASSERT_TRUE(Sheet());
    EXPECT_TRUE(Sheet()->isVisible());
    EXPECT_EQ(Sheet()->windowModality(), Qt::WindowModal);
    EXPECT_EQ(Listed("AllowedItems"), TestSupport::BrowserAllowedIdentifiers());
    EXPECT_EQ(Listed("CurrentItems"), TestSupport::BrowserDefaultIdentifiers());
    Sheet()->resize(640, 520);
    EXPECT_FALSE(TestSupport::SaveScreenshot(Sheet(), "toolbar_customization").isEmpty());

    // An item already there cannot be added twice; a separator can.
    Choose("AllowedItems", ToolbarItemId("step1"));
    EXPECT_FALSE(Sheet()->findChild<QPushButton *>("PushAdd")->isEnabled());
    // The row chosen in CurrentItems decides where PushAdd puts the new item, here index 3.
    Choose("CurrentItems", ToolbarItemId("step1"));
    Choose("AllowedItems", ToolbarItemId("back"));
    Press("PushAdd");
    QStringList expected = TestSupport::BrowserDefaultIdentifiers();
    expected.insert(3, ToolbarItemId("back"));
    EXPECT_EQ(ShownIdentifiers(), expected);
    EXPECT_EQ(Listed("CurrentItems"), expected);
    // No new choice is needed: the added item has become the current row, and this moves it from
    // index 3 to 2.
    Press("PushUp");
    expected.swapItemsAt(2, 3);
    EXPECT_EQ(ShownIdentifiers(), expected);
    // The selection follows the moved item, so two presses take it from 2 to 3 and then to 4,
    // matched by the two swaps.
    Press("PushDown");
    Press("PushDown");
    expected.swapItemsAt(2, 3);
    expected.swapItemsAt(3, 4);
    EXPECT_EQ(ShownIdentifiers(), expected);
    Choose("CurrentItems", ToolbarItemId("save"));
    Press("PushRemove");
    expected.removeOne(ToolbarItemId("save"));
    EXPECT_EQ(ShownIdentifiers(), expected);
    EXPECT_FALSE(ActionOf("save"));
    // The sheet is still open: changes reach the file as they are made, without waiting for
    // PushDone.
    EXPECT_EQ(Saved(), expected);

    // An item added from the sheet starts from its initial state.
    toolbar->Item(ToolbarItemId("step2"))->SetEnabled(true);
    Choose("CurrentItems", ToolbarItemId("step2"));
    Press("PushRemove");
    Choose("AllowedItems", ToolbarItemId("step2"));
    Press("PushAdd");
    // step2 was enabled just before its removal, so a reused action would still be enabled here.
    EXPECT_FALSE(ActionOf("step2")->isEnabled());

    Press("PushDefaults");
    EXPECT_EQ(ShownIdentifiers(), TestSupport::BrowserDefaultIdentifiers());
    // Going back to the defaults writes them out as a list; the entry is not simply removed.
    EXPECT_EQ(Saved(), TestSupport::BrowserDefaultIdentifiers());
    Press("PushDone");
    // Events are processed before the lookup, so a dialog that is deleted from the event loop is
    // gone by then.
    TestSupport::ProcessEvents();
    EXPECT_FALSE(Sheet());

    // The menu command's way in: the toolbar's own call.
    toolbar->ShowCustomizationSheet();
    ASSERT_TRUE(Sheet());
    Press("PushDone");
}
