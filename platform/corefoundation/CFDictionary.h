#pragma once
#include "framework/core/MemoryBlock.h"
#include "platform/corefoundation/CFObject.h"

#include <vector>

class CFMutableDictionary;

// A read-only view of a runtime dictionary of references. Keys compare by
// the objects' equality (another string with the same text finds the
// entry). Object forms pass wrappers (reads make new wrappers of each
// object's own class, with a count of their own); raw forms pass bare
// references, valid while the dictionary holds them. Blocks of references
// hold 4-byte references in the machine's order, entry i at 4 * i, the key
// block and the value block parallel.
class CFDictionary : public CFObject, public CFPropertyList {
  public:
    // The count entries of the two blocks; a missing block raises
    // CFNilObjectException ("Constructor(MemoryBlocks)").
    CFDictionary(const Ref<MemoryBlock> &keys, const Ref<MemoryBlock> &values, CFIndex count);
    // Keys and values pairwise; values beyond the keys are ignored, a
    // missing key or value raises NilObjectException.
    CFDictionary(const std::vector<Ref<CFObject>> &keys, const std::vector<Ref<CFObject>> &values);
    CFDictionary(CFTypeRef reference, bool retain) : CFObject(reference, retain) {}

    Ref<CFMutableDictionary> GetMutableCopy() const;
    CFIndex Count() const;
    // Nil (or 0) for an absent key; a missing key object raises
    // NilObjectException.
    Ref<CFObject> Value(const Ref<CFObject> &key) const;
    CFTypeRef RawValue(CFTypeRef key) const;
    bool HasKey(CFTypeRef key) const;
    bool HasKey(const Ref<CFObject> &key) const;
    // Hands every entry, wrapped, to applier's ApplyToPair with the context.
    // The applier is the module's current one for the length of the walk
    // only: a walk started from inside another hands the rest of the outer
    // walk back to the outer applier.
    void ApplyFunction(const Ref<iCFDictionaryApplier> &applier, CFIndex context) const;
    void GetRawKeysAndValues(Ref<MemoryBlock> &keys, Ref<MemoryBlock> &values) const;
    void GetKeysAndValues(std::vector<Ref<CFObject>> &keys,
                          std::vector<Ref<CFObject>> &values) const;
    Ref<MemoryBlock> GetRawKeys() const;
    std::vector<Ref<CFObject>> GetKeys() const;
    Ref<MemoryBlock> GetRawValues() const;
    std::vector<Ref<CFObject>> GetValues() const;

  protected:
    struct Mutable {};
    explicit CFDictionary(Mutable) {}
    void Create(const std::vector<CFTypeRef> &keys, const std::vector<CFTypeRef> &values,
                CFIndex count);
};

// A dictionary that can be changed; made empty.
class CFMutableDictionary : public CFDictionary {
  public:
    CFMutableDictionary();
    CFMutableDictionary(CFTypeRef reference, bool retain) : CFDictionary(reference, retain) {}

    // A missing value removes the key.
    void SetValue(const Ref<CFObject> &key, const Ref<CFObject> &value);
    void SetRawValue(CFTypeRef key, CFTypeRef value);
    void Remove(const Ref<CFObject> &key);
    void RemoveRaw(CFTypeRef key);
    void RemoveAll();
};
