/*
 * Wraps runtime dictionaries for reading and changing. Both list-taking constructors turn their
 * input into vectors of bare references that meet in Create. Reads run the other way: the raw
 * getters pack references into blocks, and the object getters wrap the entries of those blocks.
 * Changes go to the runtime, whose refusal becomes a CFNilObjectException. A walk finds its
 * receiver through the module's current applier, shared state that has to be set before the
 * runtime starts walking.
 */
#include "platform/corefoundation/CFDictionary.h"

namespace {

const QString kDictionary = QStringLiteral("CFDictionary");
const QString kMutable = QStringLiteral("CFMutableDictionary");

std::vector<CFTypeRef> ReferencesIn(const MemoryBlock &block, CFIndex count) {
    // The product is taken in 64 bits: a count of 1073741824 times 4 would wrap to 0 in 32 bits
    // and pass. Count 3 needs 12 bytes, so a block of 11 raises; count 0 fits any block and gives
    // an empty list.
    if (count < 0 || qint64(count) * 4 > block.Size())
        throw OutOfBoundsException(QStringLiteral("a block of %1 bytes holds no %2 references")
                                       .arg(block.Size())
                                       .arg(count));
    std::vector<CFTypeRef> refs;
    for (CFIndex i = 0; i < count; ++i)
        refs.push_back(block.Long(4 * i));
    return refs;
}

// The reverse of ReferencesIn: three references give a block of 12 bytes with the last at offset
// 8. No counts are taken here.
Ref<MemoryBlock> BlockOf(const std::vector<CFTypeRef> &refs) {
    auto block = MakeRef<MemoryBlock>(int(refs.size() * 4));
    for (size_t i = 0; i < refs.size(); ++i)
        block->SetLong(int(4 * i), refs[i]);
    return block;
}

// A wrapper with a count of its own for each reference; nil for 0.
std::vector<Ref<CFObject>> Wrapped(const MemoryBlock &block) {
    std::vector<Ref<CFObject>> wrappers;
    // The bound admits whole references only: a block of 10 bytes would yield the entries at 0 and
    // 4 and leave the last two bytes alone.
    for (int at = 0; at + 4 <= block.Size(); at += 4) {
        const CFTypeRef ref = block.Long(at);
        // The count behind ref belongs to the dictionary. Passing true takes another for the
        // wrapper; with false, the wrapper's end would give back the dictionary's count.
        wrappers.push_back(ref ? CoreFoundation::CreateObjectFromReference(ref, true) : nullptr);
    }
    return wrappers;
}

// The current applier for the length of one walk, the former one back
// afterwards, also when the walk fails.
class ApplierScope {
  public:
    // former_ is read in the initializer list, before the body replaces the current applier. In
    // the other order the scope would remember its own applier and never restore the outer one.
    explicit ApplierScope(const Ref<iCFDictionaryApplier> &applier)
        : former_(CoreFoundation::CustomDictionaryApplier()) {
        CoreFoundation::SetCustomDictionaryApplier(applier);
    }
    ~ApplierScope() { CoreFoundation::SetCustomDictionaryApplier(former_); }
    // A copy would put the former applier back a second time, possibly in the middle of another
    // walk.
    ApplierScope(const ApplierScope &) = delete;
    ApplierScope &operator=(const ApplierScope &) = delete;

  private:
    // Nil when no applier was set before, in which case the destructor clears the current one.
    Ref<iCFDictionaryApplier> former_;
};

} // namespace

// --- CFDictionary

CFDictionary::CFDictionary(const Ref<MemoryBlock> &keys, const Ref<MemoryBlock> &values,
                           CFIndex count) {
    if (!keys || !values)
        throw CFNilObjectException(QStringLiteral("Constructor(MemoryBlocks)"), kDictionary);
    // Both blocks are measured against the same count before the runtime is called, so a short
    // value block raises and nothing is made.
    Create(ReferencesIn(*keys, count), ReferencesIn(*values, count), count);
}

CFDictionary::CFDictionary(const std::vector<Ref<CFObject>> &keys,
                           const std::vector<Ref<CFObject>> &values) {
    // The loop reads values[i] at each key's index, so a shorter value list would be read past its
    // end.
    if (values.size() < keys.size())
        throw OutOfBoundsException(QStringLiteral("fewer values than keys"));
    std::vector<CFTypeRef> k, v;
    for (size_t i = 0; i < keys.size(); ++i) {
        k.push_back(keys[i]->GetReference()); // NilObjectException for a missing one
        v.push_back(values[i]->GetReference());
    }
    Create(k, v, CFIndex(k.size()));
}

void CFDictionary::Create(const std::vector<CFTypeRef> &keys, const std::vector<CFTypeRef> &values,
                          CFIndex count) {
    // The runtime's result comes with a count the wrapper owns, so it is adopted without a retain.
    // A result of 0 raises under "Constructor".
    Adopt(CFDictionaryCreate(keys.data(), values.data(), count,
                             &CoreFoundation::DictionaryKeyCallbacks(),
                             &CoreFoundation::DictionaryValueCallbacks()),
          kDictionary);
}

Ref<CFMutableDictionary> CFDictionary::GetMutableCopy() const {
    AssertValidObject(QStringLiteral("GetMutableCopy"), kDictionary);
    const CFTypeRef copy = CFDictionaryCreateMutableCopy(0, pCFObjectRef);
    // The copy already carries a count for the caller, hence retain false. A refused copy gives
    // nil here, not an exception.
    return copy ? MakeRef<CFMutableDictionary>(copy, false) : nullptr;
}

CFIndex CFDictionary::Count() const {
    AssertValidObject(QStringLiteral("Count"), kDictionary);
    return CFDictionaryGetCount(pCFObjectRef);
}

CFTypeRef CFDictionary::RawValue(CFTypeRef key) const {
    AssertValidObject(QStringLiteral("RawValue"), kDictionary);
    return CFDictionaryGetValue(pCFObjectRef, key);
}

Ref<CFObject> CFDictionary::Value(const Ref<CFObject> &key) const {
    // Checked ahead of the key, so an ended dictionary raises CFNilObjectException even when the
    // key is missing too.
    AssertValidObject(QStringLiteral("RawValue"), kDictionary);
    const CFTypeRef value = RawValue(key->GetReference());
    return value ? CoreFoundation::CreateObjectFromReference(value, true) : nullptr;
}

bool CFDictionary::HasKey(CFTypeRef key) const {
    AssertValidObject(QStringLiteral("HasKey"), kDictionary);
    // Reference 0 is answered with false without asking the runtime, but only after the dictionary
    // itself has passed the check.
    return key != 0 && CFDictionaryContainsKey(pCFObjectRef, key);
}

bool CFDictionary::HasKey(const Ref<CFObject> &key) const {
    return key && HasKey(key->GetReference());
}

void CFDictionary::ApplyFunction(const Ref<iCFDictionaryApplier> &applier, CFIndex context) const {
    AssertValidObject(QStringLiteral("ApplyFunction"), kDictionary);
    if (!applier)
        throw CFNilObjectException(QStringLiteral("ApplyFunction"), kDictionary);
    // The runtime's walk is handed only a function and the context, so that function looks up the
    // current applier. The scope must therefore stand before the call and last until it returns.
    const ApplierScope scope(applier);
    CFDictionaryApplyFunction(pCFObjectRef, CoreFoundation::GetDictionaryApplierFunction(),
                              context);
}

void CFDictionary::GetRawKeysAndValues(Ref<MemoryBlock> &keys, Ref<MemoryBlock> &values) const {
    AssertValidObject(QStringLiteral("GetRawKeysAndValues"), kDictionary);
    const CFIndex n = CFDictionaryGetCount(pCFObjectRef);
    std::vector<CFTypeRef> k(static_cast<size_t>(n)), v(static_cast<size_t>(n));
    // The runtime fills both vectors in one call, entry i of each belonging together. The caller's
    // blocks are assigned only after it succeeds, so a refusal leaves them as they were.
    Require(CFDictionaryGetKeysAndValues(pCFObjectRef, k.data(), v.data()),
            QStringLiteral("GetRawKeysAndValues"), kDictionary);
    keys = BlockOf(k);
    values = BlockOf(v);
}

void CFDictionary::GetKeysAndValues(std::vector<Ref<CFObject>> &keys,
                                    std::vector<Ref<CFObject>> &values) const {
    Ref<MemoryBlock> k, v;
    GetRawKeysAndValues(k, v);
    if (!k || !v)
        throw CFNilObjectException(QStringLiteral("GetKeysAndValues"), kDictionary);
    // Both lists are made before either is handed out.
    std::vector<Ref<CFObject>> wrappedKeys = Wrapped(*k), wrappedValues = Wrapped(*v);
    // If wrapping raised above, for instance at an object of unknown kind, the caller's lists
    // still hold their former contents.
    keys = std::move(wrappedKeys);
    values = std::move(wrappedValues);
}

Ref<MemoryBlock> CFDictionary::GetRawKeys() const {
    AssertValidObject(QStringLiteral("GetRawKeys"), kDictionary);
    std::vector<CFTypeRef> k(static_cast<size_t>(CFDictionaryGetCount(pCFObjectRef)));
    // The null pointer tells the runtime that only the keys are wanted.
    Require(CFDictionaryGetKeysAndValues(pCFObjectRef, k.data(), nullptr),
            QStringLiteral("GetRawKeys"), kDictionary);
    return BlockOf(k);
}

std::vector<Ref<CFObject>> CFDictionary::GetKeys() const {
    const Ref<MemoryBlock> block = GetRawKeys();
    if (!block)
        throw CFNilObjectException(QStringLiteral("GetKeys"), kDictionary);
    return Wrapped(*block);
}

Ref<MemoryBlock> CFDictionary::GetRawValues() const {
    AssertValidObject(QStringLiteral("GetRawValues"), kDictionary);
    std::vector<CFTypeRef> v(static_cast<size_t>(CFDictionaryGetCount(pCFObjectRef)));
    Require(CFDictionaryGetKeysAndValues(pCFObjectRef, nullptr, v.data()),
            QStringLiteral("GetRawValues"), kDictionary);
    return BlockOf(v);
}

std::vector<Ref<CFObject>> CFDictionary::GetValues() const {
    const Ref<MemoryBlock> block = GetRawValues();
    if (!block)
        throw CFNilObjectException(QStringLiteral("GetValues"), kDictionary);
    return Wrapped(*block);
}

// --- CFMutableDictionary

CFMutableDictionary::CFMutableDictionary() : CFDictionary(Mutable{}) {
    // The Mutable base constructor leaves the reference at 0, so Adopt has nothing to give back
    // and simply stores the new dictionary.
    Adopt(CFDictionaryCreateMutable(0, &CoreFoundation::DictionaryKeyCallbacks(),
                                    &CoreFoundation::DictionaryValueCallbacks()),
          kMutable);
}

void CFMutableDictionary::SetValue(const Ref<CFObject> &key, const Ref<CFObject> &value) {
    AssertValidObject(QStringLiteral("Value"), kMutable);
    if (!key)
        throw CFNilObjectException(QStringLiteral("Value"), kMutable);
    // A value wrapper whose reference is 0 ends in a removal as well, by way of SetRawValue.
    if (!value)
        Remove(key);
    else
        SetRawValue(key->GetReference(), value->GetReference());
}

void CFMutableDictionary::SetRawValue(CFTypeRef key, CFTypeRef value) {
    AssertValidObject(QStringLiteral("RawValue"), kMutable);
    if (key == 0)
        throw CFNilObjectException(QStringLiteral("RawValue"), kMutable);
    // This method never stores a 0, which lets a 0 from RawValue stand for an absent key.
    if (value == 0) {
        RemoveRaw(key);
        return;
    }
    // Refused: a key or value that is not live, or a dictionary that
    // cannot change.
    Require(CFDictionarySetValue(pCFObjectRef, key, value), QStringLiteral("RawValue"), kMutable);
}

void CFMutableDictionary::Remove(const Ref<CFObject> &key) {
    AssertValidObject(QStringLiteral("Remove"), kMutable);
    RemoveRaw(key->GetReference()); // NilObjectException for a missing key
}

// Removals by Remove, by SetValue without a value and by SetRawValue with 0 all end here, so a
// refusal is reported under "Remove" whichever was called.
void CFMutableDictionary::RemoveRaw(CFTypeRef key) {
    AssertValidObject(QStringLiteral("Remove"), kMutable);
    if (key == 0)
        throw CFNilObjectException(QStringLiteral("Remove"), kMutable);
    Require(CFDictionaryRemoveValue(pCFObjectRef, key), QStringLiteral("Remove"), kMutable);
}

// Bare references read earlier lose the dictionary's hold here; wrappers from Value or GetValues
// live on by their own counts.
void CFMutableDictionary::RemoveAll() {
    AssertValidObject(QStringLiteral("RemoveAll"), kMutable);
    Require(CFDictionaryRemoveAllValues(pCFObjectRef), QStringLiteral("RemoveAll"), kMutable);
}
