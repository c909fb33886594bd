#pragma once
#include "framework/core/MemoryBlock.h"
#include "platform/corefoundation/CFRuntime.h"

#include <QString>
#include <cstdint>
#include <vector>

class Window;

// Our own stand-in of the system's toolbar services, on the framework's
// toolbar (framework/ui/Toolbar.h): toolbars and their items are runtime
// references (CFRuntime.h), requests and notifications reach the handlers
// installed on a toolbar or an item as events with typed parameters, and
// every call answers a status. A reference that is not a live toolbar or
// item answers paramErr and changes nothing.
namespace HIToolbox {

using OSStatus = int32_t;
constexpr OSStatus noErr = 0;
constexpr OSStatus paramErr = -50;
constexpr OSStatus noSuchIconErr = -2582;
constexpr OSStatus eventParameterNotFoundErr = -9870;
constexpr OSStatus eventNotHandledErr = -9874;

// The runtime types of toolbars and toolbar items.
CFTypeID ToolbarTypeID();
CFTypeID ToolbarItemTypeID();

// An event sent to a toolbar's or an item's handlers.
class ToolboxEvent {
  public:
    ToolboxEvent(uint32_t eventClass, uint32_t kind) : class_(eventClass), kind_(kind) {}
    uint32_t Class() const { return class_; }
    uint32_t Kind() const { return kind_; }
    // The reference stored under name with that type; eventParameterNotFoundErr
    // when there is none.
    OSStatus GetParameter(uint32_t name, uint32_t type, CFTypeRef *value) const;
    OSStatus SetParameter(uint32_t name, uint32_t type, CFTypeRef value);

  private:
    struct Parameter {
        uint32_t name, type;
        CFTypeRef value;
    };
    uint32_t class_, kind_;
    std::vector<Parameter> parameters_;
};

// A handler: the next handler (unused), the event and the user data given
// at installation; noErr when it served the event, eventNotHandledErr to
// leave it to the toolbar's own handling.
using EventHandler = OSStatus (*)(int32_t nextHandler, ToolboxEvent &event, int32_t userData);
struct EventTypeSpec {
    uint32_t eventClass;
    uint32_t eventKind;
};
// Handlers run in the order they were installed until one serves the event.
OSStatus InstallEventHandler(CFTypeRef target, EventHandler handler,
                             const std::vector<EventTypeSpec> &types, int32_t userData);

// --- toolbars

OSStatus HIToolbarCreate(CFTypeRef identifier, int32_t attributes,
                         const QString &applicationIdentifier, CFTypeRef *toolbar);
OSStatus HIToolbarCopyIdentifier(CFTypeRef toolbar, CFTypeRef *identifier);
OSStatus HIToolbarSetDisplayMode(CFTypeRef toolbar, int32_t mode);
OSStatus HIToolbarGetDisplayMode(CFTypeRef toolbar, int32_t *mode);
OSStatus HIToolbarSetDisplaySize(CFTypeRef toolbar, int32_t size);
OSStatus HIToolbarGetDisplaySize(CFTypeRef toolbar, int32_t *size);
OSStatus HIToolbarChangeAttributes(CFTypeRef toolbar, int32_t set, int32_t clear);
OSStatus HIToolbarGetAttributes(CFTypeRef toolbar, int32_t *attributes);
// A new array (one count for the caller) of the items, in order.
OSStatus HIToolbarCopyItems(CFTypeRef toolbar, CFTypeRef *items);
// The toolbar takes the item over; the caller's count stays the caller's.
OSStatus HIToolbarAppendItem(CFTypeRef toolbar, CFTypeRef item);
OSStatus HIToolbarInsertItemAtIndex(CFTypeRef toolbar, CFTypeRef item, CFIndex index);
OSStatus HIToolbarRemoveItemAtIndex(CFTypeRef toolbar, CFIndex index);

// --- windows

// Puts the toolbar, as a QToolBar of that name, on the window.
OSStatus SetWindowToolbar(Window *window, CFTypeRef toolbar, const QString &name);
OSStatus ShowHideWindowToolbar(Window *window, bool show, bool animate);
bool IsWindowToolbarVisible(Window *window);
// Window attributes: 64 the toolbar button, 2048 no line between a
// window's toolbar and its content.
OSStatus ChangeWindowAttributes(Window *window, uint32_t set, uint32_t clear);
uint32_t GetWindowAttributes(Window *window);
OSStatus SetAutomaticControlDragTrackingEnabledForWindow(Window *window, bool enabled);
// A command record (16 bytes, the command at offset 4 in the machine's
// order) for the window; "tcfg" opens its toolbar's customisation sheet.
OSStatus ProcessHICommand(const MemoryBlock &command, Window *window);
// Writes whatever of the application's preferences is still unwritten.
bool CFPreferencesAppSynchronize(CFTypeRef applicationIdentifier);

// --- items

OSStatus HIToolbarItemCreate(CFTypeRef identifier, int32_t attributes, CFTypeRef *item);
OSStatus HIToolbarItemCopyIdentifier(CFTypeRef item, CFTypeRef *identifier);
OSStatus HIToolbarItemCopyLabel(CFTypeRef item, CFTypeRef *label);
OSStatus HIToolbarItemSetLabel(CFTypeRef item, CFTypeRef label);
// longText may be 0.
OSStatus HIToolbarItemSetHelpText(CFTypeRef item, CFTypeRef shortText, CFTypeRef longText);
bool HIToolbarItemIsEnabled(CFTypeRef item);
OSStatus HIToolbarItemSetEnabled(CFTypeRef item, bool enabled);
OSStatus HIToolbarItemChangeAttributes(CFTypeRef item, int32_t set, int32_t clear);
OSStatus HIToolbarItemGetAttributes(CFTypeRef item, int32_t *attributes);
OSStatus HIToolbarItemGetCommandID(CFTypeRef item, uint32_t *command);
OSStatus HIToolbarItemSetCommandID(CFTypeRef item, uint32_t command);
// The toolbar that holds the item, 0 when none.
CFTypeRef HIToolbarItemGetToolbar(CFTypeRef item);
OSStatus HIToolbarItemSetImage(CFTypeRef item, CFTypeRef image);
// A system icon as an image (one count for the caller): the toolbar's
// delete icon is creator "macs", type "tdel".
OSStatus GetIconRef(int16_t volume, uint32_t creator, uint32_t type, CFTypeRef *icon);
OSStatus HIToolbarItemSetIconRef(CFTypeRef item, CFTypeRef icon);

} // namespace HIToolbox
