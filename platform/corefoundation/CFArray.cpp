/*
 * Builds, reads and edits runtime arrays of references. Input arrives as wrappers or as a memory
 * block and is turned into a plain list of references first, so bad input raises before a value
 * goes in. Reads run the other way: RawValue and RawValues fetch bare references, and Value and
 * Values wrap what these return. Appending, inserting and assigning meet in Put, which holds the
 * index rules; its callers must check the object beforehand, because Put reads the array's count
 * without doing so.
 */
#include "platform/corefoundation/CFArray.h"

#include <algorithm>

namespace {

const QString kArray = QStringLiteral("CFArray");
const QString kMutable = QStringLiteral("CFMutableArray");

// The references are borrowed: the caller's wrappers must stay alive until the array has retained
// them.
std::vector<CFTypeRef> ReferencesOf(const std::vector<Ref<CFObject>> &values) {
    std::vector<CFTypeRef> refs;
    for (const Ref<CFObject> &value : values)
        refs.push_back(value->GetReference()); // NilObjectException for a missing one
    return refs;
}

std::vector<CFTypeRef> ReferencesIn(const Ref<MemoryBlock> &block, CFIndex count) {
    // Dereferencing comes before the count is looked at, so a missing block raises even for a
    // count of 0.
    const MemoryBlock &b = *block; // NilObjectException for a missing block
    // The product is taken in 64 bits so that a huge count cannot wrap round and pass. A block of
    // 10 bytes serves a count of 2 (8 bytes) and refuses 3 (12 bytes).
    if (count < 0 || qint64(count) * 4 > b.Size())
        throw OutOfBoundsException(
            QStringLiteral("a block of %1 bytes holds no %2 references").arg(b.Size()).arg(count));
    std::vector<CFTypeRef> refs;
    for (CFIndex i = 0; i < count; ++i)
        refs.push_back(b.Long(4 * i));
    return refs;
}

// The reference a single block stands for; 0 when there is none.
CFTypeRef ReferenceOf(const Ref<MemoryBlock> &block) {
    // A block shorter than 4 bytes counts as holding no reference, which avoids a read past its
    // end; Put then refuses the 0.
    return block && block->Size() >= 4 ? block->Long(0) : 0;
}

void OutOfArray(CFIndex index, CFIndex count) {
    throw OutOfBoundsException(
        QStringLiteral("index %1 outside an array of %2").arg(index).arg(count));
}

} // namespace

// --- CFArray

CFArray::CFArray() {
    Adopt(CFArrayCreate(nullptr, 0, nullptr), kArray);
}

CFArray::CFArray(const std::vector<Ref<CFObject>> &values) {
    // Collected before the runtime is called, so a missing value leaves no half-made array behind.
    const std::vector<CFTypeRef> refs = ReferencesOf(values);
    if (refs.empty())
        Adopt(CFArrayCreate(nullptr, 0, nullptr), kArray);
    else
        Create(refs.data(), CFIndex(refs.size()), kArray);
}

CFArray::CFArray(const Ref<MemoryBlock> &block, CFIndex count) {
    const std::vector<CFTypeRef> refs = ReferencesIn(block, count);
    Create(refs.data(), count, kArray);
}

// The callbacks make the array retain its elements, which is why callers may pass borrowed
// references and drop the list afterwards.
void CFArray::Create(const CFTypeRef *values, CFIndex count, const QString &className) {
    Adopt(CFArrayCreate(values, count, &CoreFoundation::ArrayCallbacks()), className);
}

CFIndex CFArray::Count() const {
    AssertValidObject(QStringLiteral("Count"), kArray);
    return CFArrayGetCount(pCFObjectRef);
}

CFTypeRef CFArray::RawValue(CFIndex index) const {
    AssertValidObject(QStringLiteral("RawValue"), kArray);
    const CFIndex count = CFArrayGetCount(pCFObjectRef);
    // On an empty array this refuses any index, 0 included, before the runtime is asked.
    if (index < 0 || index >= count)
        OutOfArray(index, count);
    return CFArrayGetValueAtIndex(pCFObjectRef, index);
}

Ref<CFObject> CFArray::Value(CFIndex index) const {
    const CFTypeRef value = RawValue(index);
    // The array keeps its own count on the element, so the wrapper must retain one for itself
    // (true); it then outlives the element's removal.
    return value ? CoreFoundation::CreateObjectFromReference(value, true) : nullptr;
}

std::vector<CFTypeRef> CFArray::RawValues(CFIndex start, CFIndex length) const {
    AssertValidObject(QStringLiteral("RawValues"), kArray);
    const CFIndex count = CFArrayGetCount(pCFObjectRef);
    start = std::max<CFIndex>(start, 0);
    // Start is corrected first because the room left depends on it. With 5 elements, start 3 and
    // length 10 give 2 elements; start -2 and length 3 give elements 0 to 2. Start 7 would leave
    // -2, and the inner max turns that into 0, since clamp needs an upper bound no lower than its
    // lower one.
    length = std::clamp<CFIndex>(length, 0, std::max<CFIndex>(count - start, 0));
    std::vector<CFTypeRef> values(static_cast<size_t>(length));
    // A failed read gives an empty list rather than a list of zeros that would look like elements.
    if (length > 0 && !CFArrayGetValues(pCFObjectRef, CFRange{start, length}, values.data()))
        values.clear();
    return values;
}

// Elements that are 0 or get no wrapper are skipped, so a position in the result need not match
// the index in the array.
std::vector<Ref<CFObject>> CFArray::Values(CFIndex start, CFIndex length) const {
    std::vector<Ref<CFObject>> wrappers;
    for (CFTypeRef value : RawValues(start, length))
        if (value)
            if (Ref<CFObject> w = CoreFoundation::CreateObjectFromReference(value, true))
                wrappers.push_back(w);
    return wrappers;
}

Ref<CFMutableArray> CFArray::GetMutableCopy() const {
    AssertValidObject(QStringLiteral("GetMutableCopy"), kArray);
    const CFTypeRef copy = CFArrayCreateMutableCopy(0, pCFObjectRef);
    // The copy already carries a count for its maker, which the wrapper takes over (false);
    // retaining again would leak it.
    return copy ? MakeRef<CFMutableArray>(copy, false) : nullptr;
}

// --- CFMutableArray

CFMutableArray::CFMutableArray() : CFArray(Mutable{}) {
    // The Mutable tag selects the base constructor that makes no array, so the mutable one adopted
    // here is the first this object holds.
    Adopt(CFArrayCreateMutable(0, &CoreFoundation::ArrayCallbacks()), kMutable);
}

// Made from values, the array can still be changed (an immutable one here
// would leave the editing operations nothing to do).
CFMutableArray::CFMutableArray(const std::vector<Ref<CFObject>> &values) : CFMutableArray() {
    // The delegated constructor has finished by now, so if an append is refused the destructor
    // still runs for the array made there. The whole list is gathered before the first append.
    for (CFTypeRef ref : ReferencesOf(values))
        Require(CFArrayAppendValue(pCFObjectRef, ref), QStringLiteral("Constructor"), kMutable);
}

CFMutableArray::CFMutableArray(const Ref<MemoryBlock> &block, CFIndex count) : CFMutableArray() {
    for (CFTypeRef ref : ReferencesIn(block, count))
        Require(CFArrayAppendValue(pCFObjectRef, ref), QStringLiteral("Constructor"), kMutable);
}

// Stores value at index, either over an element (replace) or between elements. With 3 elements,
// index 9 assigns to 2 but inserts at 3, the end; index -1 becomes 0 both ways. A value of 0 is
// refused before the index is considered.
void CFMutableArray::Put(CFIndex index, CFTypeRef value, const QString &method, bool replace) {
    if (value == 0)
        throw CFNilObjectException(method, kMutable);
    const CFIndex count = CFArrayGetCount(pCFObjectRef);
    bool ok;
    if (replace) {
        // Without an element the clamp below would run from 0 to -1, which std::clamp does not
        // allow.
        if (count == 0)
            OutOfArray(index, count);
        ok = CFArraySetValueAtIndex(pCFObjectRef, std::clamp<CFIndex>(index, 0, count - 1), value);
    } else {
        ok = CFArrayInsertValueAtIndex(pCFObjectRef, std::clamp<CFIndex>(index, 0, count), value);
    }
    // Refused: a reference that is not live, or an array that cannot change.
    Require(ok, method, kMutable);
}

void CFMutableArray::Append(const Ref<CFObject> &value) {
    AssertValidObject(QStringLiteral("Append"), kMutable);
    // The current count as index means "after the last element". A missing wrapper is passed on as
    // 0, so that Put raises under this method's name.
    Put(CFArrayGetCount(pCFObjectRef), value ? value->GetReference() : 0, QStringLiteral("Append"),
        false);
}

void CFMutableArray::RawAppend(const Ref<MemoryBlock> &value) {
    // The suffix tells the two overloads apart in the exception.
    const QString method = QStringLiteral("RawAppend:MemoryBlock");
    AssertValidObject(method, kMutable);
    Put(CFArrayGetCount(pCFObjectRef), ReferenceOf(value), method, false);
}

void CFMutableArray::RawAppend(CFTypeRef value) {
    const QString method = QStringLiteral("RawAppend:Integer");
    AssertValidObject(method, kMutable);
    Put(CFArrayGetCount(pCFObjectRef), value, method, false);
}

void CFMutableArray::Insert(CFIndex index, const Ref<CFObject> &value) {
    AssertValidObject(QStringLiteral("Insert"), kMutable);
    Put(index, value ? value->GetReference() : 0, QStringLiteral("Insert"), false);
}

void CFMutableArray::RawInsert(CFIndex index, const Ref<MemoryBlock> &value) {
    const QString method = QStringLiteral("RawInsert:MemoryBlock");
    AssertValidObject(method, kMutable);
    Put(index, ReferenceOf(value), method, false);
}

void CFMutableArray::RawInsert(CFIndex index, CFTypeRef value) {
    const QString method = QStringLiteral("RawInsert:Integer");
    AssertValidObject(method, kMutable);
    Put(index, value, method, false);
}

void CFMutableArray::SetValue(CFIndex index, const Ref<CFObject> &value) {
    // Errors carry the name "Value", without the "Set" of the method.
    AssertValidObject(QStringLiteral("Value"), kMutable);
    Put(index, value ? value->GetReference() : 0, QStringLiteral("Value"), true);
}

void CFMutableArray::SetRawValue(CFIndex index, const Ref<MemoryBlock> &value) {
    const QString method = QStringLiteral("RawValue:MemoryBlock");
    AssertValidObject(method, kMutable);
    Put(index, ReferenceOf(value), method, true);
}

void CFMutableArray::SetRawValue(CFIndex index, CFTypeRef value) {
    const QString method = QStringLiteral("RawValue:Integer");
    AssertValidObject(method, kMutable);
    Put(index, value, method, true);
}

void CFMutableArray::Remove(CFIndex index) {
    AssertValidObject(QStringLiteral("Remove"), kMutable);
    const CFIndex count = CFArrayGetCount(pCFObjectRef);
    if (index >= 0 && index < count)
        Require(CFArrayRemoveValueAtIndex(pCFObjectRef, index), QStringLiteral("Remove"), kMutable);
}

void CFMutableArray::RemoveAll() {
    AssertValidObject(QStringLiteral("RemoveAll"), kMutable);
    Require(CFArrayRemoveAllValues(pCFObjectRef), QStringLiteral("RemoveAll"), kMutable);
}

void CFMutableArray::Exchange(CFIndex index1, CFIndex index2) {
    AssertValidObject(QStringLiteral("Exchange"), kMutable);
    const CFIndex count = CFArrayGetCount(pCFObjectRef);
    // Both indexes are checked before anything moves, so a bad second one leaves the array
    // unchanged.
    for (CFIndex index : {index1, index2})
        if (index < 0 || index >= count)
            OutOfArray(index, count);
    Require(CFArrayExchangeValuesAtIndices(pCFObjectRef, index1, index2),
            QStringLiteral("Exchange"), kMutable);
}
