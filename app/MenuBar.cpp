#include "app/MenuBar.h"

#include "app/RecentMenus.h"
#include "app/WindowMenu.h"
#include "core/settings/ZuvuroInterfaceTexts.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/Exceptions.h"
#include "framework/threads/Application.h"
#include "persistence/DocumentCommands.h"
#include "persistence/RecentLists.h"

namespace {

Ref<MenuItem> NewItem(const QString &name, const QString &text, const QString &shortcut = {},
                      bool autoEnable = false, MenuItem::Kind kind = MenuItem::Plain) {
    return MakeRef<MenuItem>(name, text, shortcut, autoEnable, kind);
}

Ref<MenuItem> Separator(const QString &name, bool autoEnable = false) {
    return NewItem(name, QStringLiteral("-"), {}, autoEnable);
}

// The bar's single instance; the finaliser at exit releases it.
Ref<MenuBar> &TheBar() {
    static Ref<MenuBar> bar;
    return bar;
}

Ref<MenuItem> Find(const char *name) {
    Ref<MenuBar> bar = TheBar();
    if (bar.IsNil())
        bar = Menu();
    return bar->FindItem(QString::fromLatin1(name));
}

} // namespace

VignoraMenuBar::VignoraMenuBar() {
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
}

void VignoraMenuBar::RaiseApplicationEnabling(Application &app) {
    CallGuarded([] { AppMenus::Event_EnableMenuItems(); });
    MenuBar::RaiseApplicationEnabling(app);
}

void VignoraMenuBar::ListWindows() {
    AppMenus::ListShownWindows();
}

void VignoraMenuBar::Untitled1() {
    Append(NewItem(QStringLiteral("UntitledMenu10"), ZuvuroStrings::TextFile()));
    Ref<MenuItem> file = Child(QStringLiteral("UntitledMenu10"));
    file->Append(
        NewItem(QStringLiteral("FileNew"), ZuvuroInterface::TextNew(), QStringLiteral("Cmd+N")));
    file->Append(
        NewItem(QStringLiteral("FileOpen"), ZuvuroStrings::TextOpen(), QStringLiteral("Cmd+O")));
    file->Append(NewItem(QStringLiteral("FileHistory"), ZuvuroFichiers::OpenRecent()));
    file->Append(Separator(QStringLiteral("UntitledMenu13")));
    file->Append(
        NewItem(QStringLiteral("FileClose"), ZuvuroStrings::TextClose(), QStringLiteral("Cmd+W")));
    file->Append(
        NewItem(QStringLiteral("FileSave"), ZuvuroInterface::TextSave(), QStringLiteral("Cmd+S")));
    file->Append(NewItem(QStringLiteral("FileSaveAs"), ZuvuroInterface::TextSaveAs(),
                         QStringLiteral("Cmd+Shift+S")));
    file->Append(Separator(QStringLiteral("UntitledMenu12")));
    file->Append(NewItem(QStringLiteral("FileDiaporama"), ZuvuroStrings::TextDiaporama(),
                         QStringLiteral("Cmd+D")));
    file->Append(NewItem(QStringLiteral("FileTimedSlideshow"), ZuvuroStrings::TimedSlideshow(),
                         QStringLiteral("Cmd+Shift+D")));
    file->Append(Separator(QStringLiteral("UntitledMenu11")));
    file->Append(NewItem(QStringLiteral("FileQuit"), ZuvuroStrings::TextQuit(),
                         QStringLiteral("Cmd+Q"), true, MenuItem::QuitItem));

    Ref<MenuItem> history = file->Child(QStringLiteral("FileHistory"));
    Ref<MenuItem> firstDocument = NewItem(QStringLiteral("LastItem"), ZuvuroFichiers::NoHistory());
    firstDocument->Index = 0;
    history->Append(firstDocument);
    history->Append(Separator(QStringLiteral("UntitledMenu15")));
    Ref<MenuItem> firstFolder = NewItem(QStringLiteral("LastDirItem"), ZuvuroFichiers::NoHistory());
    firstFolder->Index = 0;
    history->Append(firstFolder);
    history->Append(Separator(QStringLiteral("UntitledMenu14")));
    history->Append(
        NewItem(QStringLiteral("OpenRecentClearHistory"), ZuvuroStrings::ClearHistory()));
}

void VignoraMenuBar::Untitled2() {
    Append(NewItem(QStringLiteral("EditMenu"), ZuvuroStrings::TextEdit()));
    Ref<MenuItem> edit = Child(QStringLiteral("EditMenu"));
    edit->Append(
        NewItem(QStringLiteral("EditUndo"), ZuvuroStrings::TextUndo(), QStringLiteral("Cmd+Z")));
    edit->Append(
        NewItem(QStringLiteral("EditCut"), ZuvuroStrings::TextCut(), QStringLiteral("Cmd+X")));
    edit->Append(
        NewItem(QStringLiteral("EditCopy"), ZuvuroStrings::TextCopy(), QStringLiteral("Cmd+C")));
    edit->Append(
        NewItem(QStringLiteral("EditPaste"), ZuvuroStrings::TextPaste(), QStringLiteral("Cmd+V")));
    edit->Append(Separator(QStringLiteral("UntitledMenu9")));
    edit->Append(NewItem(QStringLiteral("EditHelpSelectOrigin"), ZuvuroStrings::HelpSelectOrigin(),
                         QStringLiteral("Cmd+1")));
    edit->Append(NewItem(QStringLiteral("EditHelpReload"), ZuvuroStrings::HelpReload(),
                         QStringLiteral("Cmd+R")));
    edit->Append(Separator(QStringLiteral("UntitledMenu8")));
    edit->Append(NewItem(QStringLiteral("EditMakeAllHTML"), ZuvuroStrings::HelpCreateIndexHtml(),
                         QStringLiteral("Cmd+2")));
    edit->Append(NewItem(QStringLiteral("EditMakeAllHTM"), ZuvuroStrings::HelpMakeThumbs(),
                         QStringLiteral("Cmd+Shift+2")));
    edit->Append(Separator(QStringLiteral("UntitledMenu7")));
    edit->Append(NewItem(QStringLiteral("EditHelpShowPages"), ZuvuroStrings::HelpShowPages(),
                         QStringLiteral("Cmd+3")));
    edit->Append(Separator(QStringLiteral("UntitledMenu6")));
    edit->Append(NewItem(QStringLiteral("Edittitreprefs"), ZuvuroInterface::TitrePrefs(),
                         QStringLiteral("Cmd+,"), false, MenuItem::PrefsItem));
    edit->Append(NewItem(QStringLiteral("MenuAbout"), ZuvuroStrings::AboutVignora(), {}, false,
                         MenuItem::AboutItem));
}

void VignoraMenuBar::Untitled3() {
    Append(NewItem(QStringLiteral("ViewMenu"), ZuvuroStrings::TextView(), {}, true));
    Ref<MenuItem> view = Child(QStringLiteral("ViewMenu"));
    view->Append(NewItem(QStringLiteral("WindowFloatSettings"), ZuvuroStrings::TextFloatSettings(),
                         QStringLiteral("Cmd+L"), true));
    view->Append(NewItem(QStringLiteral("WindowPreview"), ZuvuroStrings::TextPreviewWindow(),
                         QStringLiteral("Cmd+P")));
    view->Append(Separator(QStringLiteral("UntitledSeparator0"), true));
    view->Append(
        NewItem(QStringLiteral("ViewCustomize"), ZuvuroStrings::TextViewCustomize(), {}, true));
}

void VignoraMenuBar::Untitled4() {
    Append(NewItem(QStringLiteral("MenuWindowMenu"), ZuvuroInterface::MenuWindow()));
    Ref<MenuItem> window = Child(QStringLiteral("MenuWindowMenu"));
    window->Append(NewItem(QStringLiteral("MenuWindowMenuMinimize"),
                           ZuvuroInterface::MenuMinimize(), QStringLiteral("Cmd+M"), true));
    window->Append(Separator(QStringLiteral("UntitledMenu2"), true));
    window->Append(NewItem(QStringLiteral("MenuWindowMenuBringAllToFront"),
                           ZuvuroInterface::MenuBringAllToFront()));
    window->Append(Separator(QStringLiteral("UntitledMenu1"), true));
    window->Append(
        NewItem(QStringLiteral("MenuWindowMenuNoneOpen"), ZuvuroInterface::MenuNoneOpen()));
}

Ref<MenuBar> Menu() {
    Ref<MenuBar> &bar = TheBar();
    if (bar.IsNil()) {
        bar = MakeRef<VignoraMenuBar>();
        MenuBar::Install(bar);
    }
    return bar;
}

Ref<MenuItem> FileNew() {
    return Find("FileNew");
}
Ref<MenuItem> FileOpen() {
    return Find("FileOpen");
}
Ref<MenuItem> FileHistory() {
    return Find("FileHistory");
}
Ref<MenuItem> OpenRecentClearHistory() {
    return Find("OpenRecentClearHistory");
}
Ref<MenuItem> FileClose() {
    return Find("FileClose");
}
Ref<MenuItem> FileSave() {
    return Find("FileSave");
}
Ref<MenuItem> FileSaveAs() {
    return Find("FileSaveAs");
}
Ref<MenuItem> FileDiaporama() {
    return Find("FileDiaporama");
}
Ref<MenuItem> FileTimedSlideshow() {
    return Find("FileTimedSlideshow");
}
Ref<MenuItem> FileQuit() {
    return Find("FileQuit");
}
Ref<MenuItem> EditUndo() {
    return Find("EditUndo");
}
Ref<MenuItem> EditHelpSelectOrigin() {
    return Find("EditHelpSelectOrigin");
}
Ref<MenuItem> EditHelpReload() {
    return Find("EditHelpReload");
}
Ref<MenuItem> EditMakeAllHTML() {
    return Find("EditMakeAllHTML");
}
Ref<MenuItem> EditMakeAllHTM() {
    return Find("EditMakeAllHTM");
}
Ref<MenuItem> EditHelpShowPages() {
    return Find("EditHelpShowPages");
}
Ref<MenuItem> Edittitreprefs() {
    return Find("Edittitreprefs");
}
Ref<MenuItem> MenuAbout() {
    return Find("MenuAbout");
}
Ref<MenuItem> WindowFloatSettings() {
    return Find("WindowFloatSettings");
}
Ref<MenuItem> WindowPreview() {
    return Find("WindowPreview");
}
Ref<MenuItem> MenuWindowMenuBringAllToFront() {
    return Find("MenuWindowMenuBringAllToFront");
}
Ref<MenuItem> MenuWindowMenuNoneOpen() {
    return Find("MenuWindowMenuNoneOpen");
}
