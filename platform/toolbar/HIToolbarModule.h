#pragma once
#include "framework/core/MemoryBlock.h"
#include "framework/core/Ref.h"
#include "platform/toolbar/HIToolbox.h"

#include <QString>
#include <cstdint>
#include <vector>

class FolderItem;
class HIToolbar;
class Picture;
class Window;

// What the toolbar classes share: the registry of live toolbars, through
// which a toolbar reference leads back to its HIToolbar; the handlers that
// answer a toolbar's requests (its default and allowed items, a new item)
// and pass on its notifications and the clicks on its items; and the
// helpers for window attributes, item pictures and four-character codes.
namespace HIToolbarModule {

// --- the registry (each toolbar at most once, told apart by its Handle)
int IndexOf(const Ref<HIToolbar> &toolbar);
void Append(const Ref<HIToolbar> &toolbar);
void Remove(const Ref<HIToolbar> &toolbar);
// Nil when no registered toolbar has the reference.
Ref<HIToolbar> FindToolbar(CFTypeRef reference);
// The registered toolbar on the window, nil when none.
Ref<HIToolbar> ToolbarOf(const Window *window);
int Count();
// Drops every registered toolbar, as the end of the program does; the
// registry is emptied before any toolbar ends, so their ends find it empty.
void DropAll();

// --- the handlers: noErr when served, eventNotHandledErr otherwise
HIToolbox::OSStatus GetDefaultIdentifiers(int32_t nextHandler, HIToolbox::ToolboxEvent &event,
                                          int32_t userData);
HIToolbox::OSStatus GetAllowedIdentifiers(int32_t nextHandler, HIToolbox::ToolboxEvent &event,
                                          int32_t userData);
HIToolbox::OSStatus CreateToolbarItem(int32_t nextHandler, HIToolbox::ToolboxEvent &event,
                                      int32_t userData);
HIToolbox::OSStatus ToolbarDelegate(int32_t nextHandler, HIToolbox::ToolboxEvent &event,
                                    int32_t userData);

// Sets or clears the window attribute 2048 (no line between a toolbar and
// the window's content). A missing window raises NilObjectException.
void HasNoMetalSeparator(Window *window, bool value);

// The PNG bytes of a picture, with its mask as transparency, made in
// memory; a missing picture raises NilObjectException.
Ref<MemoryBlock> AsMemoryBlock(const Ref<Picture> &picture);
// The bytes of a file; a missing file, or one that cannot be opened,
// raises NilObjectException.
Ref<MemoryBlock> AsMemoryBlock(const Ref<FolderItem> &file);

// --- four-character codes
QString Reverse(const QString &text);
// The text of a code laid into, or read from, a 32-bit word of this
// little-endian machine: the characters reversed.
QString SmartReverse(const QString &text);
// The code's 32-bit value: the first character in the most significant
// byte.
uint32_t OSTypeToUInt32(const QString &code);

} // namespace HIToolbarModule
