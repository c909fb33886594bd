/*
 * Wraps forks and alias records of the File Manager in objects that release them when they end. A
 * fork object keeps the last result code; reading asks for the size first, while writing goes on
 * from the fork's mark. An alias object gets its handle from a target item, from saved bytes or
 * from its maker, and resolving turns that handle back into a file reference.
 */
#include "platform/filesystem/ForkRef.h"

#include "platform/filesystem/FSRef.h"
#include "platform/filesystem/FileManager.h"

using namespace FileManager;

// --- ForkRef

ForkRef::~ForkRef() {
    Destructor();
}

void ForkRef::Destructor() {
    // OpenFork gives numbers above 0, so 0 means no open fork. closed_ is set before the call, so
    // an explicit call followed by the end of the object closes the number once, even when
    // CloseFork fails.
    if (closed_ || pForkRefNum == 0)
        return;
    closed_ = true;
    pLastError = CloseFork(int16_t(pForkRefNum));
}

Ref<MemoryBlock> ForkRef::GetSize() {
    int64_t size = 0;
    pLastError = GetForkSize(int16_t(pForkRefNum), &size);
    if (pLastError != noErr)
        return nullptr;
    auto block = MakeRef<MemoryBlock>(8);
    block->SetInt64Value(0, size);
    return block;
}

int64_t ForkRef::ReadData(int64_t position, const Ref<MemoryBlock> &buffer) {
    const Ref<MemoryBlock> size = GetSize();
    if (pLastError != noErr)
        return -1;
    const int64_t length = size->Int64Value(0);
    // Tested before the buffer, so a missing buffer at or past the end gives 0 and no error.
    if (length <= position)
        return 0;
    if (!buffer || position < 0) {
        pLastError = 3;
        return -1;
    }
    // The smaller of what is left and what fits: with 100 bytes in the fork, position 90 and a
    // 64-byte buffer, count is 10.
    const int64_t count = std::min<int64_t>(length - position, buffer->Size());
    int64_t actual = 0;
    pLastError = ReadFork(int16_t(pForkRefNum), 1, position, count, buffer->Data(), &actual);
    return pLastError == noErr ? actual : -1;
}

int32_t ForkRef::WriteData(const Ref<MemoryBlock> &buffer) {
    if (!buffer) {
        pLastError = 2;
        return pLastError;
    }
    int64_t actual = 0;
    pLastError = WriteFork(int16_t(pForkRefNum), buffer->Data(), buffer->Size(), &actual);
    return pLastError;
}

// --- AliasData

AliasData::AliasData(const Ref<FSRef> &target, const Ref<FSRef> &from) {
    if (!target) {
        pLastError = 2;
        throw NilObjectException(QStringLiteral("alias of a missing item"));
    }
    (void)from;
    Make(*target);
}

AliasData::AliasData(const FSRef &target, const FSRef *from) {
    (void)from;
    Make(target);
}

void AliasData::Make(const FSRef &target) {
    const Ref<MemoryBlock> record = target.GetFSRefStruct();
    CFTypeRef handle = 0;
    pLastError = record ? NewAlias(*record, &handle) : 3;
    if (!handle)
        throw NilObjectException(QStringLiteral("no alias record (%1)").arg(pLastError));
    pAliasHandle = handle;
}

// Does not throw on failure: the handle stays 0, so Resolve then answers nil with code 2 and
// GetData raises.
AliasData::AliasData(const QByteArray &data) {
    const CFTypeRef handle = NewHandle(int32_t(data.size()));
    if (handle && SetHandleBytes(handle, data))
        pAliasHandle = handle;
    else
        DisposeHandle(handle);
}

AliasData::~AliasData() {
    Destructor();
}

void AliasData::Destructor() {
    if (pAliasHandle != 0)
        DisposeHandle(pAliasHandle);
    pAliasHandle = 0;
}

Ref<FSRef> AliasData::Resolve(bool &wasChanged) {
    if (pAliasHandle == 0) {
        pLastError = 2;
        return nullptr;
    }
    MemoryBlock record(RecordSize);
    bool changed = false;
    pLastError = ResolveAlias(pAliasHandle, record, &changed);
    if (pLastError != noErr)
        return nullptr;
    // Written on success alone; after a failure the caller's variable keeps its value.
    wasChanged = changed;
    return MakeRef<FSRef>(MakeRef<MemoryBlock>(record));
}

Ref<FSRef> AliasData::Resolve(const Ref<FSRef> &from, bool &wasChanged) {
    if (!from) {
        pLastError = 2;
        return nullptr;
    }
    return Resolve(wasChanged);
}

QByteArray AliasData::GetData() const {
    if (pAliasHandle == 0)
        throw NilObjectException(QStringLiteral("no alias handle"));
    return HandleBytes(pAliasHandle);
}
