#pragma once
#include "framework/core/MemoryBlock.h"
#include "platform/corefoundation/CFObject.h"

#include <vector>

class CFMutableArray;

// A read-only view of a runtime array of references, indexed from 0. The
// object forms pass wrappers (reads make new wrappers of the element's own
// class, each with a count of its own); the raw forms pass bare references
// (not counted: valid while the array holds them).
//
// A memory block of references holds 4-byte references in the machine's
// order, element i at offset 4 * i. The raw forms that take a single block
// take the reference stored at its start (a block's address cannot be a
// 32-bit reference here).
//
// Indexes that the arrays cannot serve raise OutOfBoundsException; range
// reads are cut to what lies in the array.
class CFArray : public CFObject, public CFPropertyList {
  public:
    // An empty array that retains nothing.
    CFArray();
    // An array of the values' references (retained by the array); a
    // missing value raises NilObjectException and makes nothing.
    explicit CFArray(const std::vector<Ref<CFObject>> &values);
    // An array of the count references in block.
    CFArray(const Ref<MemoryBlock> &block, CFIndex count);
    CFArray(CFTypeRef reference, bool retain) : CFObject(reference, retain) {}

    CFIndex Count() const;
    // Nil for a 0 element.
    Ref<CFObject> Value(CFIndex index) const;
    // The elements of start to start + length - 1 that lie in the array; 0
    // elements are left out.
    std::vector<Ref<CFObject>> Values(CFIndex start, CFIndex length) const;
    CFTypeRef RawValue(CFIndex index) const;
    // A negative start counts from 0, and the length is cut to what lies
    // between start and the end.
    std::vector<CFTypeRef> RawValues(CFIndex start, CFIndex length) const;
    // An independent mutable copy; nil when the runtime makes none.
    Ref<CFMutableArray> GetMutableCopy() const;

  protected:
    struct Mutable {};
    explicit CFArray(Mutable) {}
    void Create(const CFTypeRef *values, CFIndex count, const QString &className);
};

// An array that can be changed. Insert clamps its index into 0..Count;
// assigning clamps into 0..Count - 1 and is refused on an empty array;
// Remove ignores an index outside the array.
class CFMutableArray : public CFArray {
  public:
    // An empty array that retains what it takes in.
    CFMutableArray();
    explicit CFMutableArray(const std::vector<Ref<CFObject>> &values);
    CFMutableArray(const Ref<MemoryBlock> &block, CFIndex count);
    CFMutableArray(CFTypeRef reference, bool retain) : CFArray(reference, retain) {}

    void Append(const Ref<CFObject> &value);
    void RawAppend(const Ref<MemoryBlock> &value);
    void RawAppend(CFTypeRef value);
    void Insert(CFIndex index, const Ref<CFObject> &value);
    void RawInsert(CFIndex index, const Ref<MemoryBlock> &value);
    void RawInsert(CFIndex index, CFTypeRef value);
    void SetValue(CFIndex index, const Ref<CFObject> &value);
    void SetRawValue(CFIndex index, const Ref<MemoryBlock> &value);
    void SetRawValue(CFIndex index, CFTypeRef value);
    void Remove(CFIndex index);
    void RemoveAll();
    void Exchange(CFIndex index1, CFIndex index2);

  private:
    void Put(CFIndex index, CFTypeRef value, const QString &method, bool replace);
};
