// Every window shows the model after each file read: opening a folder,
// choosing a settings set and File > New each announce one reload through
// the settings registry, and the drawer and the HTML preview follow it.
#include "app/MenuCommands.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/EditField.h"
#include "framework/ui/PopupMenu.h"
#include "gallery/HTMLHelpers.h"
#include "persistence/DocumentCommands.h"
#include "persistence/FileTypeSetup.h"
#include "persistence/SettingsSets.h"
#include "persistence/SourceFolder.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"
#include "ui/drawer/FloatSettings.h"
#include "ui/preview/PreviewHTML.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const Color kFormer = Color::RGB(17, 34, 51); // what the former folder's settings left

class WindowsFollowReloads : public ::testing::TestWithParam<const char *> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        qputenv("XDG_CONFIG_HOME", (dir_.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (dir_.path() + "/data").toUtf8());
        ASSERT_TRUE(QDir().mkpath(dir_.path() + "/data") && QDir().mkpath(dir_.path() + "/config"));
        ZuvuroFichiers::RegisterFileTypes();
        Localization::SetLanguage(QString::fromLatin1(GetParam()));
        folder_ = dir_.path() + "/Holidays";
        ASSERT_TRUE(QDir().mkpath(folder_));
        for (int i = 1; i <= 7; ++i)
            TestSupport::MakePicture(folder_ + QStringLiteral("/p%1.jpg").arg(i));
        ZuvuroFichiers::PrefsParDefaut();
        ZuvuroFichiers::SettingsParDefaut();
        // The defaults leave the chosen settings set as it was; a first run
        // has none chosen, whatever an earlier case chose.
        ZuvuroStrings::SelectedSettingsNumber = 0;
        ZuvuroStrings::SelectedSettingsName.clear();
        ZuvuroFichiers::SelectedFolder = nullptr;
        ZuvuroStrings::DirtyDoc = false;
        ZuvuroStrings::ShowSettingsWindow = true;
        ZuvuroStrings::ShowPreviewWindow = true;
        AppMenus::ShowSettingsDrawer();
        // The former state the windows show: a colour and a title of their own.
        ZuvuroStrings::PutColorhtml = true;
        Assign("ZuvuroHTML.ColorHTML", kFormer);
        Assign("ZuvuroStrings.PageTitle", QStringLiteral("Former"));
        drawer_ = FloatSettings();
        ASSERT_EQ(Swatch(), kFormer.ToQColor());
    }
    void TearDown() override {
        ZuvuroStrings::ShowPreviewWindow = false;
        // The settings the case changed left the document modified; nothing
        // is left to ask about when the windows close.
        ZuvuroStrings::DirtyDoc = false;
        ZuvuroStrings::Dirty = false;
        drawer_ = nullptr;
        EXPECT_TRUE(TestSupport::CloseAllWindows());
        ZuvuroFichiers::SelectedFolder = nullptr;
        Localization::SetLanguage({});
    }

    static void Assign(const char *setting, const SettingsRegistry::Value &value) {
        SettingsRegistry::Assign(*SettingsRegistry::Find(setting), value);
    }
    // The background colour's swatch as the drawer paints it.
    QColor Swatch() {
        const QImage shown = drawer_->Get<Canvas>(QStringLiteral("cvhtml"))->Render();
        return shown.pixelColor(shown.width() / 2, shown.height() / 2);
    }
    QString Caption() {
        return drawer_->Get<BevelButton>(QStringLiteral("BevelReveal"))->Caption();
    }
    QString DrawerTitle() { return drawer_->Get<EditField>(QStringLiteral("EditTitle"))->Text(); }
    // The preview once it has rebuilt its page for the folder.
    Ref<PreviewHTMLWindow> PreviewOf(const QString &title) {
        Ref<PreviewHTMLWindow> preview;
        TestSupport::WaitUntil([&] {
            preview = PreviewHTMLIfAny();
            return preview && preview->Title() == title;
        });
        return preview;
    }
    // The page shows the colour the settings hold now, not the former one.
    void ExpectPageColours(const PreviewHTMLWindow &preview) {
        const QString page = preview.s;
        EXPECT_FALSE(page.contains(ZuvuroHTML::Color2HTMLColor(kFormer)));
        if (ZuvuroStrings::PutColorhtml) {
            EXPECT_TRUE(page.contains(QStringLiteral("BGCOLOR=\"#") +
                                      ZuvuroHTML::Color2HTMLColor(ZuvuroHTML::ColorHTML)));
        }
    }

    QTemporaryDir dir_;
    QString folder_;
    Ref<FloatSettingsWindow> drawer_;
};

TEST_P(WindowsFollowReloads, OpeningAFolderShowsItsSettingsCountAndTitleEverywhere) {
    ZuvuroFichiers::SaveOrigin(GetFolderItem(folder_));
    ASSERT_TRUE(TestSupport::WaitUntil(
        [] { return ZuvuroFichiers::n == 6 && Thread::ActiveCount() == 0; }, 20000));
    // The folder's settings are the defaults (no set chosen).
    const auto colour = std::get<Color>(
        SettingsRegistry::DefaultOf(*SettingsRegistry::Find("ZuvuroHTML.ColorHTML")));
    EXPECT_EQ(ZuvuroHTML::ColorHTML, colour);
    EXPECT_EQ(Swatch(), colour.ToQColor()) << "the drawer paints the folder's colour";
    EXPECT_TRUE(Caption().endsWith(QStringLiteral("Holidays (7)"))) << Caption();
    EXPECT_EQ(DrawerTitle(), "Holidays");
    EXPECT_EQ(ZuvuroStrings::PageTitle, "Holidays");
    Ref<PreviewHTMLWindow> preview = PreviewOf(QStringLiteral("Holidays"));
    ASSERT_TRUE(preview) << "the preview rebuilds with the folder's title";
    EXPECT_EQ(preview->Title(), DrawerTitle());
    ExpectPageColours(*preview);
}

TEST_P(WindowsFollowReloads, ChoosingASettingsSetShowsItEverywhere) {
    ZuvuroFichiers::SaveOrigin(GetFolderItem(folder_));
    ASSERT_TRUE(TestSupport::WaitUntil(
        [] { return ZuvuroFichiers::n == 6 && Thread::ActiveCount() == 0; }, 20000));
    // A set of the user's with a colour of its own, then the former colour.
    const Color own = Color::RGB(200, 10, 90);
    Assign("ZuvuroHTML.ColorHTML", own);
    ZuvuroFichiers::SaveSettingsInFile(QStringLiteral("Mine"));
    drawer_->ShowSettings();
    Assign("ZuvuroHTML.ColorHTML", kFormer);
    ZuvuroStrings::PutColorhtml = true;
    auto *sets = drawer_->Get<PopupMenu>(QStringLiteral("PopupSettings"));
    int mine = -1;
    for (int row = 0; row < sets->ListCount(); ++row)
        if (sets->List(row) == QLatin1String("Mine"))
            mine = row;
    ASSERT_GE(mine, 0) << "the set is listed";
    const int before = PreviewHTML()->RebuildCount();
    sets->SetListIndex(mine);
    EXPECT_EQ(ZuvuroHTML::ColorHTML, own);
    EXPECT_EQ(Swatch(), own.ToQColor());
    EXPECT_TRUE(Caption().endsWith(QStringLiteral("(7)"))) << Caption();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return PreviewHTML()->RebuildCount() > before; }));
    EXPECT_EQ(PreviewHTML()->Title(), DrawerTitle());
    ExpectPageColours(*PreviewHTML());
}

TEST_P(WindowsFollowReloads, FileNewShowsTheNewDocumentsSettings) {
    Assign("ZuvuroStrings.PageTitle", QString());
    ZuvuroFichiers::NewDoc();
    const auto colour = std::get<Color>(
        SettingsRegistry::DefaultOf(*SettingsRegistry::Find("ZuvuroHTML.ColorHTML")));
    EXPECT_EQ(Swatch(), colour.ToQColor());
    // No folder: the bar names none, and an empty title is the catalogue's.
    const QString folderIs = Localization::GetLocalizedString(
        QStringLiteral("ZuvuroStrings.StaticFolderIs"), QStringLiteral("Folder : "));
    EXPECT_EQ(Caption(), folderIs);
    EXPECT_EQ(DrawerTitle(), ZuvuroStrings::PageTitle);
    EXPECT_EQ(DrawerTitle(), QString::fromUtf8(GetParam() == std::string("fr") ? "Titre de la page"
                                                                               : "Page title"));
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowsFollowReloads, ::testing::Values("en", "fr"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
