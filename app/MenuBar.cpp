/*
 * Builds the program's menu bar once and hands out its items by name. The constructor runs four
 * builders, one for each top-level menu, and Menu keeps the finished bar and installs it. The
 * accessors at the end go through Find, which builds the bar if nobody has asked for it yet and
 * then searches it. The internal names are therefore keys: the builders, the accessors and the
 * MenuItem fields of the command table must spell them alike, while the visible texts may change
 * with the language.
 */
#include "app/MenuBar.h"

#include "app/RecentMenus.h"
#include "app/WindowMenu.h"
#include "core/settings/ZuvuroInterfaceTexts.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/AccessKeys.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/threads/Application.h"
#include "persistence/DocumentCommands.h"
#include "persistence/RecentLists.h"

namespace {

// text: the catalogue's, with its access key marked.
Ref<MenuItem> NewItem(const QString &name, const QString &text, const QString &shortcut = {},
                      bool autoEnable = false, MenuItem::Kind kind = MenuItem::Plain) {
    // The item is created without text, and the text goes in through SetMarkedText, because it
    // carries an access key mark that the constructor is not given to handle.
    Ref<MenuItem> item = MakeRef<MenuItem>(name, QString(), shortcut, autoEnable, kind);
    item->SetMarkedText(text);
    return item;
}

// A separator is an ordinary item whose text is a single hyphen; it still gets a name of its own,
// like any other item.
Ref<MenuItem> Separator(const QString &name, bool autoEnable = false) {
    return NewItem(name, QStringLiteral("-"), {}, autoEnable);
}

// The bar's single instance; the finaliser at exit releases it.
Ref<MenuBar> &TheBar() {
    // Handed out by reference, so that Menu can fill this very variable and later calls see the
    // bar.
    static Ref<MenuBar> bar;
    return bar;
}

// Must not be reached from the builders below: the bar is stored only after its constructor has
// returned, so a lookup made during construction would find none, call Menu and start building
// another bar, without end. The builders use Child on what they have just appended instead.
Ref<MenuItem> Find(const char *name) {
    Ref<MenuBar> bar = TheBar();
    if (bar.IsNil())
        bar = Menu();
    return bar->FindItem(QString::fromLatin1(name));
}

} // namespace

// The order of these calls is the order of the menus on the bar: File, Edit, View, Window.
VignoraMenuBar::VignoraMenuBar() {
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
}

void VignoraMenuBar::RaiseApplicationEnabling(Application &app) {
    // The program's own enabling comes before the base class's part, and is wrapped in CallGuarded
    // so that a failure in it does not keep that part from running.
    CallGuarded([] { AppMenus::Event_EnableMenuItems(); });
    MenuBar::RaiseApplicationEnabling(app);
}

void VignoraMenuBar::ListWindows() {
    AppMenus::ListShownWindows();
}

void VignoraMenuBar::Untitled1() {
    Append(NewItem(QStringLiteral("UntitledMenu10"), ZuvuroStrings::Marked::TextFile()));
    // The new item was passed straight to Append, so it is fetched back by name to receive its
    // entries; the two spellings must match.
    Ref<MenuItem> file = Child(QStringLiteral("UntitledMenu10"));
    file->Append(NewItem(QStringLiteral("FileNew"), ZuvuroInterface::Marked::TextNew(),
                         QStringLiteral("Cmd+N")));
    file->Append(NewItem(QStringLiteral("FileOpen"), ZuvuroStrings::Marked::TextOpen(),
                         QStringLiteral("Cmd+O")));
    // The marked text is looked up by its catalogue key, with the plain OpenRecent text passed
    // along as the second argument.
    file->Append(NewItem(QStringLiteral("FileHistory"),
                         Localization::GetMarkedString(QStringLiteral("ZuvuroFichiers.OpenRecent"),
                                                       ZuvuroFichiers::OpenRecent())));
    file->Append(Separator(QStringLiteral("UntitledMenu13")));
    file->Append(NewItem(QStringLiteral("FileClose"), ZuvuroStrings::Marked::TextClose(),
                         QStringLiteral("Cmd+W")));
    file->Append(NewItem(QStringLiteral("FileSave"), ZuvuroInterface::Marked::TextSave(),
                         QStringLiteral("Cmd+S")));
    file->Append(NewItem(QStringLiteral("FileSaveAs"), ZuvuroInterface::Marked::TextSaveAs(),
                         QStringLiteral("Cmd+Shift+S")));
    file->Append(Separator(QStringLiteral("UntitledMenu12")));
    file->Append(NewItem(QStringLiteral("FileDiaporama"), ZuvuroStrings::Marked::TextDiaporama(),
                         QStringLiteral("Cmd+D")));
    file->Append(NewItem(QStringLiteral("FileTimedSlideshow"),
                         ZuvuroStrings::Marked::TimedSlideshow(), QStringLiteral("Cmd+Shift+D")));
    file->Append(Separator(QStringLiteral("UntitledMenu11")));
    // The one entry of this menu created with autoEnable true; its kind, QuitItem, sets it apart
    // from the plain items.
    file->Append(NewItem(QStringLiteral("FileQuit"), ZuvuroStrings::Marked::TextQuit(),
                         QStringLiteral("Cmd+Q"), true, MenuItem::QuitItem));

    // The submenu starts with one placeholder for documents and one for folders, each followed by
    // a separator, and ends with the command that clears the history.
    Ref<MenuItem> history = file->Child(QStringLiteral("FileHistory"));
    // NewItem expects text with access key marks, and NoHistory is plain text, so Unmarked
    // converts it first.
    Ref<MenuItem> firstDocument =
        NewItem(QStringLiteral("LastItem"), AccessKeys::Unmarked(ZuvuroFichiers::NoHistory()));
    firstDocument->Index = 0;
    history->Append(firstDocument);
    history->Append(Separator(QStringLiteral("UntitledMenu15")));
    Ref<MenuItem> firstFolder =
        NewItem(QStringLiteral("LastDirItem"), AccessKeys::Unmarked(ZuvuroFichiers::NoHistory()));
    // Folders count from 0 on their own, apart from the documents; the names LastItem and
    // LastDirItem tell the two series apart.
    firstFolder->Index = 0;
    history->Append(firstFolder);
    history->Append(Separator(QStringLiteral("UntitledMenu14")));
    history->Append(
        NewItem(QStringLiteral("OpenRecentClearHistory"), ZuvuroStrings::Marked::ClearHistory()));
}

void VignoraMenuBar::Untitled2() {
    Append(NewItem(QStringLiteral("EditMenu"), ZuvuroStrings::Marked::TextEdit()));
    Ref<MenuItem> edit = Child(QStringLiteral("EditMenu"));
    edit->Append(NewItem(QStringLiteral("EditUndo"), ZuvuroStrings::Marked::TextUndo(),
                         QStringLiteral("Cmd+Z")));
    edit->Append(NewItem(QStringLiteral("EditCut"), ZuvuroStrings::Marked::TextCut(),
                         QStringLiteral("Cmd+X")));
    edit->Append(NewItem(QStringLiteral("EditCopy"), ZuvuroStrings::Marked::TextCopy(),
                         QStringLiteral("Cmd+C")));
    edit->Append(NewItem(QStringLiteral("EditPaste"), ZuvuroStrings::Marked::TextPaste(),
                         QStringLiteral("Cmd+V")));
    edit->Append(Separator(QStringLiteral("UntitledMenu9")));
    edit->Append(NewItem(QStringLiteral("EditHelpSelectOrigin"),
                         ZuvuroStrings::Marked::HelpSelectOrigin(), QStringLiteral("Cmd+1")));
    edit->Append(NewItem(QStringLiteral("EditHelpReload"), ZuvuroStrings::Marked::HelpReload(),
                         QStringLiteral("Cmd+R")));
    edit->Append(Separator(QStringLiteral("UntitledMenu8")));
    // This name and EditMakeAllHTM below differ only in the last letter, yet they send different
    // commands: ForMenuItem finds the MKPG row (pages) for this one and the MKTS row (thumbnails)
    // for the other.
    edit->Append(NewItem(QStringLiteral("EditMakeAllHTML"),
                         ZuvuroStrings::Marked::HelpCreateIndexHtml(), QStringLiteral("Cmd+2")));
    edit->Append(NewItem(QStringLiteral("EditMakeAllHTM"), ZuvuroStrings::Marked::HelpMakeThumbs(),
                         QStringLiteral("Cmd+Shift+2")));
    edit->Append(Separator(QStringLiteral("UntitledMenu7")));
    edit->Append(NewItem(QStringLiteral("EditHelpShowPages"),
                         ZuvuroStrings::Marked::HelpShowPages(), QStringLiteral("Cmd+3")));
    edit->Append(Separator(QStringLiteral("UntitledMenu6")));
    // PrefsItem here and AboutItem below mark the entries by role; neither is created with
    // autoEnable, unlike the quit item.
    edit->Append(NewItem(QStringLiteral("Edittitreprefs"), ZuvuroInterface::Marked::TitrePrefs(),
                         QStringLiteral("Cmd+,"), false, MenuItem::PrefsItem));
    edit->Append(NewItem(QStringLiteral("MenuAbout"), ZuvuroStrings::Marked::AboutVignora(), {},
                         false, MenuItem::AboutItem));
}

void VignoraMenuBar::Untitled3() {
    // The only top-level menu created with autoEnable true. Of its entries, WindowPreview alone
    // leaves it false.
    Append(NewItem(QStringLiteral("ViewMenu"), ZuvuroStrings::Marked::TextView(), {}, true));
    Ref<MenuItem> view = Child(QStringLiteral("ViewMenu"));
    view->Append(NewItem(QStringLiteral("WindowFloatSettings"),
                         ZuvuroStrings::Marked::TextFloatSettings(), QStringLiteral("Cmd+L"),
                         true));
    view->Append(NewItem(QStringLiteral("WindowPreview"),
                         ZuvuroStrings::Marked::TextPreviewWindow(), QStringLiteral("Cmd+P")));
    view->Append(Separator(QStringLiteral("UntitledSeparator0"), true));
    view->Append(NewItem(QStringLiteral("ViewCustomize"),
                         ZuvuroStrings::Marked::TextViewCustomize(), {}, true));
}

void VignoraMenuBar::Untitled4() {
    Append(NewItem(QStringLiteral("MenuWindowMenu"), ZuvuroInterface::Marked::MenuWindow()));
    Ref<MenuItem> window = Child(QStringLiteral("MenuWindowMenu"));
    window->Append(NewItem(QStringLiteral("MenuWindowMenuMinimize"),
                           ZuvuroInterface::Marked::MenuMinimize(), QStringLiteral("Cmd+M"), true));
    window->Append(Separator(QStringLiteral("UntitledMenu2"), true));
    window->Append(NewItem(QStringLiteral("MenuWindowMenuBringAllToFront"),
                           ZuvuroInterface::Marked::MenuBringAllToFront()));
    window->Append(Separator(QStringLiteral("UntitledMenu1"), true));
    // Placed last, after its own separator, so that it stands apart from the window commands
    // above.
    window->Append(
        NewItem(QStringLiteral("MenuWindowMenuNoneOpen"), ZuvuroInterface::Marked::MenuNoneOpen()));
}

Ref<MenuBar> Menu() {
    Ref<MenuBar> &bar = TheBar();
    if (bar.IsNil()) {
        // bar refers to the variable inside TheBar, so the new bar is stored before Install runs;
        // a lookup made during the installation finds it and does not build a second one.
        bar = MakeRef<VignoraMenuBar>();
        MenuBar::Install(bar);
    }
    return bar;
}

// These accessors keep no item of their own: each call searches the bar again by name. The
// compiler does not check the names, so renaming an item in a builder means changing its accessor
// too.
Ref<MenuItem> FileNew() {
    return Find("FileNew");
}
Ref<MenuItem> FileOpen() {
    return Find("FileOpen");
}
Ref<MenuItem> FileHistory() {
    return Find("FileHistory");
}
// This item lies inside FileHistory, itself inside the File menu, so the lookup relies on FindItem
// searching submenus and not just the top level.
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
// The thumbnails entry, not the pages one: the name lacks the final L.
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
// Despite its name, this item stands in the View menu, not the Window menu.
Ref<MenuItem> WindowPreview() {
    return Find("WindowPreview");
}
Ref<MenuItem> MenuWindowMenuBringAllToFront() {
    return Find("MenuWindowMenuBringAllToFront");
}
Ref<MenuItem> MenuWindowMenuNoneOpen() {
    return Find("MenuWindowMenuNoneOpen");
}
