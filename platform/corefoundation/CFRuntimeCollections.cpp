// Arrays and dictionaries of the runtime. A collection made with callbacks
// holds a count on each value through them; one made without keeps bare
// values and counts on nothing.
#include "platform/corefoundation/CFRuntime.h"
#include "platform/corefoundation/CFRuntimeTable.h"

#include <QHash>
#include <QList>
#include <optional>
#include <utility>
#include <vector>

using namespace CFRuntime;

namespace {

// The retain and release halves that arrays, keys and values share.
struct Holding {
    // With both callbacks null nothing is counted: Take accepts any value, 0 included, and Drop
    // does nothing.
    CFRetainCallBack retain = nullptr;
    CFReleaseCallBack release = nullptr;

    // False when the callback refuses the value (a handle that is not live).
    bool Take(CFTypeRef value) const { return !retain || retain(0, value) != 0; }
    // Call this once for each Take that returned true, and never for a value that was refused.
    void Drop(CFTypeRef value) const {
        if (release)
            release(0, value);
    }
};

// Each slot of values stands for one successful Take, so a value stored twice is held twice. Code
// that writes to values directly has to keep that balance, because the destructor drops every
// slot.
class Array : public Object {
  public:
    // The callbacks are copied, so the caller's struct need not outlive the call.
    Array(const CFArrayCallBacks *callbacks, bool isMutable)
        : Object(ArrayKind), isMutable(isMutable) {
        if (callbacks) {
            this->callbacks = *callbacks;
            holding = {callbacks->retain, callbacks->release};
        }
    }
    ~Array() override {
        for (CFTypeRef value : values)
            holding.Drop(value);
    }
    // The cast relies on other being an array already. Elements are compared in order, and this
    // array's equal callback decides, not the one of other.
    bool Equal(const Object &other) const override {
        const auto &o = static_cast<const Array &>(other);
        if (o.values.size() != values.size())
            return false;
        for (size_t i = 0; i < values.size(); ++i)
            if (!Same(values[i], o.values[i]))
                return false;
        return true;
    }
    // Equal arrays have equal lengths, so the length alone is a valid hash. All arrays of three
    // values hash to 3 and are told apart by Equal.
    uint32_t Hash() const override { return uint32_t(values.size()); }
    QString Description() const override {
        return QStringLiteral("<array of %1 values>").arg(values.size());
    }
    // Identity is tested first, so the callback is asked only about two different values. Without
    // an equal callback, identity is the whole test.
    bool Same(CFTypeRef a, CFTypeRef b) const {
        return a == b || (callbacks.equal ? callbacks.equal(a, b) : false);
    }

    CFArrayCallBacks callbacks;
    Holding holding;
    bool isMutable;
    std::vector<CFTypeRef> values;
};

Array *AnyArray(CFTypeRef ref) {
    return Get<Array>(ref, ArrayKind);
}

// Every function that changes an array looks it up here, so an immutable array is refused in the
// same way as a value that is no array.
Array *MutableArray(CFTypeRef ref) {
    Array *a = AnyArray(ref);
    return a && a->isMutable ? a : nullptr;
}

// A new array holding values; 0 when one of them is refused (the ones
// taken are given back).
CFTypeRef NewArray(const CFTypeRef *values, CFIndex count, const CFArrayCallBacks *callbacks,
                   bool isMutable) {
    // A null pointer is fine for a count of 0, which is how CFArrayCreateMutable gets its empty
    // array.
    if (count < 0 || (count > 0 && !values))
        return 0;
    auto array = std::make_unique<Array>(callbacks, isMutable);
    for (CFIndex i = 0; i < count; ++i) {
        // The value is stored only after it is taken. If the third of five is refused, values
        // holds two, and exactly those two are dropped.
        if (!array->holding.Take(values[i]))
            return 0; // the array's end gives back those taken so far
        array->values.push_back(values[i]);
    }
    return Add(std::move(array));
}

// The entries lie in a vector in the order they were added, and index maps the hash of a key to
// the positions of the entries with that hash. Each position must appear exactly once in index,
// under its key's hash, so any change to entries has to update index as well. Positions are kept
// instead of pointers because the vector moves its entries when it grows.
class Dictionary : public Object {
  public:
    Dictionary(const CFDictionaryKeyCallBacks *keys, const CFDictionaryValueCallBacks *values,
               bool isMutable)
        : Object(DictionaryKind), isMutable(isMutable) {
        if (keys) {
            keyCallbacks = *keys;
            keyHolding = {keys->retain, keys->release};
        }
        if (values)
            valueHolding = {values->retain, values->release};
    }
    ~Dictionary() override { Clear(); }

    // Without a hash callback the key's own value is the hash.
    uint32_t KeyHash(CFTypeRef key) const {
        return keyCallbacks.hash ? keyCallbacks.hash(key) : uint32_t(key);
    }
    bool SameKey(CFTypeRef a, CFTypeRef b) const {
        return a == b || (keyCallbacks.equal && keyCallbacks.equal(a, b));
    }
    // The hash only narrows the search and SameKey decides. If the keys at positions 0 and 3 both
    // hash to 7, the list under 7 is 0, 3 and both are tried. Reading with value() adds no empty
    // list for an unknown hash, as the [] operator would.
    std::optional<size_t> IndexOf(CFTypeRef key) const {
        for (int i : index.value(KeyHash(key)))
            if (SameKey(entries[size_t(i)].first, key))
                return size_t(i);
        return std::nullopt;
    }
    // This hashes every key again, so its cost grows with the number of entries.
    void Reindex() {
        index.clear();
        for (size_t i = 0; i < entries.size(); ++i)
            index[KeyHash(entries[i].first)].append(int(i));
    }
    // On false the dictionary is as it was before. The value is taken first and given back if the
    // key is then refused.
    bool Set(CFTypeRef key, CFTypeRef value) {
        const std::optional<size_t> at = IndexOf(key);
        if (!valueHolding.Take(value))
            return false;
        if (at) {
            // The stored key stays and the one passed in is not taken, so only the value changes
            // hands. The new value was taken before the old one is dropped, so setting the same
            // value again cannot let its count reach zero in between.
            valueHolding.Drop(std::exchange(entries[*at].second, value));
            return true;
        }
        if (!keyHolding.Take(key)) {
            valueHolding.Drop(value);
            return false;
        }
        entries.emplace_back(key, value);
        index[KeyHash(key)].append(int(entries.size() - 1));
        return true;
    }
    // The position must be one that IndexOf has just returned, since an earlier removal may have
    // shifted it.
    void RemoveAt(size_t at) {
        // The pair is copied because erase destroys the entry while its key and value still have
        // to be dropped.
        const auto [key, value] = entries[at];
        entries.erase(entries.begin() + qsizetype(at));
        // Removing position 1 of four moves 2 and 3 down to 1 and 2, so the stored positions are
        // stale until index is rebuilt. The drops come after that, so a release callback that
        // looks into this dictionary finds it consistent.
        Reindex();
        keyHolding.Drop(key);
        valueHolding.Drop(value);
    }
    // The entries are moved out before the first drop, so a release callback that comes back here
    // sees an empty dictionary and not one half cleared.
    void Clear() {
        std::vector<std::pair<CFTypeRef, CFTypeRef>> gone;
        gone.swap(entries);
        index.clear();
        for (const auto &[key, value] : gone) {
            keyHolding.Drop(key);
            valueHolding.Drop(value);
        }
    }
    // Order does not matter. The keys of one dictionary are distinct, so equal sizes and a match
    // for each key are enough. Keys are looked up with the callbacks of other, and values are
    // compared by identity or CFEqual because no equal callback is kept for values.
    bool Equal(const Object &other) const override {
        const auto &o = static_cast<const Dictionary &>(other);
        if (o.entries.size() != entries.size())
            return false;
        for (const auto &[key, value] : entries) {
            const std::optional<size_t> at = o.IndexOf(key);
            if (!at || !(o.entries[*at].second == value || CFEqual(o.entries[*at].second, value)))
                return false;
        }
        return true;
    }
    // The number of entries does not depend on their order, so dictionaries that Equal accepts
    // hash alike.
    uint32_t Hash() const override { return uint32_t(entries.size()); }
    QString Description() const override {
        return QStringLiteral("<dictionary of %1 entries>").arg(entries.size());
    }

    // The whole struct is kept for keys, since lookups need hash and equal and a mutable copy is
    // made from it. For values only the retain and release halves are kept.
    CFDictionaryKeyCallBacks keyCallbacks;
    Holding keyHolding, valueHolding;
    bool isMutable;
    std::vector<std::pair<CFTypeRef, CFTypeRef>> entries;
    QHash<uint32_t, QList<int>> index;
};

Dictionary *AnyDictionary(CFTypeRef ref) {
    return Get<Dictionary>(ref, DictionaryKind);
}

Dictionary *MutableDictionary(CFTypeRef ref) {
    Dictionary *d = AnyDictionary(ref);
    return d && d->isMutable ? d : nullptr;
}

// The first argument is not used. The result matters: Holding::Take reads 0 as a refusal.
CFTypeRef Retained(CFTypeRef, CFTypeRef value) {
    return CFRetain(value);
}

void Released(CFTypeRef, CFTypeRef value) {
    CFRelease(value);
}

} // namespace

const CFArrayCallBacks &CFRuntimeTypeArrayCallBacks() {
    static const CFArrayCallBacks callbacks{0, Retained, Released, CFCopyDescription, CFEqual};
    return callbacks;
}

// Hash and equal go together here: two different handles with equal contents can meet as one key
// only if they also hash alike.
const CFDictionaryKeyCallBacks &CFRuntimeTypeDictionaryKeyCallBacks() {
    static const CFDictionaryKeyCallBacks callbacks{0,       Retained, Released, CFCopyDescription,
                                                    CFEqual, CFHash};
    return callbacks;
}

// --- arrays

CFTypeRef CFArrayCreate(const CFTypeRef *values, CFIndex count, const CFArrayCallBacks *callbacks) {
    return NewArray(values, count, callbacks, false);
}

CFTypeRef CFArrayCreateMutable(CFIndex capacity, const CFArrayCallBacks *callbacks) {
    // The capacity is only checked for its sign. It reserves nothing and sets no limit.
    return capacity < 0 ? 0 : NewArray(nullptr, 0, callbacks, true);
}

CFTypeRef CFArrayCreateMutableCopy(CFIndex capacity, CFTypeRef array) {
    Array *a = AnyArray(array);
    if (!a || capacity < 0)
        return 0;
    // The copy uses the same callbacks, so it takes its own count on each value, or none if the
    // source holds bare values.
    return NewArray(a->values.data(), CFIndex(a->values.size()), &a->callbacks, true);
}

CFIndex CFArrayGetCount(CFTypeRef array) {
    Array *a = AnyArray(array);
    // -1 tells a value that is no array from an empty array.
    return a ? CFIndex(a->values.size()) : -1;
}

CFTypeRef CFArrayGetValueAtIndex(CFTypeRef array, CFIndex index) {
    Array *a = AnyArray(array);
    if (!a || index < 0 || size_t(index) >= a->values.size())
        return 0;
    // The value is handed out without a count, so a caller that keeps it past the array's own hold
    // must retain it. In an array of bare values a stored 0 looks the same as a bad index.
    return a->values[size_t(index)];
}

bool CFArrayGetValues(CFTypeRef array, CFRange range, CFTypeRef *values) {
    Array *a = AnyArray(array);
    // The sum is made in 64 bits so that a large location and length cannot wrap round. In an
    // array of five, location 2 with length 3 ends at 5 and passes, while 3 with 3 ends at 6 and
    // fails.
    if (!a || range.location < 0 || range.length < 0 ||
        qint64(range.location) + range.length > qint64(a->values.size()) ||
        (range.length > 0 && !values))
        return false;
    std::copy_n(a->values.begin() + range.location, range.length, values);
    return true;
}

bool CFArrayInsertValueAtIndex(CFTypeRef array, CFIndex index, CFTypeRef value) {
    Array *a = MutableArray(array);
    // An index equal to the size is allowed and appends. Take has to come last: placed earlier, it
    // would leave a count behind when the index is refused.
    if (!a || index < 0 || size_t(index) > a->values.size() || !a->holding.Take(value))
        return false;
    a->values.insert(a->values.begin() + index, value);
    return true;
}

bool CFArrayAppendValue(CFTypeRef array, CFTypeRef value) {
    // For a value that is no array the count is -1, which the insertion refuses as an index.
    return CFArrayInsertValueAtIndex(array, CFArrayGetCount(array), value);
}

bool CFArraySetValueAtIndex(CFTypeRef array, CFIndex index, CFTypeRef value) {
    Array *a = MutableArray(array);
    if (!a || index < 0 || size_t(index) >= a->values.size() || !a->holding.Take(value))
        return false;
    // As in Dictionary::Set, the new value is already held when the old one is dropped, so
    // replacing a value by itself is harmless.
    a->holding.Drop(std::exchange(a->values[size_t(index)], value));
    return true;
}

bool CFArrayRemoveValueAtIndex(CFTypeRef array, CFIndex index) {
    Array *a = MutableArray(array);
    if (!a || index < 0 || size_t(index) >= a->values.size())
        return false;
    // The slot goes before the drop, so a release callback does not find the value still in the
    // array.
    const CFTypeRef gone = a->values[size_t(index)];
    a->values.erase(a->values.begin() + index);
    a->holding.Drop(gone);
    return true;
}

bool CFArrayRemoveAllValues(CFTypeRef array) {
    Array *a = MutableArray(array);
    if (!a)
        return false;
    std::vector<CFTypeRef> gone;
    gone.swap(a->values);
    for (CFTypeRef value : gone)
        a->holding.Drop(value);
    return true;
}

bool CFArrayExchangeValuesAtIndices(CFTypeRef array, CFIndex index1, CFIndex index2) {
    Array *a = MutableArray(array);
    const CFIndex count = a ? CFIndex(a->values.size()) : 0;
    if (!a || index1 < 0 || index2 < 0 || index1 >= count || index2 >= count)
        return false;
    // Both values stay in the array, so no counts change.
    std::swap(a->values[size_t(index1)], a->values[size_t(index2)]);
    return true;
}

// --- dictionaries

CFTypeRef CFDictionaryCreate(const CFTypeRef *keys, const CFTypeRef *values, CFIndex count,
                             const CFDictionaryKeyCallBacks *keyCallbacks,
                             const CFDictionaryValueCallBacks *valueCallbacks) {
    if (count < 0 || (count > 0 && (!keys || !values)))
        return 0;
    // Set does not look at isMutable, so it can fill an immutable dictionary before Add hands it
    // out. A repeated key replaces the earlier value: keys A, B, A give two entries, with A
    // holding the third value.
    auto dictionary = std::make_unique<Dictionary>(keyCallbacks, valueCallbacks, false);
    for (CFIndex i = 0; i < count; ++i)
        if (!dictionary->Set(keys[i], values[i]))
            return 0;
    return Add(std::move(dictionary));
}

CFTypeRef CFDictionaryCreateMutable(CFIndex capacity, const CFDictionaryKeyCallBacks *keyCallbacks,
                                    const CFDictionaryValueCallBacks *valueCallbacks) {
    if (capacity < 0)
        return 0;
    return Add(std::make_unique<Dictionary>(keyCallbacks, valueCallbacks, true));
}

CFTypeRef CFDictionaryCreateMutableCopy(CFIndex capacity, CFTypeRef dictionary) {
    Dictionary *d = AnyDictionary(dictionary);
    if (!d || capacity < 0)
        return 0;
    // Only these two members are filled in because the constructor of Dictionary reads no others.
    CFDictionaryValueCallBacks values;
    values.retain = d->valueHolding.retain;
    values.release = d->valueHolding.release;
    auto copy = std::make_unique<Dictionary>(&d->keyCallbacks, &values, true);
    for (const auto &[key, value] : d->entries)
        if (!copy->Set(key, value))
            return 0;
    return Add(std::move(copy));
}

CFIndex CFDictionaryGetCount(CFTypeRef dictionary) {
    Dictionary *d = AnyDictionary(dictionary);
    return d ? CFIndex(d->entries.size()) : -1;
}

// The value comes without a count. 0 stands for a missing key, but a dictionary of bare values can
// also store 0, and CFDictionaryContainsKey tells the two apart.
CFTypeRef CFDictionaryGetValue(CFTypeRef dictionary, CFTypeRef key) {
    Dictionary *d = AnyDictionary(dictionary);
    const std::optional<size_t> at = d ? d->IndexOf(key) : std::nullopt;
    return at ? d->entries[*at].second : 0;
}

bool CFDictionaryContainsKey(CFTypeRef dictionary, CFTypeRef key) {
    Dictionary *d = AnyDictionary(dictionary);
    return d && d->IndexOf(key).has_value();
}

// Either array may be null to skip it. One that is given needs room for CFDictionaryGetCount
// entries, as no size is passed. Keys and values at the same index belong together.
bool CFDictionaryGetKeysAndValues(CFTypeRef dictionary, CFTypeRef *keys, CFTypeRef *values) {
    Dictionary *d = AnyDictionary(dictionary);
    if (!d)
        return false;
    for (size_t i = 0; i < d->entries.size(); ++i) {
        if (keys)
            keys[i] = d->entries[i].first;
        if (values)
            values[i] = d->entries[i].second;
    }
    return true;
}

bool CFDictionarySetValue(CFTypeRef dictionary, CFTypeRef key, CFTypeRef value) {
    Dictionary *d = MutableDictionary(dictionary);
    return d && d->Set(key, value);
}

bool CFDictionaryRemoveValue(CFTypeRef dictionary, CFTypeRef key) {
    Dictionary *d = MutableDictionary(dictionary);
    if (!d)
        return false;
    // A key that is not there still counts as success. False means only that there is no mutable
    // dictionary.
    if (const std::optional<size_t> at = d->IndexOf(key))
        d->RemoveAt(*at);
    return true;
}

bool CFDictionaryRemoveAllValues(CFTypeRef dictionary) {
    Dictionary *d = MutableDictionary(dictionary);
    if (!d)
        return false;
    d->Clear();
    return true;
}

bool CFDictionaryApplyFunction(CFTypeRef dictionary, CFDictionaryApplierFunction applier,
                               CFIndex context) {
    Dictionary *d = AnyDictionary(dictionary);
    if (!d || !applier)
        return false;
    // The applier may change or end the dictionary: walk a copy of the
    // entries, kept alive until the walk ends, also when the applier throws.
    struct Snapshot {
        std::vector<std::pair<CFTypeRef, CFTypeRef>> entries;
        ~Snapshot() {
            for (const auto &[key, value] : entries) {
                CFRelease(key);
                CFRelease(value);
            }
        }
    } held;
    // The applier gets the entries present at the start, even if it removes some of them, and sees
    // none that it adds. From here on d is not used again, since the applier may have ended it.
    const std::vector<std::pair<CFTypeRef, CFTypeRef>> entries = d->entries;
    for (const auto &[key, value] : entries)
        held.entries.emplace_back(CFRetain(key), CFRetain(value));
    for (const auto &[key, value] : entries)
        applier(key, value, context);
    return true;
}
