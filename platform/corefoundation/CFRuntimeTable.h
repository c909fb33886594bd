#pragma once
#include "platform/corefoundation/CFRuntime.h"

#include <QString>
#include <memory>

// The inside of the runtime, shared by its source files only.
namespace CFRuntime {

// Type numbers of the runtime's own kinds.
enum Kind : CFTypeID {
    StringKind = 1,
    ArrayKind,
    DataKind,
    DictionaryKind,
    NumberKind,
    BooleanKind,
    DateKind,
    URLKind,
    BundleKind,
    DataProviderKind,
    ImageKind,
    FirstOtherKind = 64, // CFRuntimeRegisterType hands out these
};

// One object of the table.
class Object {
  public:
    explicit Object(CFTypeID type) : type_(type) {}
    virtual ~Object() = default;
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;

    CFTypeID Type() const { return type_; }
    virtual bool Equal(const Object &other) const { return this == &other; }
    virtual uint32_t Hash() const;
    virtual QString Description() const;

  private:
    CFTypeID type_;
};

// Puts an object in the table with one count; 0 when the table is full.
CFTypeRef Add(std::unique_ptr<Object> object);
// The live object of a reference, nullptr when there is none.
Object *Find(CFTypeRef ref);

// Retaining and releasing the object changes nothing from now on.
void MakeImmortal(CFTypeRef ref);

template <class T> T *Get(CFTypeRef ref, CFTypeID type) {
    Object *object = Find(ref);
    return object && object->Type() == type ? static_cast<T *>(object) : nullptr;
}

// The mutable flag that the collections and strings share.
struct Mutability {
    bool isMutable = false;
};

} // namespace CFRuntime
