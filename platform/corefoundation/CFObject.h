#pragma once
#include "framework/core/Exceptions.h"
#include "framework/core/Ref.h"
#include "platform/corefoundation/CFRuntime.h"

#include <QString>

// The failure of a wrapper: which operation of which class found no object
// to work on (a wrapper without a reference, a reference that is no longer
// live, a missing argument, or an object that the runtime refused to
// change). The message stays empty; MethodName and ClassName tell where.
class CFException : public RuntimeException {
  public:
    CFException(QString methodName, QString className)
        : MethodName(std::move(methodName)), ClassName(std::move(className)) {}
    QString MethodName;
    QString ClassName;
};

class CFNilObjectException : public CFException {
  public:
    using CFException::CFException;
};

// The root of the wrappers: owns exactly one count on one runtime object
// and gives it back exactly once, when it ends (or at an explicit
// Destructor call, after which the end gives back nothing more).
//
// Wrapping a reference: retain false adopts a count the caller owns (the
// result of a Create or Copy function), retain true takes a count of the
// wrapper's own (a Get function's result, a collection's element).
class CFObject {
  public:
    CFObject(CFTypeRef reference, bool retain);
    virtual ~CFObject();
    CFObject(const CFObject &) = delete;
    CFObject &operator=(const CFObject &) = delete;

    CFTypeRef Handle() const { return pCFObjectRef; }
    CFTypeRef GetReference() const { return pCFObjectRef; }
    // Raises CFNilObjectException(methodName, className) unless the wrapper
    // holds a live reference.
    void AssertValidObject(const QString &methodName, const QString &className) const;
    CFIndex GetRetainCount() const;
    CFTypeID ID() const;
    // A missing other raises NilObjectException.
    bool Equals(const Ref<CFObject> &other) const;
    void Destructor();

  protected:
    // For subclasses that make their own object.
    CFObject() = default;
    // Stores a reference the wrapper now owns, giving back the one it held,
    // then checks it under ("Constructor", className) unless check is false.
    void Adopt(CFTypeRef reference, const QString &className, bool check = true);
    // Raises CFNilObjectException(methodName, className) when ok is false:
    // the runtime refused what the operation asked.
    static void Require(bool ok, const QString &methodName, const QString &className);

    CFTypeRef pCFObjectRef = 0;

  private:
    bool pAlreadyDestroyed = false;
};

// The marker of the wrappers whose objects may stand in a property list.
class CFPropertyList {
  public:
    virtual ~CFPropertyList() = default;
};

// One per wrapped type: makes the wrapper of a reference of that type.
class iCFConstructor {
  public:
    virtual ~iCFConstructor() = default;
    // The new wrapper adopts the reference.
    virtual Ref<CFObject> CreateObject(CFTypeRef reference) = 0;
    virtual CFTypeID TypeID() = 0;
};

// The receiver of a dictionary walk.
class iCFDictionaryApplier {
  public:
    virtual ~iCFDictionaryApplier() = default;
    virtual void ApplyToPair(const Ref<CFObject> &key, const Ref<CFObject> &value,
                             CFIndex context) = 0;
};

// The type factory, the collections' callbacks and the walk's trampoline.
namespace CoreFoundation {

// The wrapper of a reference of any known kind (mutable and immutable
// objects of one kind come back as the immutable class); nil for 0. An
// unknown kind raises KeyNotFoundException and counts on nothing.
Ref<CFObject> CreateObjectFromReference(CFTypeRef reference, bool retain);
CFTypeID GetTypeOfObject(CFTypeRef reference);
// Builds the factory anew.
void InitFactory();
// Whether the factory has been built (it is built at the first need).
bool FactoryBuilt();
void Retain(CFTypeRef reference);

CFTypeRef RetainCallback(CFTypeRef allocator, CFTypeRef value);
void ReleaseCallback(CFTypeRef allocator, CFTypeRef value);
CFTypeRef CopyDescriptionCallback(CFTypeRef value);
bool EqualCallback(CFTypeRef value1, CFTypeRef value2);
uint32_t HashCallback(CFTypeRef value);

// The records every collection the wrappers make is given; the same record
// at every call.
const CFArrayCallBacks &ArrayCallbacks();
const CFDictionaryKeyCallBacks &DictionaryKeyCallbacks();
const CFDictionaryValueCallBacks &DictionaryValueCallbacks();

// The walk's per-entry function: hands the entry, wrapped, to the current
// applier; nothing when there is none.
void DictionaryApplierFunction(CFTypeRef key, CFTypeRef value, CFIndex context);
CFDictionaryApplierFunction GetDictionaryApplierFunction();
// The current applier (nil clears it) and the one set now.
void SetCustomDictionaryApplier(const Ref<iCFDictionaryApplier> &applier);
Ref<iCFDictionaryApplier> CustomDictionaryApplier();

} // namespace CoreFoundation
