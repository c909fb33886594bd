/*
 * Keeps the list of registered toolbars and answers toolbox events on their behalf. An event
 * arrives with a handle as user data; the handlers find the toolbar behind it, let it supply
 * identifiers, make an item or hear a notification, and put an answer back into the event where
 * one is asked for. They return eventNotHandledErr for what they do not serve, so that Dispatch
 * can try the next handler. A toolbar has to be in the list before its events can be served. The
 * rest converts pictures, files and four-character codes.
 */
#include "platform/toolbar/HIToolbarModule.h"

#include "framework/files/FolderItem.h"
#include "framework/files/TextEncoding.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "platform/corefoundation/CFArray.h"
#include "platform/corefoundation/CFString.h"
#include "platform/toolbar/HIToolbar.h"
#include "platform/toolbar/HIToolbarItem.h"

#include <QFile>
#include <algorithm>

using namespace HIToolbox;

namespace HIToolbarModule {

namespace {

// The registered toolbars; dropped at the end of the program, emptied
// before any of them ends.
struct Registry {
    std::vector<Ref<HIToolbar>> toolbars;
    // The member outlives this body, so DropAll can still reach it through pToolbars.
    ~Registry() { DropAll(); }
};

Registry &TheRegistry() {
    static Registry registry;
    return registry;
}

std::vector<Ref<HIToolbar>> &pToolbars() {
    return TheRegistry().toolbars;
}

// The class of an event as text, read the way the toolbar lays codes into
// a machine word.
QString ClassText(const ToolboxEvent &event) {
    // On a little-endian machine the class 0x74626172 lies in memory as "rabt"; reversing gives
    // "tbar".
    MemoryBlock word(4);
    word.SetUInt32Value(0, event.Class());
    return SmartReverse(QString::fromLatin1(word.StringValue(0, 4)));
}

// Serves both identifier requests: userData is the toolbar's handle, and the answer goes into the
// array that came in the event as "marr".
OSStatus FillIdentifiers(ToolboxEvent &event, int32_t userData, bool defaults) {
    if (ClassText(event) != QLatin1String("tbar"))
        return eventNotHandledErr;
    CFTypeRef array = 0;
    if (event.GetParameter(OSTypeToUInt32(QStringLiteral("marr")),
                           OSTypeToUInt32(QStringLiteral("cfma")), &array) != noErr)
        array = 0;
    if (userData == 0 || array == 0)
        return eventNotHandledErr;
    const Ref<HIToolbar> toolbar = FindToolbar(userData);
    if (!toolbar)
        return eventNotHandledErr;
    CFMutableArray identifiers(array, true); // the array belongs to the event
    QStringList list;
    // The allowed identifiers are the toolbar's own entries, in index order.
    if (defaults)
        list = toolbar->GetDefaultItems();
    else
        for (int i = 0; i < toolbar->Count(); ++i)
            list << toolbar->Item(i);
    for (const QString &identifier : list)
        identifiers.Append(MakeRef<CFString>(identifier));
    return noErr;
}

} // namespace

// Compares handles, not objects, so two HIToolbar objects around one handle count as the same
// toolbar. The argument must not be nil.
int IndexOf(const Ref<HIToolbar> &toolbar) {
    const CFTypeRef handle = toolbar->Handle();
    const auto &all = pToolbars();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]->Handle() == handle)
            return int(i);
    return -1;
}

void Append(const Ref<HIToolbar> &toolbar) {
    if (IndexOf(toolbar) < 0)
        pToolbars().push_back(toolbar);
}

void Remove(const Ref<HIToolbar> &toolbar) {
    const int at = IndexOf(toolbar);
    if (at < 0)
        return;
    // Taken out before it is dropped: its end may come back here.
    Ref<HIToolbar> leaving = pToolbars()[size_t(at)];
    pToolbars().erase(pToolbars().begin() + at);
}

Ref<HIToolbar> FindToolbar(CFTypeRef reference) {
    for (const Ref<HIToolbar> &toolbar : pToolbars())
        if (toolbar->Handle() == reference)
            return toolbar;
    return nullptr;
}

// Without the test of window, a null window would match a toolbar that has no parent.
Ref<HIToolbar> ToolbarOf(const Window *window) {
    for (const Ref<HIToolbar> &toolbar : pToolbars())
        if (window && toolbar->Parent() == window)
            return toolbar;
    return nullptr;
}

int Count() {
    return int(pToolbars().size());
}

void DropAll() {
    std::vector<Ref<HIToolbar>> leaving;
    // After the swap the list is empty, so a toolbar that calls Remove while it ends finds nothing
    // to erase and cannot disturb the vector being cleared.
    leaving.swap(pToolbars());
    leaving.clear();
}

OSStatus GetDefaultIdentifiers(int32_t, ToolboxEvent &event, int32_t userData) {
    return FillIdentifiers(event, userData, true);
}

OSStatus GetAllowedIdentifiers(int32_t, ToolboxEvent &event, int32_t userData) {
    return FillIdentifiers(event, userData, false);
}

// Answers AskItem: reads the wanted identifier from "tbii", lets the toolbar fill in a fresh item,
// and returns its handle as "tbit".
OSStatus CreateToolbarItem(int32_t, ToolboxEvent &event, int32_t userData) {
    CFTypeRef requested = 0;
    if (event.GetParameter(OSTypeToUInt32(QStringLiteral("tbii")),
                           OSTypeToUInt32(QStringLiteral("cfst")), &requested) != noErr)
        return eventNotHandledErr;
    const QString identifier = CFString(requested, true).Value();
    const Ref<HIToolbar> toolbar = FindToolbar(userData);
    if (!toolbar)
        return eventNotHandledErr;
    auto item = MakeRef<HIToolbarItem>(identifier);
    const bool accepted = toolbar->CreateItem(item);
    if (accepted &&
        event.SetParameter(OSTypeToUInt32(QStringLiteral("tbit")),
                           OSTypeToUInt32(QStringLiteral("tbit")), item->Handle()) == noErr)
        return noErr; // the toolbar takes the item's count over
    // A refused item is given back, not left without an owner.
    CFRelease(item->Handle());
    return eventNotHandledErr;
}

// For class "tbar" userData is a toolbar's handle, for class "tbit" an item's.
OSStatus ToolbarDelegate(int32_t, ToolboxEvent &event, int32_t userData) {
    const QString eventClass = ClassText(event);
    const uint32_t kind = event.Kind();
    if (eventClass == QLatin1String("tbar")) {
        // Lower kinds are requests, such as 1 to 3 from AskIdentifiers and AskItem, and belong to
        // the other handlers.
        if (kind < 5 || kind > 9)
            return eventNotHandledErr;
        const Ref<HIToolbar> toolbar = FindToolbar(userData);
        if (!toolbar)
            return eventNotHandledErr;
        toolbar->TriggerEvent(int32_t(kind));
        return noErr;
    }
    if (eventClass == QLatin1String("tbit") && kind == 8) {
        // A temporary object will do, since it neither retains nor releases the item.
        HIToolbarItem item(userData);
        const Ref<HIToolbar> toolbar = item.Toolbar();
        if (!toolbar)
            return eventNotHandledErr;
        toolbar->ClickItem(item.Identifier());
        return noErr;
    }
    return eventNotHandledErr;
}

void HasNoMetalSeparator(Window *window, bool value) {
    if (!window)
        throw NilObjectException(QStringLiteral("no window"));
    if (value)
        ChangeWindowAttributes(window, 2048, 0);
    else
        ChangeWindowAttributes(window, 0, 2048);
}

Ref<MemoryBlock> AsMemoryBlock(const Ref<Picture> &picture) {
    QString why;
    const QByteArray png = EncodePictureAsPNG(*picture, &why);
    // Empty output is the sign of failure; why then goes into the exception's text.
    if (png.isEmpty())
        throw NilObjectException(QStringLiteral("no PNG of the picture: ") + why);
    return MakeRef<MemoryBlock>(MemoryBlock::FromByteArray(png));
}

Ref<MemoryBlock> AsMemoryBlock(const Ref<FolderItem> &file) {
    QFile in(file->NativePath());
    if (!in.open(QIODevice::ReadOnly))
        throw NilObjectException(QStringLiteral("cannot open ") + file->NativePath());
    return MakeRef<MemoryBlock>(MemoryBlock::FromByteArray(in.readAll()));
}

QString Reverse(const QString &text) {
    QString reversed;
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        reversed += text[i];
    return reversed;
}

QString SmartReverse(const QString &text) {
    return Reverse(text);
}

uint32_t OSTypeToUInt32(const QString &code) {
    // Mac Roman has one byte per character, so this keeps the first four characters; shorter codes
    // are filled with spaces: "ab" becomes 0x61622020.
    QByteArray bytes = TextEncoding::ToMacRoman(code).left(4);
    while (bytes.size() < 4)
        bytes += ' ';
    uint32_t value = 0;
    // The cast to uchar keeps a byte above 127 from being sign-extended over the bytes already
    // shifted in. "tbar" gives 0x74626172.
    for (char c : bytes)
        value = (value << 8) | uchar(c);
    return value;
}

} // namespace HIToolbarModule
