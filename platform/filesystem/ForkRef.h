#pragma once
#include "framework/core/MemoryBlock.h"
#include "framework/core/Ref.h"

#include <QByteArray>
#include <cstdint>

class FSRef;

// One open fork of a file (made by FSRef::OpenResFork), closed when the
// object ends. Sizes and positions are 64-bit. Results: 0, the File
// Manager's, or 2 (a missing buffer) and 3 (any other failure inside).
class ForkRef {
  public:
    explicit ForkRef(int32_t refNum) : pForkRefNum(refNum) {}
    ~ForkRef();
    ForkRef(const ForkRef &) = delete;
    ForkRef &operator=(const ForkRef &) = delete;

    int32_t GetRefNum() const { return pForkRefNum; }
    int32_t LastError() const { return pLastError; }
    // The fork's size as a 64-bit integer in an 8-byte block; nil on
    // failure.
    Ref<MemoryBlock> GetSize();
    // Bytes read from position into the start of buffer (at most its
    // size): 0 at or past the end, -1 on failure.
    int64_t ReadData(int64_t position, const Ref<MemoryBlock> &buffer);
    // Writes the whole buffer at the fork's mark; the result code.
    int32_t WriteData(const Ref<MemoryBlock> &buffer);
    // Closes the fork once; nothing for a fork that was never opened.
    void Destructor();

  private:
    int32_t pForkRefNum = 0;
    int32_t pLastError = 0;
    bool closed_ = false;
};

// One alias record of a file or folder, held in a Memory Manager handle
// that the object owns and disposes of when it ends. The record is our own
// AliasRecord: it leads back to the item, also after a rename in its folder.
class AliasData {
  public:
    // Adopts a handle.
    explicit AliasData(int32_t handle) : pAliasHandle(handle) {}
    // A new record of target; a missing target raises NilObjectException
    // (LastError 2). The record is the same with or without from.
    AliasData(const Ref<FSRef> &target, const Ref<FSRef> &from);
    AliasData(const FSRef &target, const FSRef *from);
    // A new record from bytes that GetData gave.
    explicit AliasData(const QByteArray &data);
    ~AliasData();
    AliasData(const AliasData &) = delete;
    AliasData &operator=(const AliasData &) = delete;

    int32_t Handle() const { return pAliasHandle; }
    int32_t LastError() const { return pLastError; }
    // The item the record leads to; nil with the reason in LastError (2
    // without a handle). wasChanged tells that the record was brought up to
    // date on the way.
    Ref<FSRef> Resolve(bool &wasChanged);
    Ref<FSRef> Resolve(const Ref<FSRef> &from, bool &wasChanged);
    // The record's bytes; a missing handle raises NilObjectException.
    QByteArray GetData() const;
    void Destructor();

    int32_t pAliasHandle = 0;

  private:
    void Make(const FSRef &target);
    int32_t pLastError = 0;
};
