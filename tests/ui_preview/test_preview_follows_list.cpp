// The HTML preview beside the browser window follows every edit of the
// picture list: after each, the page it shows links the same pictures, in
// the same order, with the same captions, as the index page that make pages
// then writes for the same state (both read by Python's HTML parser).
#include "BrowserTestSupport.h"
#include "GalleryTestSupport.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/ui/ListBox.h"
#include "persistence/DocumentCommands.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/ListGestures.h"
#include "tests/support/TestSupport.h"
#include "ui/browser/DialogPrev.h"
#include "ui/preview/PreviewHTML.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <functional>
#include <memory>
#include <ostream>

namespace {

// The links of a page to the gallery's pages as Python's HTML parser reads
// them, one "page | text" line each. The page is named by its file alone:
// the index page reaches the picture pages in their folder, the preview
// beside itself.
QStringList LinksOf(const QByteArray &page, const QString &file) {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(page) != page.size())
        return {QStringLiteral("(not written)")};
    out.close();
    QByteArray json;
    const QString script =
        TestSupport::SourceDir() + QStringLiteral("/tests/ui_preview/page_links.py");
    if (TestSupport::Run(QStringLiteral("python3"), {script, file}, &json) != 0)
        return {QStringLiteral("(not parsed)")};
    QStringList links;
    for (const QJsonValue &link : QJsonDocument::fromJson(json).array()) {
        const QJsonArray a = link.toArray();
        const QString address = a.at(0).toString();
        if (address.endsWith(QStringLiteral(".html")))
            links << address.section(QLatin1Char('/'), -1) + " | " + a.at(2).toString();
    }
    return links;
}

class PreviewFollowsList;

struct Edit {
    const char *name;
    // Readies the list first, where the edit needs it (a picture to check
    // must be unchecked); the preview settles before the edit.
    std::function<void(PreviewFollowsList &)> ready;
    std::function<void(PreviewFollowsList &)> make;
};

void PrintTo(const Edit &e, std::ostream *os) {
    *os << e.name;
}

class PreviewFollowsList : public BrowserTest::Fixture, public ::testing::WithParamInterface<Edit> {
  protected:
    void SetUp() override {
        BrowserTest::Fixture::SetUp();
        ZuvuroStrings::ShowPreviewWindow = true;
        w = OpenPhotos();
        list = w->ListPreview;
        // The folder's settings as it was opened, but: make pages leaves the
        // pictures' sizes as they are (it makes a JPEG of c.png all the same,
        // whose size on disk the captions then leave out).
        ZuvuroStrings::ResizeImagesWhileAll = false;
        ZuvuroStrings::FilesSizes = false;
        ZuvuroInterface::RefreshHTMLPreviewWindow();
        preview = PreviewHTMLIfAny();
        ASSERT_TRUE(preview);
        ASSERT_TRUE(Settled());
    }
    void TearDown() override {
        preview = nullptr;
        BrowserTest::Fixture::TearDown();
    }

    // Every rebuild the edits asked for is done.
    bool Settled() {
        return TestSupport::WaitUntil([&] { return !preview->RebuildWaiting(); });
    }

  public:
    void ClickCheck(int row) { TestSupport::ClickCheck(*list, row); }
    void Type(int row, int column, const QString &text) {
        TestSupport::TypeInCell(*list, row, column, text);
    }
    void DragSelectedRowTo(int position) { TestSupport::DragSelectedRowTo(*list, position); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(list->Tree(), Qt::Key(key), modifiers);
    }

    Ref<DialogPrevWindow> w;
    ListBox *list = nullptr;
    Ref<PreviewHTMLWindow> preview;
};

const Edit kEdits[] = {
    {"drag", [](auto &t) { t.list->SetListIndex(3); }, [](auto &t) { t.DragSelectedRowTo(0); }},
    {"alt_down", [](auto &t) { t.list->SetListIndex(0); },
     [](auto &t) { t.Key(Qt::Key_Down, Qt::AltModifier); }},
    {"alt_up", [](auto &t) { t.list->SetListIndex(4); },
     [](auto &t) { t.Key(Qt::Key_Up, Qt::AltModifier); }},
    {"rename", nullptr, [](auto &t) { t.Type(1, 1, QStringLiteral("sea.jpg")); }},
    {"uncheck", nullptr, [](auto &t) { t.ClickCheck(2); }},
    {"check", [](auto &t) { t.ClickCheck(2); }, [](auto &t) { t.ClickCheck(2); }},
    {"description", nullptr, [](auto &t) { t.Type(3, 2, QStringLiteral("Boats & gulls")); }},
    {"trash", [](auto &t) { t.list->SetListIndex(1); }, [](auto &t) { t.Key(Qt::Key_Backspace); }},
    {"file_new", nullptr, [](auto &) { ZuvuroFichiers::NewDoc(); }},
};

TEST_P(PreviewFollowsList, ThePreviewShowsWhatMakePagesWrites) {
    const Edit &edit = GetParam();
    if (edit.ready) {
        edit.ready(*this);
        ASSERT_TRUE(Settled());
    }
    const QString before = preview->s;
    edit.make(*this);
    ASSERT_TRUE(Settled());
    EXPECT_NE(preview->s, before) << "the page changed";
    const QStringList shown = LinksOf(preview->s.toLatin1(), Root() + "/preview.html");

    // Make pages for the folder the browser window has open, none after
    // File > New.
    QStringList written;
    if (const Ref<FolderItem> folder = ZuvuroFichiers::SelectedFolder) {
        ASSERT_TRUE(GalleryTest::RunMakeAll(folder));
        written = LinksOf(GalleryTest::ReadFile(Photo("index.html")), Root() + "/index.html");
        ASSERT_FALSE(written.isEmpty());
    }
    EXPECT_EQ(shown, written) << shown.join("\n").toStdString() << "\nagainst\n"
                              << written.join("\n").toStdString();
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Edits, PreviewFollowsList, ::testing::ValuesIn(kEdits),
                         TestSupport::NameOfCase());

} // namespace
