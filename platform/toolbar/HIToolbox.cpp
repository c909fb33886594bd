/*
 * Implements the toolbox calls on top of the framework's Toolbar and ToolbarItem, which callers
 * know only by handle. Each call turns its handle back into an object and answers paramErr when
 * that fails. In the other direction, Bind hooks a new toolbar's callbacks to Dispatch, which runs
 * the handlers installed for a handle; requests and answers travel as parameters of a
 * ToolboxEvent. A created object belongs to its handle until a toolbar takes the item in, when
 * CFRuntimeDisown ends that ownership. Window attributes are kept on the native window itself.
 */
#include "platform/toolbar/HIToolbox.h"

#include "framework/core/Strings.h"
#include "framework/ui/Toolbar.h"
#include "framework/ui/Window.h"

#include <QMainWindow>
#include <QVariant>
#include <unordered_map>

namespace HIToolbox {

namespace {

uint32_t Code(const char *text) {
    return Text::CodeFromText(QString::fromLatin1(text));
}

QString TextOf(CFTypeRef string) {
    return CFRuntimeStringValue(string);
}

// Makes a new string whose count the caller must release or pass on, as the Copy functions below
// do.
CFTypeRef NewString(const QString &text) {
    return CFStringCreateWithCharacters(reinterpret_cast<const char16_t *>(text.utf16()),
                                        CFIndex(text.size()));
}

::Toolbar *ToolbarOf(CFTypeRef ref) {
    // The callers count on null for a handle that is not a toolbar's.
    return static_cast<::Toolbar *>(CFRuntimeObject(ref, ToolbarTypeID()));
}

ToolbarItem *ItemOf(CFTypeRef ref) {
    return static_cast<ToolbarItem *>(CFRuntimeObject(ref, ToolbarItemTypeID()));
}

// --- handlers

struct Installed {
    // One call of InstallEventHandler: the handler, the events it wants, and the userData handed
    // back to it at each of them.
    EventHandler handler;
    std::vector<EventTypeSpec> types;
    int32_t userData;

    // Class and kind must match within the same entry, since kinds repeat between classes: 8 may
    // be a "tbar" notification or a "tbit" click.
    bool Serves(const ToolboxEvent &event) const {
        for (const EventTypeSpec &t : types)
            if (t.eventClass == event.Class() && t.eventKind == event.Kind())
                return true;
        return false;
    }
};

// Never destroyed, like the runtime's table: toolbars may still send
// events while the program ends.
std::unordered_map<CFTypeRef, std::vector<Installed>> &Handlers() {
    static auto *handlers = new std::unordered_map<CFTypeRef, std::vector<Installed>>;
    return *handlers;
}

// Tries the target's handlers in the order they were installed. The first status other than
// eventNotHandledErr ends the walk, so an error from one handler also keeps the later ones from
// running.
OSStatus Dispatch(CFTypeRef target, ToolboxEvent &event) {
    auto it = Handlers().find(target);
    if (it == Handlers().end())
        return eventNotHandledErr;
    // A handler may install others meanwhile: walk a copy.
    const std::vector<Installed> installed = it->second;
    for (const Installed &h : installed) {
        if (!h.Serves(event))
            continue;
        // No next handler is passed on; a handler that wants the following one to run returns
        // eventNotHandledErr.
        const OSStatus status = h.handler(0, event, h.userData);
        if (status != eventNotHandledErr)
            return status;
    }
    return eventNotHandledErr;
}

// The identifiers that the toolbar's handlers put into the event's array.
QStringList AskIdentifiers(CFTypeRef toolbar, uint32_t kind) {
    // The handlers append straight into this array, so the answer needs no parameter of its own.
    // Kind 1 asks for the default identifiers, kind 2 for the allowed ones.
    const CFTypeRef array = CFArrayCreateMutable(0, &CFRuntimeTypeArrayCallBacks());
    ToolboxEvent event(Code("tbar"), kind);
    event.SetParameter(Code("marr"), Code("cfma"), array);
    QStringList identifiers;
    // When no handler serves the request the list stays empty. The texts are copied into QStrings
    // before the array is released.
    if (Dispatch(toolbar, event) == noErr) {
        const CFIndex n = CFArrayGetCount(array);
        for (CFIndex i = 0; i < n; ++i)
            identifiers << TextOf(CFArrayGetValueAtIndex(array, i));
    }
    CFRelease(array);
    return identifiers;
}

// The item that the toolbar's handlers made for the identifier; the
// toolbar takes over the count the maker handed through the event.
ToolbarItem *AskItem(CFTypeRef toolbar, const QString &identifier) {
    const CFTypeRef requested = NewString(identifier);
    // Kind 3 asks for a new item: the identifier goes out as "tbii" and the item comes back as
    // "tbit".
    ToolboxEvent event(Code("tbar"), 3);
    event.SetParameter(Code("tbii"), Code("cfst"), requested);
    const OSStatus status = Dispatch(toolbar, event);
    CFRelease(requested);
    CFTypeRef item = 0;
    if (status != noErr || event.GetParameter(Code("tbit"), Code("tbit"), &item) != noErr)
        return nullptr;
    ToolbarItem *made = ItemOf(item);
    // An item that already sits in a toolbar is refused, since two toolbars cannot both own it.
    if (!made || made->Toolbar())
        return nullptr;
    // Disown must come before the release: the count given up here may be the last one, and a
    // handle that still owned the item would take it along.
    CFRuntimeDisown(item);
    CFRelease(item);
    return made;
}

// Connects a toolbar to the handlers of its handle. The closures hold the handle by value, so
// handlers installed after this call are found too.
void Bind(::Toolbar *toolbar, CFTypeRef ref) {
    toolbar->DefaultIdentifiers = [ref] { return AskIdentifiers(ref, 1); };
    toolbar->AllowedIdentifiers = [ref] { return AskIdentifiers(ref, 2); };
    toolbar->CreateItem = [ref](const QString &identifier) { return AskItem(ref, identifier); };
    // Notifications are one-way: the status of Dispatch is dropped.
    toolbar->Changed = [ref](int kind) {
        ToolboxEvent event(Code("tbar"), uint32_t(kind));
        Dispatch(ref, event);
    };
    // A click goes to the handlers of the item's own handle, not to the toolbar's, so a handler
    // has to be installed on each item that is to report clicks.
    toolbar->ItemClicked = [](ToolbarItem *item) {
        const CFTypeRef itemRef = CFRuntimeHandleOf(item, ToolbarItemTypeID());
        ToolboxEvent event(Code("tbit"), 8);
        Dispatch(itemRef, event);
    };
}

} // namespace

CFTypeID ToolbarTypeID() {
    // Registered at the first call; the static keeps one id for all handles, which the lookups by
    // type depend on.
    static const CFTypeID type = CFRuntimeRegisterType("HIToolbar");
    return type;
}

CFTypeID ToolbarItemTypeID() {
    static const CFTypeID type = CFRuntimeRegisterType("HIToolbarItem");
    return type;
}

// Both name and type must match. On failure value is left untouched, and a null value merely asks
// whether the parameter is there. The handle is handed out without an extra count.
OSStatus ToolboxEvent::GetParameter(uint32_t name, uint32_t type, CFTypeRef *value) const {
    for (const Parameter &p : parameters_) {
        if (p.name == name && p.type == type) {
            if (value)
                *value = p.value;
            return noErr;
        }
    }
    return eventParameterNotFoundErr;
}

OSStatus ToolboxEvent::SetParameter(uint32_t name, uint32_t type, CFTypeRef value) {
    for (Parameter &p : parameters_) {
        // Matches by name alone, so a name has one entry at most: setting it again with another
        // type replaces the old one, and asking with the old type then fails.
        if (p.name == name) {
            p = {name, type, value};
            return noErr;
        }
    }
    parameters_.push_back({name, type, value});
    return noErr;
}

OSStatus InstallEventHandler(CFTypeRef target, EventHandler handler,
                             const std::vector<EventTypeSpec> &types, int32_t userData) {
    if (!handler || !(ToolbarOf(target) || ItemOf(target)))
        return paramErr;
    auto &all = Handlers();
    // Handlers of toolbars and items that are gone go with them.
    for (auto it = all.begin(); it != all.end();)
        it = CFIsLive(it->first) ? std::next(it) : all.erase(it);
    // Repeated installs are not merged; the same handler given twice is tried twice when it
    // declines the first time.
    all[target].push_back({handler, types, userData});
    return noErr;
}

// --- toolbars

OSStatus HIToolbarCreate(CFTypeRef identifier, int32_t attributes,
                         const QString &applicationIdentifier, CFTypeRef *toolbar) {
    if (!toolbar || CFGetTypeID(identifier) != CFStringGetTypeID())
        return paramErr;
    auto *made = new ::Toolbar(TextOf(identifier), applicationIdentifier, attributes);
    *toolbar = CFRuntimeWrapObject(made, ToolbarTypeID(), true);
    // Without a handle nobody owns the new toolbar, so it is deleted here.
    if (!*toolbar) {
        delete made;
        return paramErr;
    }
    // Has to follow the wrapping, because the closures need the finished handle.
    Bind(made, *toolbar);
    return noErr;
}

OSStatus HIToolbarCopyIdentifier(CFTypeRef toolbar, CFTypeRef *identifier) {
    ::Toolbar *t = ToolbarOf(toolbar);
    // On success the caller receives a new string and has to release it.
    if (!t || !identifier)
        return paramErr;
    *identifier = NewString(t->Identifier());
    return noErr;
}

OSStatus HIToolbarSetDisplayMode(CFTypeRef toolbar, int32_t mode) {
    ::Toolbar *t = ToolbarOf(toolbar);
    // Both ends of the range are allowed; a mode outside it leaves the current one in place.
    if (!t || mode < ::Toolbar::DefaultMode || mode > ::Toolbar::LabelOnly)
        return paramErr;
    t->SetDisplayMode(mode);
    return noErr;
}

OSStatus HIToolbarGetDisplayMode(CFTypeRef toolbar, int32_t *mode) {
    ::Toolbar *t = ToolbarOf(toolbar);
    if (!t || !mode)
        return paramErr;
    *mode = t->DisplayMode();
    return noErr;
}

OSStatus HIToolbarSetDisplaySize(CFTypeRef toolbar, int32_t size) {
    ::Toolbar *t = ToolbarOf(toolbar);
    if (!t || size < ::Toolbar::DefaultSize || size > ::Toolbar::SmallSize)
        return paramErr;
    t->SetDisplaySize(size);
    return noErr;
}

OSStatus HIToolbarGetDisplaySize(CFTypeRef toolbar, int32_t *size) {
    ::Toolbar *t = ToolbarOf(toolbar);
    if (!t || !size)
        return paramErr;
    *size = t->DisplaySize();
    return noErr;
}

OSStatus HIToolbarChangeAttributes(CFTypeRef toolbar, int32_t set, int32_t clear) {
    ::Toolbar *t = ToolbarOf(toolbar);
    if (!t)
        return paramErr;
    t->ChangeAttributes(set, clear);
    return noErr;
}

OSStatus HIToolbarGetAttributes(CFTypeRef toolbar, int32_t *attributes) {
    ::Toolbar *t = ToolbarOf(toolbar);
    if (!t || !attributes)
        return paramErr;
    *attributes = t->Attributes();
    return noErr;
}

OSStatus HIToolbarCopyItems(CFTypeRef toolbar, CFTypeRef *items) {
    ::Toolbar *t = ToolbarOf(toolbar);
    if (!t || !items)
        return paramErr;
    // Collects the handles in the toolbar's own order. The caller gets a new array to release,
    // empty for a toolbar without items.
    std::vector<CFTypeRef> refs;
    for (ToolbarItem *item : t->Items())
        refs.push_back(CFRuntimeHandleOf(item, ToolbarItemTypeID()));
    *items = CFArrayCreate(refs.data(), CFIndex(refs.size()), &CFRuntimeTypeArrayCallBacks());
    return *items ? noErr : paramErr;
}

OSStatus HIToolbarInsertItemAtIndex(CFTypeRef toolbar, CFTypeRef item, CFIndex index) {
    ::Toolbar *t = ToolbarOf(toolbar);
    ToolbarItem *i = ItemOf(item);
    // An index equal to the count appends: with three items, 0 to 3 pass and 4 is refused.
    // InsertItem runs last, after the handles and the index are known to be good, and a refusal
    // leaves the item with its handle.
    if (!t || !i || index < 0 || index > t->Count() || !t->InsertItem(i, index))
        return paramErr;
    CFRuntimeDisown(item); // the toolbar owns it now
    return noErr;
}

OSStatus HIToolbarAppendItem(CFTypeRef toolbar, CFTypeRef item) {
    ::Toolbar *t = ToolbarOf(toolbar);
    // The null test comes first because t->Count() is read for the index.
    return t ? HIToolbarInsertItemAtIndex(toolbar, item, t->Count()) : paramErr;
}

OSStatus HIToolbarRemoveItemAtIndex(CFTypeRef toolbar, CFIndex index) {
    ::Toolbar *t = ToolbarOf(toolbar);
    return t && t->RemoveItemAt(index) ? noErr : paramErr;
}

// --- windows

OSStatus SetWindowToolbar(Window *window, CFTypeRef toolbar, const QString &name) {
    ::Toolbar *t = ToolbarOf(toolbar);
    if (!t || !window)
        return paramErr;
    return t->AttachTo(window, name) ? noErr : paramErr;
}

OSStatus ShowHideWindowToolbar(Window *window, bool show, bool animate) {
    (void)animate;
    ::Toolbar *t = ::Toolbar::OfWindow(window);
    if (!t)
        return paramErr;
    t->SetVisible(show);
    return noErr;
}

bool IsWindowToolbarVisible(Window *window) {
    ::Toolbar *t = ::Toolbar::OfWindow(window);
    return t && t->IsVisible();
}

OSStatus ChangeWindowAttributes(Window *window, uint32_t set, uint32_t clear) {
    QMainWindow *native = window ? window->NativeWindow() : nullptr;
    if (!native)
        return paramErr;
    // Clear wins over set for a bit given in both. From 0, setting 2048 stores 2048 and turns the
    // separator off; clearing it stores 0 and turns it on again.
    const uint32_t attributes = (GetWindowAttributes(window) | set) & ~clear;
    native->setProperty("_vignora_window_attributes", attributes);
    if (::Toolbar *t = ::Toolbar::OfWindow(window))
        t->SetContentSeparator(!(attributes & 2048));
    return noErr;
}

uint32_t GetWindowAttributes(Window *window) {
    QMainWindow *native = window ? window->NativeWindow() : nullptr;
    // A window whose attributes were never set has no such property, and the invalid QVariant
    // reads as 0.
    return native ? native->property("_vignora_window_attributes").toUInt() : 0;
}

OSStatus SetAutomaticControlDragTrackingEnabledForWindow(Window *window, bool enabled) {
    (void)enabled;
    // The flag is not stored; the status tells just whether the window has a native one.
    return window && window->NativeWindow() ? noErr : paramErr;
}

OSStatus ProcessHICommand(const MemoryBlock &command, Window *window) {
    // The size is checked before the command code is read from bytes 4 to 7.
    if (command.Size() < 16)
        return paramErr;
    // Other commands are not an error: eventNotHandledErr tells the caller that the command is
    // still open, as it does for a window without a toolbar.
    if (command.UInt32Value(4) != Code("tcfg"))
        return eventNotHandledErr;
    ::Toolbar *t = ::Toolbar::OfWindow(window);
    if (!t)
        return eventNotHandledErr;
    t->ShowCustomizationSheet();
    return noErr;
}

bool CFPreferencesAppSynchronize(CFTypeRef applicationIdentifier) {
    if (CFGetTypeID(applicationIdentifier) != CFStringGetTypeID())
        return false;
    return ::Toolbar::SynchronizeApplication(TextOf(applicationIdentifier));
}

// --- items

OSStatus HIToolbarItemCreate(CFTypeRef identifier, int32_t attributes, CFTypeRef *item) {
    if (!item || CFGetTypeID(identifier) != CFStringGetTypeID())
        return paramErr;
    auto *made = new ToolbarItem(TextOf(identifier), attributes);
    *item = CFRuntimeWrapObject(made, ToolbarItemTypeID(), true);
    // As with a toolbar, an item that got no handle has no owner and is deleted here.
    if (!*item) {
        delete made;
        return paramErr;
    }
    return noErr;
}

OSStatus HIToolbarItemCopyIdentifier(CFTypeRef item, CFTypeRef *identifier) {
    ToolbarItem *i = ItemOf(item);
    if (!i || !identifier)
        return paramErr;
    *identifier = NewString(i->Identifier());
    return noErr;
}

OSStatus HIToolbarItemCopyLabel(CFTypeRef item, CFTypeRef *label) {
    ToolbarItem *i = ItemOf(item);
    if (!i || !label)
        return paramErr;
    *label = NewString(i->Label());
    return noErr;
}

OSStatus HIToolbarItemSetLabel(CFTypeRef item, CFTypeRef label) {
    ToolbarItem *i = ItemOf(item);
    if (!i || CFGetTypeID(label) != CFStringGetTypeID())
        return paramErr;
    i->SetLabel(TextOf(label));
    return noErr;
}

OSStatus HIToolbarItemSetHelpText(CFTypeRef item, CFTypeRef shortText, CFTypeRef longText) {
    ToolbarItem *i = ItemOf(item);
    // The long text may be left out by passing 0; the short one must be a string.
    if (!i || CFGetTypeID(shortText) != CFStringGetTypeID() ||
        (longText && CFGetTypeID(longText) != CFStringGetTypeID()))
        return paramErr;
    i->SetHelpText(TextOf(shortText), TextOf(longText));
    return noErr;
}

bool HIToolbarItemIsEnabled(CFTypeRef item) {
    ToolbarItem *i = ItemOf(item);
    return i && i->Enabled();
}

OSStatus HIToolbarItemSetEnabled(CFTypeRef item, bool enabled) {
    ToolbarItem *i = ItemOf(item);
    if (!i)
        return paramErr;
    i->SetEnabled(enabled);
    return noErr;
}

OSStatus HIToolbarItemChangeAttributes(CFTypeRef item, int32_t set, int32_t clear) {
    ToolbarItem *i = ItemOf(item);
    if (!i)
        return paramErr;
    i->ChangeAttributes(set, clear);
    return noErr;
}

OSStatus HIToolbarItemGetAttributes(CFTypeRef item, int32_t *attributes) {
    ToolbarItem *i = ItemOf(item);
    if (!i || !attributes)
        return paramErr;
    *attributes = i->Attributes();
    return noErr;
}

OSStatus HIToolbarItemGetCommandID(CFTypeRef item, uint32_t *command) {
    ToolbarItem *i = ItemOf(item);
    if (!i || !command)
        return paramErr;
    *command = i->CommandID();
    return noErr;
}

OSStatus HIToolbarItemSetCommandID(CFTypeRef item, uint32_t command) {
    ToolbarItem *i = ItemOf(item);
    if (!i)
        return paramErr;
    i->SetCommandID(command);
    return noErr;
}

CFTypeRef HIToolbarItemGetToolbar(CFTypeRef item) {
    ToolbarItem *i = ItemOf(item);
    ::Toolbar *t = i ? i->Toolbar() : nullptr;
    // An item outside any toolbar gives 0, as does a handle that is not an item's.
    return t ? CFRuntimeHandleOf(t, ToolbarTypeID()) : 0;
}

OSStatus HIToolbarItemSetImage(CFTypeRef item, CFTypeRef image) {
    ToolbarItem *i = ItemOf(item);
    const QImage pixels = CGRuntimeImagePixels(image);
    // An image without pixels is refused, so the item keeps the picture it had.
    if (!i || pixels.isNull())
        return paramErr;
    i->SetImage(pixels);
    return noErr;
}

OSStatus GetIconRef(int16_t volume, uint32_t creator, uint32_t type, CFTypeRef *icon) {
    (void)volume;
    if (!icon)
        return paramErr;
    *icon = 0;
    // The result was set to 0 before this lookup, so a caller that ignores the status does not
    // read a stale handle.
    const QImage picture = SystemToolbarIcon(creator, type);
    if (picture.isNull())
        return noSuchIconErr;
    *icon = CGRuntimeImageCreate(picture);
    return *icon ? noErr : noSuchIconErr;
}

OSStatus HIToolbarItemSetIconRef(CFTypeRef item, CFTypeRef icon) {
    // GetIconRef makes its icons as ordinary images, so an icon can be set the same way as an
    // image.
    return HIToolbarItemSetImage(item, icon);
}

} // namespace HIToolbox
