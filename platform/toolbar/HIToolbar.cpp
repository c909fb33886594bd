/*
 * Runs one window's toolbar through a toolbar handle and turns what happens to it into events for
 * the owner. Create does the setup in a fixed order: the toolbar, its event handlers, the registry
 * entry, the window, then showing it. After that CreateItem, ClickItem and TriggerEvent are the
 * entry points that raise the owner's events, and most failing statuses go through HandleError to
 * Error. Destroy synchronises the preferences and takes the object out of the registry; the
 * destructor runs it too.
 */
#include "platform/toolbar/HIToolbar.h"

#include "framework/ui/Window.h"
#include "platform/corefoundation/CFArray.h"
#include "platform/corefoundation/CFString.h"
#include "platform/toolbar/HIToolbarItem.h"
#include "platform/toolbar/HIToolbarModule.h"
#include "platform/toolbar/HIToolbox.h"

using namespace HIToolbox;
using HIToolbarModule::OSTypeToUInt32;

namespace {

uint32_t ToolbarClass() {
    return OSTypeToUInt32(QStringLiteral("tbar"));
}

} // namespace

HIToolbar::HIToolbar(const QString &name) : name_(name) {}

// Destroy comes first because it finds the registry entry by pHandle, which must not be released
// yet. nativeWindow_ also reads null once the window has gone, so the handle is checked to be a
// toolbar before its release.
HIToolbar::~HIToolbar() {
    Destroy();
    // A toolbar that never reached its window is nobody else's.
    if (CFRuntimeObject(pHandle, ToolbarTypeID()) && !nativeWindow_)
        CFRelease(pHandle);
}

QString HIToolbar::Identifier() {
    CFTypeRef identifier = 0;
    if (const OSStatus status = HIToolbarCopyIdentifier(pHandle, &identifier)) {
        HandleError(status);
        return {};
    }
    return CFString(identifier, false).Value();
}

// pWindow is a plain pointer that does not notice the end of its window. nativeWindow_ is a
// QPointer, which Qt clears when the native window is destroyed, so it decides whether pWindow may
// be handed out.
Window *HIToolbar::Parent() const {
    return nativeWindow_ ? pWindow : nullptr;
}

Window &HIToolbar::CheckedWindow() const {
    if (!Parent())
        throw NilObjectException(QStringLiteral("the toolbar has no window"));
    return *pWindow;
}

void HIToolbar::SetDisplayMode(int32_t mode) {
    if (const OSStatus status = HIToolbarSetDisplayMode(pHandle, mode))
        HandleError(status);
}

int32_t HIToolbar::DisplayMode() {
    int32_t mode = 0;
    if (const OSStatus status = HIToolbarGetDisplayMode(pHandle, &mode)) {
        HandleError(status);
        // 0 also stands for a failure here; only the Error event tells the two apart.
        return 0;
    }
    return mode;
}

void HIToolbar::SetDisplaySize(int32_t size) {
    if (const OSStatus status = HIToolbarSetDisplaySize(pHandle, size))
        HandleError(status);
}

int32_t HIToolbar::DisplaySize() {
    int32_t size = 0;
    if (const OSStatus status = HIToolbarGetDisplaySize(pHandle, &size)) {
        HandleError(status);
        return 0;
    }
    return size;
}

void HIToolbar::HandleError(int32_t status) {
    Error(status);
}

// The first mask is set and the second cleared, so the other attributes stay as they are. A
// toolbar that Create made with attributes 1 goes to 3 when this is switched on and back to 1 when
// it is switched off.
void HIToolbar::SetIsCustomizable(bool value) {
    const OSStatus status = value ? HIToolbarChangeAttributes(pHandle, kIsConfigurable(), 0)
                                  : HIToolbarChangeAttributes(pHandle, 0, kIsConfigurable());
    if (status)
        HandleError(status);
}

bool HIToolbar::IsCustomizable() {
    int32_t attributes = 0;
    if (const OSStatus status = HIToolbarGetAttributes(pHandle, &attributes)) {
        HandleError(status);
        return false;
    }
    return (attributes & kIsConfigurable()) == kIsConfigurable();
}

// A step that fails ends the call but does not undo the earlier ones: from the registration on,
// the toolbar stays registered until Destroy. Handlers and registry entry come before the window,
// so they are in place when the toolbar starts asking for its items.
bool HIToolbar::Create(Window *window, const QString &identifier,
                       const QString &applicationIdentifier) {
    pWindow = window;
    pApplicationIdentifier = applicationIdentifier;
    const CFString name(identifier);
    if (const OSStatus status = HIToolbarCreate(name.GetReference(), kAutoSavesConfig(),
                                                applicationIdentifier, &pHandle)) {
        HandleError(status);
        return false;
    }
    if (!InstallCarbonEventsHandler())
        return false;
    // The lock gives null when no shared pointer owns the object. The substitute has a deleter
    // that does nothing, so the registry can hold it without ever deleting the object; the
    // destructor must then take the entry out.
    std::shared_ptr<HIToolbar> self = weak_from_this().lock();
    if (!self) // not held in a Ref: registered without being kept
        self = std::shared_ptr<HIToolbar>(this, [](HIToolbar *) {});
    HIToolbarModule::Append(Ref<HIToolbar>(self));
    if (!window)
        throw NilObjectException(QStringLiteral("no window for the toolbar"));
    if (const OSStatus status = SetWindowToolbar(window, pHandle, name_)) {
        HandleError(status);
        return false;
    }
    // Set only after the window has taken the toolbar: from here Parent answers the window, and
    // the destructor leaves the handle alone while that window lives.
    nativeWindow_ = window->NativeWindow();
    if (const OSStatus status = ShowHideWindowToolbar(window, true, false)) {
        HandleError(status);
        return false;
    }
    if (const OSStatus status = ChangeWindowAttributes(window, 64, 0)) {
        HandleError(status);
        return false;
    }
    if (const OSStatus status = SetAutomaticControlDragTrackingEnabledForWindow(window, true)) {
        HandleError(status);
        return false;
    }
    // A failed synchronisation makes Create answer false without raising Error, although the
    // toolbar is already on the window.
    return SynchronizePreferences();
}

bool HIToolbar::InstallCarbonEventsHandler() {
    struct Installation {
        EventHandler handler;
        std::vector<uint32_t> kinds;
    };
    // Kinds 1 to 3 each have a handler of their own, while 5 to 9 share the delegate and are the
    // numbers TriggerEvent knows. A new change event needs an entry in both places.
    const Installation installations[] = {
        {HIToolbarModule::GetDefaultIdentifiers, {1}},
        {HIToolbarModule::GetAllowedIdentifiers, {2}},
        {HIToolbarModule::CreateToolbarItem, {3}},
        {HIToolbarModule::ToolbarDelegate, {7, 8, 5, 6, 9}},
    };
    for (const Installation &i : installations) {
        std::vector<EventTypeSpec> types;
        for (uint32_t kind : i.kinds)
            types.push_back({ToolbarClass(), kind});
        if (const OSStatus status = InstallEventHandler(pHandle, i.handler, types, pHandle)) {
            HandleError(status);
            return false;
        }
    }
    return true;
}

void HIToolbar::RegisterToolbarItem(const QString &identifier) {
    // A repeated identifier is ignored, so each keeps its first index. The comparison is
    // case-sensitive.
    if (IndexOf(identifier) < 0)
        pIdentifiers << identifier;
}

int HIToolbar::IndexOf(const QString &identifier) const {
    return int(pIdentifiers.indexOf(identifier));
}

QString HIToolbar::Item(int index) {
    if (index < 0 || index >= pIdentifiers.size())
        throw OutOfBoundsException(QStringLiteral("no allowed identifier %1").arg(index));
    return pIdentifiers[index];
}

// While a Ref-held object is being destroyed the lock gives null, as no owner is left, and the
// rest works on the bare object. The entry is removed only if it is this very object, so another
// toolbar's entry is left alone.
void HIToolbar::Destroy() {
    // Leaving the registry may drop the last hold on this object: it ends
    // once this call is over.
    const std::shared_ptr<HIToolbar> keep = weak_from_this().lock();
    SynchronizePreferences();
    // Found by handle: this also runs while the object ends.
    if (Ref<HIToolbar> entry = HIToolbarModule::FindToolbar(pHandle); entry.raw() == this)
        HIToolbarModule::Remove(entry);
}

bool HIToolbar::SynchronizePreferences() {
    const CFString application(pApplicationIdentifier);
    return CFPreferencesAppSynchronize(application.GetReference());
}

// The handler fills the list through the reference; without a handler it stays empty.
QStringList HIToolbar::GetDefaultItems() {
    QStringList items;
    DefaultItems(items);
    return items;
}

bool HIToolbar::CreateItem(const Ref<HIToolbarItem> &item) {
    return ItemCreated(item);
}

void HIToolbar::ClickItem(const QString &identifier) {
    ItemClicked(identifier);
}

void HIToolbar::TriggerEvent(int32_t kind) {
    switch (kind) {
    case 5:
        ItemAdded();
        break;
    case 6:
        ItemRemoved();
        break;
    case 7:
        DisplayModeChanged();
        break;
    case 8:
        DisplaySizeChanged();
        break;
    case 9:
        LayoutChanged();
        break;
    default:
        break;
    }
}

// A failed copy gives an empty list and raises no Error. The items are fresh wrappers at each
// call, so compare them by identifier or handle, not by object address.
std::vector<Ref<HIToolbarItem>> HIToolbar::Items() {
    std::vector<Ref<HIToolbarItem>> items;
    CFTypeRef list = 0;
    if (HIToolbarCopyItems(pHandle, &list) != noErr)
        return items;
    const CFArray array(list, false);
    for (CFIndex i = 0; i < array.Count(); ++i)
        items.push_back(MakeRef<HIToolbarItem>(array.RawValue(i)));
    return items;
}

Ref<HIToolbarItem> HIToolbar::Item(const QString &identifier) {
    for (const Ref<HIToolbarItem> &item : Items())
        if (item->Identifier() == identifier)
            return item;
    return nullptr;
}

void HIToolbar::AddItem(int index, const QString &identifier) {
    auto item = MakeRef<HIToolbarItem>(identifier);
    // The owner sets the item up in ItemCreated and may refuse it; a refused item is never added
    // and only loses the maker's count below.
    if (CreateItem(item)) {
        const OSStatus status = index < 0
                                    ? HIToolbarAppendItem(pHandle, item->Handle())
                                    : HIToolbarInsertItemAtIndex(pHandle, item->Handle(), index);
        if (status)
            HandleError(status);
    }
    // The toolbar holds what it took; the maker's count goes either way.
    CFRelease(item->Handle());
}

void HIToolbar::AppendItem(const QString &identifier) {
    AddItem(-1, identifier);
}

void HIToolbar::InsertItem(int index, const QString &identifier) {
    // AddItem reads a negative index as the end, so it is raised to 0 here: InsertItem(-3, ...)
    // puts the item first.
    AddItem(std::max(index, 0), identifier);
}

void HIToolbar::RemoveItem(int index) {
    if (const OSStatus status = HIToolbarRemoveItemAtIndex(pHandle, index))
        HandleError(status);
}

void HIToolbar::SetVisible(bool value) {
    if (const OSStatus status = ShowHideWindowToolbar(&CheckedWindow(), value, true))
        HandleError(status);
}

bool HIToolbar::Visible() {
    return IsWindowToolbarVisible(&CheckedWindow());
}

void HIToolbar::ShowCustomizationSheet() {
    // Laid out like Carbon's HICommand, where the four-byte command code sits at offset 4, behind
    // the attributes.
    MemoryBlock command(16);
    command.SetStringValue(4, HIToolbarModule::SmartReverse(QStringLiteral("tcfg")).toLatin1());
    if (const OSStatus status = ProcessHICommand(command, pWindow))
        HandleError(status);
}
