#include "platform/filesystem/FSRef.h"

#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "platform/filesystem/FileManager.h"
#include "platform/filesystem/ForkRef.h"

using namespace FileManager;

namespace {

int32_t gResForkLastError = 0;

// A walk up from an item stops here at the latest, whatever the disk holds.
constexpr int kMaxDepth = 4096;

} // namespace

// --- FSCatalogInfo

FSCatalogInfo::FSCatalogInfo() : pFSCatalogInfoStruct(MakeRef<MemoryBlock>(CatalogInfoSize)) {}

Ref<MemoryBlock> FSCatalogInfo::GetFSCatalogInfoStruct() const {
    if (!pFSCatalogInfoStruct)
        throw FSRefException(4);
    return pFSCatalogInfoStruct;
}

int32_t FSCatalogInfo::NodeID() const {
    return GetFSCatalogInfoStruct()->Long(NodeIDOffset);
}

void FSCatalogInfo::SetNodeID(int32_t value) {
    GetFSCatalogInfoStruct()->SetLong(NodeIDOffset, value);
}

Ref<MemoryBlock> FSCatalogInfo::Permissions() const {
    return MakeRef<MemoryBlock>(GetFSCatalogInfoStruct()->Mid(PermissionsOffset, 16));
}

void FSCatalogInfo::SetPermissions(const Ref<MemoryBlock> &block) {
    const Ref<MemoryBlock> record = GetFSCatalogInfoStruct();
    record->SetStringValue(PermissionsOffset, block->StringValue(0, 16));
}

// --- CarbonFileSystem

namespace CarbonFileSystem {

QString GetResForkName() {
    gResForkLastError = noErr;
    return ResourceForkName();
}

int32_t LastError() {
    return gResForkLastError;
}

} // namespace CarbonFileSystem

// --- FSRef

template <class F> void FSRef::Constructing(F build) {
    try {
        build();
    } catch (const FSRefException &) {
        pFSRefStruct = nullptr;
        throw;
    } catch (...) {
        // Any failure of the look-up is the reference's own failure.
        pFSRefStruct = nullptr;
        throw FSRefException(4);
    }
}

FSRef::FSRef(const Ref<FolderItem> &item) {
    Constructing([&] { Build(item); });
}

FSRef::FSRef(int32_t vRefNum, int32_t dirID) {
    Constructing([&] { BuildOfDirectory(vRefNum, dirID); });
}

FSRef::FSRef(int32_t vRefNum) {
    Constructing([&] { BuildOfVolume(vRefNum); });
}

FSRef::FSRef(const Ref<MemoryBlock> &record) : pFSRefStruct(record) {}

void FSRef::Operator_Convert(const Ref<FolderItem> &item) {
    Constructing([&] { Build(item); });
}

void FSRef::Build(const Ref<FolderItem> &item) {
    if (!item || !item->Exists())
        throw FSRefException(2);
    if (!item->Parent()) {
        BuildOfVolume(VolumeRefNumOf(item->NativePath()));
        return;
    }
    MemoryBlock parent;
    if (const OSErr status = MakeRecord(item->Parent()->NativePath(), parent))
        throw FSRefException(status);
    MemoryBlock record;
    if (const OSErr status = MakeRefUnicode(parent, item->Name(), record))
        throw FSRefException(status);
    pFSRefStruct = MakeRef<MemoryBlock>(record);
}

void FSRef::BuildOfDirectory(int32_t vRefNum, int32_t dirID) {
    MemoryBlock record;
    if (const OSErr status = MakeRefOfDirectory(int16_t(vRefNum), dirID, record))
        throw FSRefException(status);
    pFSRefStruct = MakeRef<MemoryBlock>(record);
}

void FSRef::BuildOfVolume(int32_t vRefNum) {
    MemoryBlock record;
    if (const OSErr status = GetVolumeRoot(int16_t(vRefNum), record)) {
        pLastError = status;
        throw FSRefException(status);
    }
    pFSRefStruct = MakeRef<MemoryBlock>(record);
}

MemoryBlock &FSRef::Record() const {
    if (!pFSRefStruct)
        throw FSRefException(4);
    return *pFSRefStruct;
}

Ref<FSCatalogInfo> FSRef::GetCatalogInfo(int32_t whichInfo) {
    auto info = MakeRef<FSCatalogInfo>();
    if (const OSErr status = FileManager::GetCatalogInfo(
            Record(), whichInfo, info->GetFSCatalogInfoStruct().raw(), nullptr, nullptr, nullptr))
        throw FSRefException(status);
    return info;
}

// Climbs from the item to its volume's root, collecting the names, then
// comes down again from the volume's folder item by those names.
Ref<FolderItem> FSRef::GetFolderItem() {
    try {
        MemoryBlock info(CatalogInfoSize), name(NameRecordSize), spec(SpecSize), parent(RecordSize);
        pLastError = FileManager::GetCatalogInfo(Record(), kFSCatInfoParentDirID, &info, &name,
                                                 &spec, &parent);
        if (pLastError != noErr)
            return nullptr;
        const int16_t volume = spec.Short(0);
        QStringList names;
        while (info.Long(ParentDirIDOffset) != kRootParentDirID) {
            if (names.size() > kMaxDepth) {
                pLastError = 3;
                return nullptr;
            }
            const int length = name.UShort(0);
            if (length > 0)
                names << QString(reinterpret_cast<const QChar *>(name.Data() + 2), length);
            const MemoryBlock asked = parent;
            pLastError = FileManager::GetCatalogInfo(asked, kFSCatInfoParentDirID, &info, &name,
                                                     nullptr, &parent);
            if (pLastError != noErr)
                return nullptr;
            Yield();
        }
        Ref<FolderItem> current;
        for (int i = 0; i < VolumeCount() && !current; ++i) {
            const Ref<FolderItem> candidate = Volume(i);
            if (candidate && VolumeRefNumOf(candidate->NativePath()) == volume)
                current = candidate;
            else
                Yield();
        }
        if (!current) {
            pLastError = nsvErr;
            return nullptr;
        }
        for (qsizetype i = names.size() - 1; i >= 0; --i) {
            current = current->Child(names[i]);
            if (!current || !current->Exists()) {
                pLastError = fnfErr;
                return nullptr;
            }
            Yield();
        }
        return current;
    } catch (...) {
        // The file-system calls answer with an error code, never a
        // failure; the caller reads it from LastError.
        pLastError = 3;
        return nullptr;
    }
}

Ref<AliasData> FSRef::GetAlias(const Ref<FSRef> &from) {
    return MakeRef<AliasData>(*this, from.raw());
}

Ref<MemoryBlock> FSRef::GetPermissions() {
    return GetCatalogInfo(kFSCatInfoPermissions)->Permissions();
}

int32_t FSRef::SetCatalogInfo(const Ref<FSCatalogInfo> &info, int32_t whichInfo) {
    try {
        if (!info) {
            pLastError = 3;
        } else {
            pLastError =
                FileManager::SetCatalogInfo(Record(), whichInfo, *info->GetFSCatalogInfoStruct());
        }
    } catch (...) {
        // The file-system calls answer with an error code, never a
        // failure; the caller reads it from LastError.
        pLastError = 3;
    }
    return pLastError;
}

int32_t FSRef::SetPermissions(const Ref<MemoryBlock> &permissions) {
    auto info = MakeRef<FSCatalogInfo>();
    try {
        info->SetPermissions(permissions);
    } catch (const RuntimeException &) {
        pLastError = 3;
        return pLastError;
    }
    return SetCatalogInfo(info, kFSCatInfoPermissions);
}

// What the source's own look-up gives decides, never a result the source
// kept from an earlier call: a failing look-up raises to the caller.
int32_t FSRef::CopyPermissions(const Ref<FSRef> &from) {
    return SetPermissions(from->GetPermissions());
}

Ref<ForkRef> FSRef::OpenResFork(bool writePermission) {
    try {
        const QString name = CarbonFileSystem::GetResForkName();
        if (CarbonFileSystem::LastError() != noErr) {
            pLastError = CarbonFileSystem::LastError();
            return nullptr;
        }
        int16_t refNum = 0;
        pLastError = OpenFork(Record(), name, writePermission ? 2 : 1, &refNum);
        if (pLastError != noErr)
            return nullptr;
        return MakeRef<ForkRef>(refNum);
    } catch (...) {
        // The file-system calls answer with an error code, never a
        // failure; the caller reads it from LastError.
        pLastError = 3;
        return nullptr;
    }
}

// Only when the fork's name is known: an unknown name must never reach the
// deletion, which would otherwise be asked about the data.
int32_t FSRef::DeleteResourceFork() {
    try {
        const QString name = CarbonFileSystem::GetResForkName();
        if (CarbonFileSystem::LastError() != noErr)
            pLastError = CarbonFileSystem::LastError();
        else
            pLastError = DeleteFork(Record(), name);
    } catch (...) {
        // The file-system calls answer with an error code, never a
        // failure; the caller reads it from LastError.
        pLastError = 3;
    }
    return pLastError;
}
