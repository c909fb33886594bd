#pragma once
#include "framework/ui/Event.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolBar>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QToolButton;
class Window;
class QKeyEvent;
class QToolButton;
class Toolbar;

// The identifiers of the items that a toolbar makes and runs itself: the
// item that opens the customisation sheet, and the separator and spaces.
namespace StandardToolbarItem {
inline const QString Customize = QStringLiteral("com.apple.hitoolbox.toolbar.customize");
inline const QString Separator = QStringLiteral("com.apple.hitoolbox.toolbar.separator");
inline const QString Space = QStringLiteral("com.apple.hitoolbox.toolbar.space");
inline const QString FlexibleSpace = QStringLiteral("com.apple.hitoolbox.toolbar.flexiblespace");
bool IsStandard(const QString &identifier);
// What the customisation sheet calls a standard item; Caption marks its
// access key, as the item's label takes it.
QString Label(const QString &identifier);
QString Caption(const QString &identifier);
} // namespace StandardToolbarItem

// The system icons a toolbar item may show, by creator and type codes: the
// toolbar's delete icon is "macs", "tdel". A null image for any other.
QImage SystemToolbarIcon(quint32 creator, quint32 type);

// One item of a window's toolbar: what the toolbar keeps for it and the
// QAction that shows it. The action is named by the item's identifier, takes
// the label as text, the short help text as tool tip, the long one as status
// tip, and is checked while the item is selected.
//
// The action is the truth for the enabled and selected states, so code that
// reaches the action directly (by its name) and the item's own accessors
// always agree. A click never changes the selected state by itself: the
// owner decides, in its click handler.
//
// An item belongs to the toolbar that holds it (its QObject parent); one
// that no toolbar holds belongs to whoever made it.
class ToolbarItem : public QObject {
    Q_OBJECT

  public:
    // Attribute bits.
    // StandsApart is the program's own: an item whose command is not taken
    // back (the Trash) comes last in the menu of the items that do not fit,
    // after a separator, so that arrowing along the menu never ends on it.
    enum Attribute {
        AllowDuplicates = 1,
        CantBeRemoved = 2,
        AnchoredLeft = 4,
        Selected = 128,
        StandsApart = 256
    };

    // A new item, enabled and not selected, without label, help or image.
    // The standard identifiers make their standard items.
    explicit ToolbarItem(const QString &identifier, int attributes = 0);
    ~ToolbarItem() override;

    QString Identifier() const { return identifier_; }
    bool IsStandard() const { return StandardToolbarItem::IsStandard(identifier_); }
    // The toolbar that holds the item; nullptr when none does.
    ::Toolbar *Toolbar() const;

    // The label as the toolbar shows it; it is set as a caption, with its
    // access key marked as the catalogue writes captions ("&Crop", "&&" for
    // an "&" itself), which the menu of the items that do not fit offers.
    QString Label() const { return label_; }
    QString Caption() const { return caption_; }
    void SetLabel(const QString &caption);
    QString HelpText() const { return help_; }
    QString LongHelpText() const { return longHelp_; }
    void SetHelpText(const QString &shortText, const QString &longText);

    bool Enabled() const;
    void SetEnabled(bool enabled);
    int Attributes() const;
    void ChangeAttributes(int set, int clear);

    quint32 CommandID() const { return command_; }
    void SetCommandID(quint32 command) { command_ = command; }

    // The picture shown, made 32 x 32 (smaller pictures are centred).
    QImage Image() const { return image_; }
    void SetImage(const QImage &image);

    QAction *Action() const { return action_; }

  private:
    QString identifier_;
    QString label_, caption_, help_, longHelp_;
    int attributes_ = 0; // every bit but Selected, which the action holds
    quint32 command_ = 0;
    QImage image_;
    QAction *action_ = nullptr;
};

// A window's customisable toolbar: a QToolBar on the window, filled with the
// arrangement saved under the toolbar's identifier or, when none is saved,
// with the owner's default items. The owner answers the toolbar's requests
// through the events below; the toolbar asks them when it fills itself
// (after the event loop has run once since it was attached, or at the first
// call that needs the items) and when the user customises it.
//
// The arrangement is saved, when the toolbar auto-saves, in the preferences
// of its application ($XDG_CONFIG_HOME/<application identifier>.plist, see
// ToolbarArrangement.h) whenever it changes. The saved list is outside
// input: only identifiers that the owner allows or standard ones are used.
class Toolbar : public QObject {
    Q_OBJECT

  public:
    enum Attribute { AutoSavesConfig = 1, IsConfigurable = 2 };
    enum DisplayMode { DefaultMode = 0, IconAndLabel = 1, IconOnly = 2, LabelOnly = 3 };
    enum DisplaySize { DefaultSize = 0, NormalSize = 1, SmallSize = 2 };
    // Kinds of change told through Changed.
    enum Change {
        ItemAdded = 5,
        ItemRemoved = 6,
        DisplayModeChanged = 7,
        DisplaySizeChanged = 8,
        LayoutChanged = 9
    };

    Toolbar(const QString &identifier, const QString &applicationIdentifier, int attributes);
    ~Toolbar() override;

    // --- the owner's answers
    Event<QStringList()> DefaultIdentifiers;
    Event<QStringList()> AllowedIdentifiers;
    // A new item for the identifier, which the toolbar takes over; nullptr
    // leaves the identifier to the toolbar: a standard identifier then gets
    // the standard item, any other nothing.
    Event<ToolbarItem *(const QString &identifier)> CreateItem;
    Event<void(int change)> Changed;
    // The user clicked an item (not a standard one).
    Event<void(ToolbarItem *item)> ItemClicked;

    QString Identifier() const { return identifier_; }
    QString ApplicationIdentifier() const { return application_; }
    int Attributes() const { return attributes_; }
    void ChangeAttributes(int set, int clear);
    int DisplayMode() const { return displayMode_; }
    void SetDisplayMode(int mode);
    int DisplaySize() const { return displaySize_; }
    void SetDisplaySize(int size);

    // Puts the toolbar (a QToolBar of that name) on the window, which then
    // owns it. False when the window is missing or already carries one.
    bool AttachTo(Window *window, const QString &name);
    QToolBar *Widget() const { return widget_; }
    QMainWindow *NativeWindow() const;
    void SetVisible(bool visible);
    bool IsVisible() const;
    // Draws the line between the toolbar and the window's content.
    void SetContentSeparator(bool shown);

    // --- the items, in the toolbar's order
    std::vector<ToolbarItem *> Items();
    int Count();
    QStringList Arrangement();
    // Takes the item over and shows it at index (clamped; -1 at the end).
    // False, and the item is not taken, when it is missing or held already.
    bool InsertItem(ToolbarItem *item, int index);
    bool AppendItem(ToolbarItem *item) { return InsertItem(item, -1); }
    // Removes and deletes the item at index; false outside the items.
    bool RemoveItemAt(int index);
    bool MoveItem(int from, int to);
    // Replaces every item with new items of the owner's default set.
    void UseDefaultItems();

    // An item made through the owner for the identifier (see CreateItem),
    // not yet in the toolbar; nullptr when none is made.
    ToolbarItem *MakeItem(const QString &identifier);
    // The identifiers the owner allows, each once, in its order.
    QStringList Allowed();

    // Opens the customisation sheet on the toolbar's window.
    void ShowCustomizationSheet();
    // Writes an arrangement that could not be written yet; true when nothing
    // is left to write.
    bool SynchronizePreferences();
    // The same for every toolbar of the application.
    static bool SynchronizeApplication(const QString &applicationIdentifier);
    // The toolbar the window carries, nullptr when none.
    static Toolbar *OfWindow(const Window *window);

  private:
    void EnsureFilled();
    void Fill(const QStringList &identifiers);
    void Place(ToolbarItem *item, int index);
    void Saved();
    void ApplyDisplay();
    void MenuForHiddenItems();
    void ShowHiddenItems(QToolButton *more);
    // Marks the access keys of the menu's entries; answers their texts as
    // they were, to be put back.
    static QHash<QAction *, QString> KeyEveryEntry(QMenu &menu,
                                                   const QHash<QAction *, QString> &captions);
    // Full keyboard access: Ctrl+F5 in the window puts the focus on the
    // first item; Left and Right (or Tab and Shift+Tab) go from item to
    // item, the overflow button included; Space or Return clicks; Escape
    // gives the focus back to where it was.
    void KeyboardAccess();
    std::vector<QToolButton *> ReachableButtons() const;
    void FocusButton(QToolButton *button);
    bool ButtonKey(QToolButton *button, QKeyEvent *key);
    QPointer<QWidget> focusBefore_;
    QSet<QToolButton *> hooked_;
    void Clicked(ToolbarItem *item);

    QString identifier_;
    QString application_;
    int attributes_ = 0;
    int displayMode_ = DefaultMode;
    int displaySize_ = DefaultSize;
    QPointer<QToolBar> widget_;
    std::vector<ToolbarItem *> items_;
    QPointer<ToolbarItem> clicked_; // the item whose click runs now
    bool filled_ = false;
    bool filling_ = false;
    bool savePending_ = false;
};
