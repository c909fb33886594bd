// The type factory, the collections' callbacks and the walk's trampoline.
#include "framework/core/Dictionary.h"
#include "platform/corefoundation/CFArray.h"
#include "platform/corefoundation/CFBundle.h"
#include "platform/corefoundation/CFData.h"
#include "platform/corefoundation/CFDictionary.h"
#include "platform/corefoundation/CFNumber.h"
#include "platform/corefoundation/CFObject.h"
#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/CFURL.h"

#include <optional>

namespace {

// One constructor class per wrapped kind, each making the immutable class
// (mutable and immutable objects of a kind share their type).
template <class Wrapper> class Constructor : public iCFConstructor {
  public:
    explicit Constructor(CFTypeID (*typeID)()) : typeID_(typeID) {}
    // Any count on the reference is taken beforehand by CreateObjectFromReference, which knows
    // whether the caller wants one.
    Ref<CFObject> CreateObject(CFTypeRef reference) override {
        return MakeRef<Wrapper>(reference, false);
    }
    CFTypeID TypeID() override { return typeID_(); }

  private:
    CFTypeID (*typeID_)();
};

// The factory stays empty until InitFactory runs, which is what FactoryBuilt tests. There is a
// single applier for the whole module, not one per dictionary.
struct ModuleState {
    std::optional<Dictionary<Ref<iCFConstructor>, CFTypeID>> factory;
    Ref<iCFDictionaryApplier> applier;
};

// Built on first use, so callers running during static initialization in other files find it
// ready.
ModuleState &State() {
    static ModuleState state;
    return state;
}

} // namespace

namespace CoreFoundation {

// May be called again: emplace discards the former table and starts an empty one.
void InitFactory() {
    auto &factory = State().factory.emplace();
    const std::vector<Ref<iCFConstructor>> constructors = {
        MakeRef<Constructor<CFString>>(CFStringGetTypeID),
        MakeRef<Constructor<CFData>>(CFDataGetTypeID),
        MakeRef<Constructor<CFBoolean>>(CFBooleanGetTypeID),
        MakeRef<Constructor<CFURL>>(CFURLGetTypeID),
        MakeRef<Constructor<CFBundle>>(CFBundleGetTypeID),
        MakeRef<Constructor<CFNumber>>(CFNumberGetTypeID),
        MakeRef<Constructor<CFDate>>(CFDateGetTypeID),
        MakeRef<Constructor<CFArray>>(CFArrayGetTypeID),
        MakeRef<Constructor<CFDictionary>>(CFDictionaryGetTypeID),
    };
    // The key is the number the runtime reports for the type, the same number GetTypeOfObject
    // later finds on a reference.
    for (const Ref<iCFConstructor> &c : constructors)
        factory.SetValue(c->TypeID(), c);
}

bool FactoryBuilt() {
    return State().factory.has_value();
}

CFTypeID GetTypeOfObject(CFTypeRef reference) {
    return CFGetTypeID(reference);
}

// A zero reference gives nil rather than an exception. Pass retain as true for a reference that is
// only lent, such as a key met in a walk; with false the count is left as it is. The table is
// built on the first call that needs it.
Ref<CFObject> CreateObjectFromReference(CFTypeRef reference, bool retain) {
    if (reference == 0)
        return nullptr;
    if (!FactoryBuilt())
        InitFactory();
    // KeyNotFoundException for a kind without a wrapper, before any count.
    const Ref<iCFConstructor> constructor = State().factory->Value(GetTypeOfObject(reference));
    if (retain)
        Retain(reference);
    return constructor->CreateObject(reference);
}

void Retain(CFTypeRef reference) {
    if (reference != 0)
        CFRetain(reference);
}

CFTypeRef RetainCallback(CFTypeRef allocator, CFTypeRef value) {
    (void)allocator;
    // 0 refuses a value that is not live, so no collection holds a bogus
    // reference.
    return value != 0 ? CFRetain(value) : 0;
}

void ReleaseCallback(CFTypeRef allocator, CFTypeRef value) {
    (void)allocator;
    if (value != 0)
        CFRelease(value);
}

CFTypeRef CopyDescriptionCallback(CFTypeRef value) {
    return value != 0 ? CFCopyDescription(value) : 0;
}

bool EqualCallback(CFTypeRef value1, CFTypeRef value2) {
    return CFEqual(value1, value2);
}

uint32_t HashCallback(CFTypeRef value) {
    return value != 0 ? CFHash(value) : 0;
}

// The tables are static, so the returned reference stays valid for the rest of the run. All three
// share the same functions; only the key table adds a hash, since only keys are looked up by it.
const CFArrayCallBacks &ArrayCallbacks() {
    static const CFArrayCallBacks callbacks{0, RetainCallback, ReleaseCallback,
                                            CopyDescriptionCallback, EqualCallback};
    return callbacks;
}

const CFDictionaryKeyCallBacks &DictionaryKeyCallbacks() {
    static const CFDictionaryKeyCallBacks callbacks{
        0, RetainCallback, ReleaseCallback, CopyDescriptionCallback, EqualCallback, HashCallback};
    return callbacks;
}

const CFDictionaryValueCallBacks &DictionaryValueCallbacks() {
    static const CFDictionaryValueCallBacks callbacks{0, RetainCallback, ReleaseCallback,
                                                      CopyDescriptionCallback, EqualCallback};
    return callbacks;
}

// The plain function a dictionary walk can call; it wraps each pair and passes it to the applier
// object. Without an applier the pair is skipped.
void DictionaryApplierFunction(CFTypeRef key, CFTypeRef value, CFIndex context) {
    // A reference of its own keeps the applier alive even if ApplyToPair sets another one
    // meanwhile.
    const Ref<iCFDictionaryApplier> applier = State().applier;
    if (!applier)
        return;
    // The walk only lends key and value, so each wrapper is made with a count taken for it.
    const Ref<CFObject> k = CreateObjectFromReference(key, true);
    const Ref<CFObject> v = CreateObjectFromReference(value, true);
    applier->ApplyToPair(k, v, context);
}

CFDictionaryApplierFunction GetDictionaryApplierFunction() {
    return DictionaryApplierFunction;
}

// Must be set before the walk starts, since the trampoline looks it up for every pair. A nested
// walk replaces the outer one's applier; read CustomDictionaryApplier first to put it back
// afterwards.
void SetCustomDictionaryApplier(const Ref<iCFDictionaryApplier> &applier) {
    State().applier = applier;
}

Ref<iCFDictionaryApplier> CustomDictionaryApplier() {
    return State().applier;
}

} // namespace CoreFoundation
