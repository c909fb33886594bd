#pragma once
#include "framework/core/MemoryBlock.h"
#include "platform/corefoundation/CFObject.h"

#include <QByteArray>

class CFMutableData;

// An immutable runtime byte buffer. Bytes are always copied: into the
// buffer when it is made, out of it into a new block at every read. Range
// reads are cut to what lies in the buffer; lengths and ranges that the
// buffer cannot serve raise OutOfBoundsException.
class CFData : public CFObject, public CFPropertyList {
  public:
    CFData();
    // The first length bytes of block; length 0 does not look at the block.
    CFData(const Ref<MemoryBlock> &block, CFIndex length);
    explicit CFData(const Ref<MemoryBlock> &block);
    // The bytes as they are stored.
    explicit CFData(const QByteArray &bytes);
    CFData(CFTypeRef reference, bool retain) : CFObject(reference, retain) {}

    // Replaces the buffer with one holding the bytes.
    void Operator_Convert(const QByteArray &bytes);
    QByteArray Operator_Convert() const;

    CFIndex Length() const;
    Ref<MemoryBlock> Value() const { return GetBytes(0, 0); }
    // length bytes from start (length 0: to the end), cut to the buffer.
    Ref<MemoryBlock> Value(CFIndex start, CFIndex length) const { return GetBytes(start, length); }
    Ref<MemoryBlock> GetBytes(CFIndex start, CFIndex length) const;
    QByteArray GetBytesAsString() const;
    Ref<CFMutableData> GetMutableCopy() const;
    // The objects of an XML property list, wrapped by their kind; nil, with
    // the reason in errorText, when the bytes are not one. Never raises for
    // bad bytes.
    Ref<CFObject> CreateObjectFromPropertyList(QString &errorText) const;

  protected:
    struct Mutable {};
    explicit CFData(Mutable) {}
    virtual void MakeEmpty();
    void Make(const char *bytes, CFIndex length);
};

// A byte buffer that can be changed.
class CFMutableData : public CFData {
  public:
    CFMutableData();
    explicit CFMutableData(const QByteArray &bytes);
    CFMutableData(CFTypeRef reference, bool retain) : CFData(reference, retain) {}

    void Append(const Ref<MemoryBlock> &block);
    void Append(const Ref<MemoryBlock> &block, CFIndex length);
    void Delete(CFIndex start, CFIndex length);
    void SetLength(CFIndex length);
    void IncreaseLength(CFIndex extra);
    // A missing block deletes the range.
    void ReplaceBytes(CFIndex start, CFIndex length, const Ref<MemoryBlock> &block);

  protected:
    void MakeEmpty() override;
};
