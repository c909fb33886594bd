/*
 * Gives one toolbar item's handle an object with properties for its texts, state, command and
 * image. An item is either made from an identifier, which also installs its event handler, or
 * wrapped around a handle that HIToolbar::Items found. Most setters pass their value straight to
 * the handle and report a failing status through HandleError. Pictures and files take one common
 * path, as PNG bytes decoded into an image.
 */
#include "platform/toolbar/HIToolbarItem.h"

#include "framework/files/TextEncoding.h"
#include "platform/corefoundation/CFData.h"
#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/CGImage.h"
#include "platform/toolbar/HIToolbar.h"
#include "platform/toolbar/HIToolbarModule.h"
#include "platform/toolbar/HIToolbox.h"

using namespace HIToolbox;
using HIToolbarModule::OSTypeToUInt32;

HIToolbarItem::HIToolbarItem(const QString &identifier) {
    const CFString name(identifier);
    // On failure the error is reported and the constructor returns normally, without installing a
    // handler.
    if (const OSStatus status = HIToolbarItemCreate(name.GetReference(), 0, &pHandle)) {
        HandleError(status);
        return;
    }
    InstallCarbonEventsHandler();
}

bool HIToolbarItem::InstallCarbonEventsHandler() {
    // Goes to the same delegate as the toolbar's own events. The toolbar also uses a kind 8, so
    // the event class, not the number, tells the two apart.
    const std::vector<EventTypeSpec> types = {{OSTypeToUInt32(QStringLiteral("tbit")), 8}};
    return InstallEventHandler(pHandle, HIToolbarModule::ToolbarDelegate, types, pHandle) == noErr;
}

QString HIToolbarItem::Identifier() {
    CFTypeRef identifier = 0;
    if (const OSStatus status = HIToolbarItemCopyIdentifier(pHandle, &identifier)) {
        HandleError(status);
        return {};
    }
    return CFString(identifier, false).Value();
}

void HIToolbarItem::SetCaption(const QString &caption) {
    const CFString label(caption);
    if (const OSStatus status = HIToolbarItemSetLabel(pHandle, label.GetReference()))
        HandleError(status);
}

QString HIToolbarItem::Caption() {
    CFTypeRef label = 0;
    if (const OSStatus status = HIToolbarItemCopyLabel(pHandle, &label)) {
        HandleError(status);
        return {};
    }
    return CFString(label, false).Value();
}

void HIToolbarItem::SetHelpTag(const QString &text) {
    // Kept in the object because the system call takes both texts together: a later change of the
    // long tag must send this one again.
    pShortHelpTag = text;
    SetHelpTags();
}

void HIToolbarItem::SetLongHelpTag(const QString &text) {
    pLongHelpTag = text;
    SetHelpTags();
}

// Both tags go at every assignment, whichever was assigned.
void HIToolbarItem::SetHelpTags() {
    const CFString shortText(pShortHelpTag);
    OSStatus status;
    // An empty long tag is passed as 0, meaning no text, rather than as an empty string.
    if (pLongHelpTag.isEmpty()) {
        status = HIToolbarItemSetHelpText(pHandle, shortText.GetReference(), 0);
    } else {
        const CFString longText(pLongHelpTag);
        status =
            HIToolbarItemSetHelpText(pHandle, shortText.GetReference(), longText.GetReference());
    }
    if (status)
        HandleError(status);
}

bool HIToolbarItem::Enabled() {
    // The call gives no status, so nothing reaches HandleError from here.
    return HIToolbarItemIsEnabled(pHandle);
}

void HIToolbarItem::SetEnabled(bool value) {
    if (const OSStatus status = HIToolbarItemSetEnabled(pHandle, value))
        HandleError(status);
}

bool HIToolbarItem::Has(int32_t bit) {
    // True only when all bits of the mask are set: with attributes 4, a mask of 6 gives 4 and so
    // false. When the attributes cannot be read they count as 0, which makes any non-zero mask
    // false.
    return (GetAttributes() & bit) == bit;
}

// Names the bit in just one of the two masks, so the item's other attributes are not touched.
void HIToolbarItem::Set(int32_t bit, bool value) {
    if (value)
        ChangeAttributes(bit, 0);
    else
        ChangeAttributes(0, bit);
}

void HIToolbarItem::ChangeAttributes(int32_t set, int32_t clear) {
    if (const OSStatus status = HIToolbarItemChangeAttributes(pHandle, set, clear))
        HandleError(status);
}

int32_t HIToolbarItem::GetAttributes() {
    int32_t attributes = 0;
    if (const OSStatus status = HIToolbarItemGetAttributes(pHandle, &attributes)) {
        HandleError(status);
        return 0;
    }
    return attributes;
}

CFTypeRef HIToolbarItem::ToolbarHandle() {
    return HIToolbarItemGetToolbar(pHandle);
}

Ref<HIToolbar> HIToolbarItem::Toolbar() {
    const CFTypeRef toolbar = ToolbarHandle();
    // Answers the object that HIToolbar::Create registered, not a new one; an item that is in no
    // toolbar gives nil.
    return toolbar ? HIToolbarModule::FindToolbar(toolbar) : nullptr;
}

QString HIToolbarItem::CommandID() {
    uint32_t command = 0;
    if (const OSStatus status = HIToolbarItemGetCommandID(pHandle, &command)) {
        HandleError(status);
        return {};
    }
    QByteArray bytes;
    // Takes the code apart from the highest byte down, so 0x74636667 becomes "tcfg". The bytes are
    // read as Mac Roman, where codes above 127 are characters too.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += char((command >> shift) & 0xFF);
    return TextEncoding::FromMacRoman(bytes);
}

void HIToolbarItem::SetCommandID(const QString &command) {
    if (const OSStatus status = HIToolbarItemSetCommandID(pHandle, OSTypeToUInt32(command)))
        HandleError(status);
}

void HIToolbarItem::SetImageFromIcon(const QString &creator, const QString &type) {
    CFTypeRef icon = 0;
    // An icon that cannot be found is not reported as an error; the item keeps the image it has.
    if (GetIconRef(-32767, OSTypeToUInt32(creator), OSTypeToUInt32(type), &icon) != noErr)
        return;
    HIToolbarItemSetIconRef(pHandle, icon);
    CGImageRelease(icon); // the item keeps its own copy of the pixels
}

void HIToolbarItem::SetImage(const Ref<Picture> &picture) {
    SetImageFromBytes(HIToolbarModule::AsMemoryBlock(picture)->ToByteArray());
}

void HIToolbarItem::SetImageFromFile(const Ref<FolderItem> &file) {
    // The bytes are decoded as PNG whatever the file's name says, so a file in another format
    // changes nothing.
    SetImageFromBytes(HIToolbarModule::AsMemoryBlock(file)->ToByteArray());
}

void HIToolbarItem::SetImageFromBytes(const QByteArray &bytes) {
    const CGDataProvider provider(MakeRef<CFData>(bytes));
    // No decode array, no interpolation and the default rendering intent.
    const CFTypeRef decoded =
        CGImageCreateWithPNGDataProvider(provider.Handle(), nullptr, false, 0);
    if (!decoded)
        return; // not PNG data: the item keeps its image
    const CGImage image(decoded);
    if (const OSStatus status = HIToolbarItemSetImage(pHandle, image.Handle()))
        HandleError(status);
}
