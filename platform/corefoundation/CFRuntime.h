#pragma once
#include "framework/core/MemoryBlock.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>

class QObject;

// Our own in-process Core Foundation, on which the wrappers of this folder
// rest. Every object lives in one table and is reached by a 32-bit handle
// (0 means no object) that carries the slot and the slot's generation, so a
// handle that was never given out, or whose object has gone, is told apart
// from a live one on every call: such a call does nothing and answers its
// failure (0, false, an empty result), never undefined behaviour.
//
// Counts are exact: a Create or Copy function gives its caller one count,
// CFRetain adds one, CFRelease takes one away, and the object ends when its
// count reaches 0, releasing through its callbacks whatever it holds. Ends
// that cause other ends are run one after the other, never nested, so a
// deep tree is released without deep recursion.
//
// Mutating functions answer false when the object is of another kind or
// cannot be changed (an immutable string, array or data), or when a value
// to store is refused (a handle that is not live, for a collection that
// retains its values).
//
// Everything here runs on the main thread only; nothing is locked.

using CFTypeRef = int32_t;
using CFTypeID = int32_t;
using CFIndex = int32_t;
using CFOptionFlags = int32_t;

struct CFRange {
    CFIndex location = 0;
    CFIndex length = 0;
};

// --- the object model

CFTypeRef CFRetain(CFTypeRef ref);       // the reference, or 0 when it is not live
void CFRelease(CFTypeRef ref);           // nothing for a reference that is not live
CFIndex CFGetRetainCount(CFTypeRef ref); // 0 for a reference that is not live
CFTypeID CFGetTypeID(CFTypeRef ref);     // 0 for a reference that is not live
bool CFEqual(CFTypeRef a, CFTypeRef b);
uint32_t CFHash(CFTypeRef ref);
CFTypeRef CFCopyDescription(CFTypeRef ref); // a new string, 0 for 0
// True while the reference names an object.
bool CFIsLive(CFTypeRef ref);

CFTypeID CFStringGetTypeID();
CFTypeID CFArrayGetTypeID();
CFTypeID CFDataGetTypeID();
CFTypeID CFDictionaryGetTypeID();
CFTypeID CFNumberGetTypeID();
CFTypeID CFBooleanGetTypeID();
CFTypeID CFDateGetTypeID();
CFTypeID CFURLGetTypeID();
CFTypeID CFBundleGetTypeID();
CFTypeID CGDataProviderGetTypeID();
CFTypeID CGImageGetTypeID();

// Statistics for tests: objects made and ended since the start.
namespace CFRuntime {
int64_t ObjectsMade();
int64_t ObjectsEnded();
inline int64_t LiveObjects() {
    return ObjectsMade() - ObjectsEnded();
}
} // namespace CFRuntime

// --- objects of other services (toolbars, toolbar items)
//
// A QObject of another service gets a handle of the given type, so that it
// passes through arrays and events like any reference. While the object
// has no QObject parent and owns is true, the count owns it: it is deleted
// when the count reaches 0. Once something else owns it (its parent), a
// count of 0 leaves the handle valid for as long as the object lives.

// A new handle with one count.
CFTypeRef CFRuntimeWrapObject(QObject *object, CFTypeID type, bool owns);
// The handle of an object that already has one, or a new one without a
// count of the caller's (as a system Get function answers).
CFTypeRef CFRuntimeHandleOf(QObject *object, CFTypeID type);
// The object, nullptr when the handle is not live or of another type.
QObject *CFRuntimeObject(CFTypeRef ref, CFTypeID type);
// From now on the count no longer owns the object.
void CFRuntimeDisown(CFTypeRef ref);
// A new type number for such objects.
CFTypeID CFRuntimeRegisterType(const char *name);

// --- callbacks of the collections

using CFRetainCallBack = CFTypeRef (*)(CFTypeRef allocator, CFTypeRef value);
using CFReleaseCallBack = void (*)(CFTypeRef allocator, CFTypeRef value);
using CFCopyDescriptionCallBack = CFTypeRef (*)(CFTypeRef value);
using CFEqualCallBack = bool (*)(CFTypeRef value1, CFTypeRef value2);
using CFHashCallBack = uint32_t (*)(CFTypeRef value);

// A collection made without callbacks keeps bare values. One made with a
// retain callback refuses a value for which the callback answers 0.
struct CFArrayCallBacks {
    CFIndex version = 0;
    CFRetainCallBack retain = nullptr;
    CFReleaseCallBack release = nullptr;
    CFCopyDescriptionCallBack copyDescription = nullptr;
    CFEqualCallBack equal = nullptr;
};
struct CFDictionaryKeyCallBacks {
    CFIndex version = 0;
    CFRetainCallBack retain = nullptr;
    CFReleaseCallBack release = nullptr;
    CFCopyDescriptionCallBack copyDescription = nullptr;
    CFEqualCallBack equal = nullptr;
    CFHashCallBack hash = nullptr;
};
using CFDictionaryValueCallBacks = CFArrayCallBacks;

// The runtime's own callbacks: values retained and released, keys compared
// with CFEqual and hashed with CFHash.
const CFArrayCallBacks &CFRuntimeTypeArrayCallBacks();
const CFDictionaryKeyCallBacks &CFRuntimeTypeDictionaryKeyCallBacks();

// --- strings (lengths and positions in UTF-16 code units)

CFTypeRef CFStringCreateWithCharacters(const char16_t *chars, CFIndex count);
CFTypeRef CFStringCreateCopy(CFTypeRef string);
CFTypeRef CFStringCreateWithSubstring(CFTypeRef string, CFRange range);
CFTypeRef CFStringCreateMutable(CFIndex maxLength);
CFTypeRef CFStringCreateMutableCopy(CFIndex maxLength, CFTypeRef string);
CFIndex CFStringGetLength(CFTypeRef string); // -1 when not a live string
// The characters of range into buffer; false outside the string.
bool CFStringGetCharacters(CFTypeRef string, CFRange range, char16_t *buffer);
// The whole string; empty when not a live string.
QString CFRuntimeStringValue(CFTypeRef string);
// Comparison flags.
enum : CFOptionFlags { kCFCompareCaseInsensitive = 1, kCFCompareNumerically = 64 };
int CFStringCompare(CFTypeRef a, CFTypeRef b, CFOptionFlags options);
bool CFStringAppend(CFTypeRef string, CFTypeRef appended);
bool CFStringInsert(CFTypeRef string, CFIndex index, CFTypeRef inserted);
bool CFStringDelete(CFTypeRef string, CFRange range);
bool CFStringCapitalize(CFTypeRef string);
bool CFStringLowercase(CFTypeRef string);
bool CFStringUppercase(CFTypeRef string);
bool CFStringPad(CFTypeRef string, CFTypeRef pad, CFIndex length, CFIndex padIndex);
bool CFStringTrim(CFTypeRef string, CFTypeRef trimmed);
bool CFStringTrimWhitespace(CFTypeRef string);

// --- arrays

CFTypeRef CFArrayCreate(const CFTypeRef *values, CFIndex count, const CFArrayCallBacks *callbacks);
CFTypeRef CFArrayCreateMutable(CFIndex capacity, const CFArrayCallBacks *callbacks);
CFTypeRef CFArrayCreateMutableCopy(CFIndex capacity, CFTypeRef array);
CFIndex CFArrayGetCount(CFTypeRef array); // -1 when not a live array
// 0 outside the array.
CFTypeRef CFArrayGetValueAtIndex(CFTypeRef array, CFIndex index);
// The values of range into values; false when the range leaves the array.
bool CFArrayGetValues(CFTypeRef array, CFRange range, CFTypeRef *values);
bool CFArrayAppendValue(CFTypeRef array, CFTypeRef value);
bool CFArrayInsertValueAtIndex(CFTypeRef array, CFIndex index, CFTypeRef value);
bool CFArraySetValueAtIndex(CFTypeRef array, CFIndex index, CFTypeRef value);
bool CFArrayRemoveValueAtIndex(CFTypeRef array, CFIndex index);
bool CFArrayRemoveAllValues(CFTypeRef array);
bool CFArrayExchangeValuesAtIndices(CFTypeRef array, CFIndex index1, CFIndex index2);

// --- data

CFTypeRef CFDataCreate(const char *bytes, CFIndex length);
CFTypeRef CFDataCreateMutable(CFIndex capacity);
CFTypeRef CFDataCreateMutableCopy(CFIndex capacity, CFTypeRef data);
CFIndex CFDataGetLength(CFTypeRef data); // -1 when not live data
// The bytes of range into buffer; false when the range leaves the data.
bool CFDataGetBytes(CFTypeRef data, CFRange range, char *buffer);
QByteArray CFRuntimeDataValue(CFTypeRef data);
bool CFDataAppendBytes(CFTypeRef data, const char *bytes, CFIndex length);
bool CFDataDeleteBytes(CFTypeRef data, CFRange range);
bool CFDataSetLength(CFTypeRef data, CFIndex length);
bool CFDataIncreaseLength(CFTypeRef data, CFIndex extra);
bool CFDataReplaceBytes(CFTypeRef data, CFRange range, const char *bytes, CFIndex length);

// --- dictionaries (keys compared by CFEqual and hashed by CFHash)

CFTypeRef CFDictionaryCreate(const CFTypeRef *keys, const CFTypeRef *values, CFIndex count,
                             const CFDictionaryKeyCallBacks *keyCallbacks,
                             const CFDictionaryValueCallBacks *valueCallbacks);
CFTypeRef CFDictionaryCreateMutable(CFIndex capacity, const CFDictionaryKeyCallBacks *keyCallbacks,
                                    const CFDictionaryValueCallBacks *valueCallbacks);
CFTypeRef CFDictionaryCreateMutableCopy(CFIndex capacity, CFTypeRef dictionary);
CFIndex CFDictionaryGetCount(CFTypeRef dictionary);                  // -1 when not live
CFTypeRef CFDictionaryGetValue(CFTypeRef dictionary, CFTypeRef key); // 0 when absent
bool CFDictionaryContainsKey(CFTypeRef dictionary, CFTypeRef key);
// Keys and values in the dictionary's order into the buffers (either may
// be nullptr); false when not a live dictionary.
bool CFDictionaryGetKeysAndValues(CFTypeRef dictionary, CFTypeRef *keys, CFTypeRef *values);
bool CFDictionarySetValue(CFTypeRef dictionary, CFTypeRef key, CFTypeRef value);
bool CFDictionaryRemoveValue(CFTypeRef dictionary, CFTypeRef key);
bool CFDictionaryRemoveAllValues(CFTypeRef dictionary);
using CFDictionaryApplierFunction = void (*)(CFTypeRef key, CFTypeRef value, CFIndex context);
// Calls applier for each entry, in order, on a snapshot of the entries
// (each held for the length of its call); false when not live.
bool CFDictionaryApplyFunction(CFTypeRef dictionary, CFDictionaryApplierFunction applier,
                               CFIndex context);

// --- numbers, Booleans and dates

// Number types (the system's codes).
enum CFNumberType : int32_t {
    kCFNumberSInt8Type = 1,
    kCFNumberSInt16Type = 2,
    kCFNumberSInt32Type = 3,
    kCFNumberSInt64Type = 4,
    kCFNumberFloat32Type = 5,
    kCFNumberFloat64Type = 6,
    kCFNumberCharType = 7,
    kCFNumberShortType = 8,
    kCFNumberIntType = 9,
    kCFNumberLongType = 10,
    kCFNumberLongLongType = 11,
    kCFNumberFloatType = 12,
    kCFNumberDoubleType = 13,
    kCFNumberCFIndexType = 14,
};
// A number of the type from the bytes at value (of that type's width); 0
// for an unknown type.
CFTypeRef CFNumberCreate(CFNumberType type, const void *value);
CFNumberType CFNumberGetType(CFTypeRef number); // 0 when not live
CFIndex CFNumberGetByteSize(CFTypeRef number);
bool CFNumberIsFloatType(CFTypeRef number);
// The value converted to type into value; false when not live, unknown
// type, or the conversion lost something.
bool CFNumberGetValue(CFTypeRef number, CFNumberType type, void *value);
// -1, 0 or 1; 0 when either is not a live number.
int CFNumberCompare(CFTypeRef a, CFTypeRef b, void *context);

// The two constants live for the whole run; retaining and releasing them
// changes nothing.
CFTypeRef CFRuntimeBoolean(bool value);
bool CFBooleanGetValue(CFTypeRef boolean);

// Seconds since 1 January 2001, 00:00:00.
CFTypeRef CFDateCreate(double absoluteTime);
double CFDateGetAbsoluteTime(CFTypeRef date);

// --- property lists

// The object tree of an XML property list (immutable), or 0 with the
// reason as a new string in *errorString (when given).
CFTypeRef CFPropertyListCreateFromXMLData(CFTypeRef data, CFOptionFlags mutability,
                                          CFTypeRef *errorString);

// --- URLs: file URLs of absolute POSIX paths

enum : int32_t { kCFURLPOSIXPathStyle = 0, kCFURLHFSPathStyle = 1, kCFURLWindowsPathStyle = 2 };
// A POSIX path (a relative one counts from the current folder, "." and
// ".." steps are resolved); 0 for the other styles (colon paths lead
// nowhere here) and for an empty path.
CFTypeRef CFURLCreateWithFileSystemPath(CFTypeRef path, int32_t style, bool isDirectory);
// The URL of an item's reference record (FileManager.h); 0 when the record
// is no longer valid.
CFTypeRef CFURLCreateFromFSRef(const MemoryBlock &record);
// The record of the item the URL names; false when there is none.
bool CFURLGetFSRef(CFTypeRef url, MemoryBlock &record);
// The URL as text ("file:///..."), a string the URL keeps (not retained).
CFTypeRef CFURLGetString(CFTypeRef url);
QString CFRuntimeURLPath(CFTypeRef url);

// --- bundles: folders with an Info.plist and a PkgInfo
//
// A bundle folder with a "Contents" folder is laid out as an application
// (Contents/Info.plist, Contents/PkgInfo, Contents/MacOS, Contents/Resources,
// Contents/PlugIns...), one without as a flat bundle (Info.plist, Resources,
// PlugIns... in the folder itself). The program's own bundle is its
// installed folder: bin/ and share/vignora, its resources. Look-ups take
// names, types and subfolders of one path component each, and give only
// what lies inside the bundle, links resolved. Bundles load no code: they
// export no data symbols.

CFTypeRef CFBundleGetMainBundle(); // not retained
// The bundle of a folder (the same object for the same folder while it
// lives); 0 when the URL names no folder.
CFTypeRef CFBundleCreate(CFTypeRef url);
CFTypeRef CFBundleGetBundleWithIdentifier(CFTypeRef identifier); // not retained
CFTypeRef CFBundleCopyResourceURL(CFTypeRef bundle, CFTypeRef name, CFTypeRef type,
                                  CFTypeRef subfolder);
// An array of URLs, possibly empty; 0 for a bad type or subfolder.
CFTypeRef CFBundleCopyResourceURLsOfType(CFTypeRef bundle, CFTypeRef type, CFTypeRef subfolder);
// The bundle's folders and files; 0 for those it has not.
enum class CFBundlePlace {
    Bundle,
    Resources,
    Executable,
    PrivateFrameworks,
    SharedFrameworks,
    BuiltInPlugIns,
    SharedSupport,
    SupportFiles
};
CFTypeRef CFRuntimeBundleCopyURL(CFTypeRef bundle, CFBundlePlace place);
CFTypeRef CFBundleCopyAuxiliaryExecutableURL(CFTypeRef bundle, CFTypeRef name);
// The table's text for key (the value, else the key, when it has none).
CFTypeRef CFBundleCopyLocalizedString(CFTypeRef bundle, CFTypeRef key, CFTypeRef value,
                                      CFTypeRef table);
CFTypeRef CFBundleGetDevelopmentRegion(CFTypeRef bundle); // not retained; 0 when none
CFTypeRef CFBundleGetIdentifier(CFTypeRef bundle);        // not retained; 0 when none
// Four-character codes from PkgInfo, else from the Info.plist, else "????".
bool CFBundleGetPackageInfo(CFTypeRef bundle, uint32_t *type, uint32_t *creator);
// CFBundleVersion as the system's version word (major, minor and bug in
// BCD, stage, release); 0 when it is not such a version.
uint32_t CFBundleGetVersionNumber(CFTypeRef bundle);
// Always 0 here: bundles export no data.
intptr_t CFBundleGetDataPointerForName(CFTypeRef bundle, CFTypeRef name);

// --- Quartz data providers and images

CFTypeRef CGDataProviderCreateWithCFData(CFTypeRef data);
void CGDataProviderRelease(CFTypeRef provider);
CFTypeRef CGDataProviderRetain(CFTypeRef provider);
// The image of PNG bytes; 0 when they are not a PNG picture.
CFTypeRef CGImageCreateWithPNGDataProvider(CFTypeRef provider, const double *decode,
                                           bool interpolate, int32_t intent);
void CGImageRelease(CFTypeRef image);
CFIndex CGImageGetWidth(CFTypeRef image);
CFIndex CGImageGetHeight(CFTypeRef image);
CFIndex CGImageGetBitsPerComponent(CFTypeRef image);
CFIndex CGImageGetBitsPerPixel(CFTypeRef image);
CFIndex CGImageGetBytesPerRow(CFTypeRef image);
int32_t CGImageGetRenderingIntent(CFTypeRef image);
bool CGImageIsMask(CFTypeRef image);
// The image's provider, not retained for the caller.
CFTypeRef CGImageGetDataProvider(CFTypeRef image);
// The pixels; null when not a live image.
QImage CGRuntimeImagePixels(CFTypeRef image);
// An image of the pixels, on a provider of their PNG bytes; 0 for none.
CFTypeRef CGRuntimeImageCreate(const QImage &pixels);
