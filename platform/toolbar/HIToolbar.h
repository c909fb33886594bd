#pragma once
#include "framework/core/Ref.h"
#include "framework/ui/Event.h"
#include "platform/corefoundation/CFRuntime.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class HIToolbarItem;
class Window;

// One window's customisable toolbar. Made empty; Create then makes the
// toolbar, installs its handlers, enters it in the registry
// (HIToolbarModule), puts it on the window as a QToolBar named after this
// object and shows it. The object keeps the identifiers the user may place
// (registered with RegisterToolbarItem) and reports to its owner through
// the events below, raised synchronously on the main thread.
//
// The toolbar saves the user's arrangement by itself, under its identifier
// in the application's preferences; the default items apply while nothing
// is saved. Items are made when the toolbar asks for them (ItemCreated),
// each from its initial state.
//
// Hold the object in a Ref (MakeRef): the registry then keeps it alive
// until Destroy. One that is not held in a Ref is registered without being
// kept, and leaves the registry when it ends.
class HIToolbar : public std::enable_shared_from_this<HIToolbar> {
  public:
    // name: the name of the QToolBar on the window ("HIToolbarMain" for the
    // browser window's).
    explicit HIToolbar(const QString &name = QStringLiteral("HIToolbar"));
    virtual ~HIToolbar();
    HIToolbar(const HIToolbar &) = delete;
    HIToolbar &operator=(const HIToolbar &) = delete;

    QString Name() const { return name_; }
    CFTypeRef Handle() const { return pHandle; }
    // The identifier as the toolbar holds it; "" on failure.
    QString Identifier();
    // The window, nullptr before Create and once the window is gone.
    Window *Parent() const;

    void SetDisplayMode(int32_t mode);
    int32_t DisplayMode();
    void SetDisplaySize(int32_t size);
    int32_t DisplaySize();
    // Every failing status of the toolbar's services comes here and raises
    // Error.
    virtual void HandleError(int32_t status);
    void SetIsCustomizable(bool value);
    bool IsCustomizable();
    static constexpr int32_t kIsConfigurable() { return 2; }
    static constexpr int32_t kAutoSavesConfig() { return 1; }

    // True only when the toolbar was made, put on the window, shown and the
    // preferences synchronised; a missing window raises NilObjectException
    // once the toolbar has been made and registered.
    bool Create(Window *window, const QString &identifier, const QString &applicationIdentifier);
    // Adds an allowed identifier, once.
    void RegisterToolbarItem(const QString &identifier);
    int IndexOf(const QString &identifier) const;
    int Count() const { return int(pIdentifiers.size()); }
    // The allowed identifier at index; OutOfBoundsException outside them.
    QString Item(int index);
    // Synchronises the preferences and leaves the registry.
    void Destroy();
    void Destructor() { Destroy(); }

    // Raises DefaultItems with an empty list and answers it as filled.
    QStringList GetDefaultItems();
    // Raises ItemCreated; false without a handler.
    bool CreateItem(const Ref<HIToolbarItem> &item);
    void ClickItem(const QString &identifier);
    // Raises the change event of a kind (5 to 9), nothing for another.
    void TriggerEvent(int32_t kind);

    // The items now in the toolbar, each as a new object; the first with the
    // identifier, nil when none has it.
    std::vector<Ref<HIToolbarItem>> Items();
    Ref<HIToolbarItem> Item(const QString &identifier);
    // Adds an item of the identifier, when ItemCreated accepts it.
    void AppendItem(const QString &identifier);
    void InsertItem(int index, const QString &identifier);
    void RemoveItem(int index);

    // Before Create, these two raise NilObjectException (no window).
    void SetVisible(bool value);
    bool Visible();
    void ShowCustomizationSheet();

    // --- events
    Event<void(QStringList &items)> DefaultItems;
    Event<bool(const Ref<HIToolbarItem> &item)> ItemCreated;
    Event<void(int32_t code)> Error;
    Event<void(const QString &identifier)> ItemClicked;
    Event<void()> DisplayModeChanged;
    Event<void()> DisplaySizeChanged;
    Event<void()> LayoutChanged;
    Event<void()> ItemAdded;
    Event<void()> ItemRemoved;

  private:
    bool InstallCarbonEventsHandler();
    bool SynchronizePreferences();
    // Adds a new item of the identifier at index (-1: at the end).
    void AddItem(int index, const QString &identifier);
    Window &CheckedWindow() const;

    QString name_;
    CFTypeRef pHandle = 0;
    Window *pWindow = nullptr;
    QPointer<QMainWindow> nativeWindow_;
    QStringList pIdentifiers;
    QString pApplicationIdentifier;
};
