#include "platform/corefoundation/CFRuntime.h"

#include "platform/corefoundation/CFRuntimeTable.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <vector>

namespace CFRuntime {

namespace {

// A handle is the slot's index in its low 20 bits and the slot's generation
// in the 11 bits above, so it is always positive and never 0; a slot's
// generation changes each time it is freed, so an old handle of a slot that
// holds another object now is not live.
constexpr int IndexBits = 20;
constexpr uint32_t IndexMask = (1u << IndexBits) - 1;
constexpr uint32_t MaxGeneration = (1u << 11) - 1;

struct Slot {
    uint32_t generation = 1;
    CFIndex count = 0;
    bool immortal = false;
    std::unique_ptr<Object> object;
};

struct Table {
    std::vector<Slot> cells = std::vector<Slot>(1); // index 0 is never used
    std::vector<uint32_t> free;
    int64_t made = 0;
    int64_t ended = 0;
    // Objects whose count reached 0 while another end was running.
    std::vector<std::unique_ptr<Object>> ending;
    bool endingNow = false;
    CFTypeID nextOtherKind = FirstOtherKind;
};

// Never destroyed: wrappers held by other statics may still give back
// their counts while the program ends.
Table &TheTable() {
    static Table *table = new Table;
    return *table;
}

// Where an object of another service keeps its handle.
const char *const HandleProperty = "_vignora_cf_handle";

Slot *SlotOf(CFTypeRef ref) {
    if (ref <= 0)
        return nullptr;
    const uint32_t index = uint32_t(ref) & IndexMask;
    const uint32_t generation = uint32_t(ref) >> IndexBits;
    Table &t = TheTable();
    if (index == 0 || index >= t.cells.size())
        return nullptr;
    Slot &slot = t.cells[index];
    if (!slot.object || slot.generation != generation)
        return nullptr;
    return &slot;
}

// An object of another service, known by a guarded pointer.
class Foreign : public Object {
  public:
    Foreign(QObject *object, CFTypeID type, bool owns)
        : Object(type), object_(object), owns_(owns) {}
    ~Foreign() override {
        if (connection_)
            QObject::disconnect(connection_);
    }
    QObject *Target() const { return object_.data(); }
    void Disown() { owns_ = false; }
    // At a count of 0: deletes an object the count owns; true when the
    // object still lives (someone else owns it) and the slot must stay.
    bool StaysAtZero() {
        if (object_ && owns_ && !object_->parent()) {
            QObject::disconnect(connection_);
            delete object_.data();
            return false;
        }
        return !object_.isNull();
    }
    void Watch(QMetaObject::Connection connection) { connection_ = connection; }

  private:
    QPointer<QObject> object_;
    bool owns_;
    QMetaObject::Connection connection_;
};

void FreeSlot(uint32_t index) {
    Table &t = TheTable();
    Slot &slot = t.cells[index];
    std::unique_ptr<Object> object = std::move(slot.object);
    slot.count = 0;
    slot.generation = slot.generation == MaxGeneration ? 1 : slot.generation + 1;
    t.free.push_back(index);
    ++t.ended;
    // Ends run one after the other: an object that drops what it holds
    // while it ends only queues those ends here.
    t.ending.push_back(std::move(object));
    if (t.endingNow)
        return;
    t.endingNow = true;
    while (!t.ending.empty()) {
        std::unique_ptr<Object> next = std::move(t.ending.back());
        t.ending.pop_back();
        next.reset();
    }
    t.endingNow = false;
}

uint32_t IndexOf(CFTypeRef ref) {
    return uint32_t(ref) & IndexMask;
}

CFTypeRef HandleOf(uint32_t index) {
    return CFTypeRef((TheTable().cells[index].generation << IndexBits) | index);
}

// The slot of a foreign object goes once the object is gone and nobody
// counts on the handle.
void ForeignGone(CFTypeRef ref) {
    Slot *slot = SlotOf(ref);
    if (slot && slot->count == 0)
        FreeSlot(IndexOf(ref));
}

CFTypeRef AddForeign(QObject *object, CFTypeID type, bool owns, CFIndex count) {
    auto foreign = std::make_unique<Foreign>(object, type, owns);
    Foreign *raw = foreign.get();
    const CFTypeRef ref = Add(std::move(foreign));
    if (!ref)
        return 0;
    SlotOf(ref)->count = count;
    object->setProperty(HandleProperty, ref);
    raw->Watch(QObject::connect(object, &QObject::destroyed, [ref] { ForeignGone(ref); }));
    return ref;
}

} // namespace

uint32_t Object::Hash() const {
    return uint32_t(reinterpret_cast<uintptr_t>(this) >> 4);
}

QString Object::Description() const {
    return QStringLiteral("<object of type %1>").arg(Type());
}

CFTypeRef Add(std::unique_ptr<Object> object) {
    Table &t = TheTable();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        if (t.cells.size() > IndexMask)
            return 0;
        index = uint32_t(t.cells.size());
        t.cells.emplace_back();
    }
    Slot &slot = t.cells[index];
    slot.object = std::move(object);
    slot.count = 1;
    slot.immortal = false;
    ++t.made;
    return HandleOf(index);
}

Object *Find(CFTypeRef ref) {
    Slot *slot = SlotOf(ref);
    if (!slot)
        return nullptr;
    if (auto *foreign = dynamic_cast<Foreign *>(slot->object.get()); foreign && !foreign->Target())
        return nullptr;
    return slot->object.get();
}

void MakeImmortal(CFTypeRef ref) {
    if (Slot *slot = SlotOf(ref))
        slot->immortal = true;
}

int64_t ObjectsMade() {
    return TheTable().made;
}

int64_t ObjectsEnded() {
    return TheTable().ended;
}

} // namespace CFRuntime

using namespace CFRuntime;

CFTypeRef CFRetain(CFTypeRef ref) {
    if (!Find(ref))
        return 0;
    Slot *slot = SlotOf(ref);
    if (!slot->immortal && slot->count < INT32_MAX)
        ++slot->count;
    return ref;
}

void CFRelease(CFTypeRef ref) {
    Slot *slot = SlotOf(ref);
    if (!slot || slot->immortal || slot->count <= 0)
        return;
    if (--slot->count > 0)
        return;
    if (auto *foreign = dynamic_cast<Foreign *>(slot->object.get());
        foreign && foreign->StaysAtZero())
        return;
    FreeSlot(IndexOf(ref));
}

CFIndex CFGetRetainCount(CFTypeRef ref) {
    if (!Find(ref))
        return 0;
    Slot *slot = SlotOf(ref);
    return slot->immortal ? 1 : slot->count;
}

CFTypeID CFGetTypeID(CFTypeRef ref) {
    Object *object = Find(ref);
    return object ? object->Type() : 0;
}

bool CFIsLive(CFTypeRef ref) {
    return Find(ref) != nullptr;
}

bool CFEqual(CFTypeRef a, CFTypeRef b) {
    Object *x = Find(a);
    Object *y = Find(b);
    if (!x || !y)
        return false;
    return x == y || (x->Type() == y->Type() && x->Equal(*y));
}

uint32_t CFHash(CFTypeRef ref) {
    Object *object = Find(ref);
    return object ? object->Hash() : 0;
}

CFTypeRef CFCopyDescription(CFTypeRef ref) {
    Object *object = Find(ref);
    if (!object)
        return 0;
    const QString text = object->Description();
    return CFStringCreateWithCharacters(reinterpret_cast<const char16_t *>(text.utf16()),
                                        CFIndex(text.size()));
}

CFTypeID CFStringGetTypeID() {
    return StringKind;
}
CFTypeID CFArrayGetTypeID() {
    return ArrayKind;
}
CFTypeID CFDataGetTypeID() {
    return DataKind;
}
CFTypeID CFDictionaryGetTypeID() {
    return DictionaryKind;
}
CFTypeID CFNumberGetTypeID() {
    return NumberKind;
}
CFTypeID CFBooleanGetTypeID() {
    return BooleanKind;
}
CFTypeID CFDateGetTypeID() {
    return DateKind;
}
CFTypeID CFURLGetTypeID() {
    return URLKind;
}
CFTypeID CFBundleGetTypeID() {
    return BundleKind;
}
CFTypeID CGDataProviderGetTypeID() {
    return DataProviderKind;
}
CFTypeID CGImageGetTypeID() {
    return ImageKind;
}

CFTypeRef CFRuntimeWrapObject(QObject *object, CFTypeID type, bool owns) {
    if (!object)
        return 0;
    return AddForeign(object, type, owns, 1);
}

CFTypeRef CFRuntimeHandleOf(QObject *object, CFTypeID type) {
    if (!object)
        return 0;
    // One handle per object, kept on the object itself.
    const CFTypeRef known = object->property(HandleProperty).toInt();
    if (CFRuntimeObject(known, type) == object)
        return known;
    return AddForeign(object, type, false, 0);
}

QObject *CFRuntimeObject(CFTypeRef ref, CFTypeID type) {
    Slot *slot = SlotOf(ref);
    if (!slot || slot->object->Type() != type)
        return nullptr;
    auto *foreign = dynamic_cast<Foreign *>(slot->object.get());
    return foreign ? foreign->Target() : nullptr;
}

void CFRuntimeDisown(CFTypeRef ref) {
    Slot *slot = SlotOf(ref);
    if (auto *foreign = slot ? dynamic_cast<Foreign *>(slot->object.get()) : nullptr)
        foreign->Disown();
}

CFTypeID CFRuntimeRegisterType(const char *name) {
    (void)name;
    return TheTable().nextOtherKind++;
}
