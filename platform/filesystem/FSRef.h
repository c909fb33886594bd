#pragma once
#include "framework/core/Exceptions.h"
#include "framework/core/MemoryBlock.h"
#include "framework/core/Ref.h"

#include <QString>
#include <cstdint>

class AliasData;
class FolderItem;
class ForkRef;

// The failure of a reference: 2 a missing or non-existing item, 3 a record
// that could not be made, 4 any other failure, or the File Manager's own
// (negative) result.
class FSRefException : public RuntimeException {
  public:
    explicit FSRefException(int32_t code) : pError(code) {}
    int32_t Error() const { return pError; }

  private:
    int32_t pError;
};

// One catalog information record (144 bytes): the node number and the
// permissions (16 bytes at 56: owner, group, access, mode) the program
// reads or writes.
class FSCatalogInfo {
  public:
    FSCatalogInfo();
    // The record itself, not a copy.
    Ref<MemoryBlock> GetFSCatalogInfoStruct() const;
    int32_t NodeID() const;
    void SetNodeID(int32_t value);
    // A copy of the 16 bytes; assigning copies the first 16 bytes of block
    // (a missing block raises NilObjectException, a shorter one
    // OutOfBoundsException).
    Ref<MemoryBlock> Permissions() const;
    void SetPermissions(const Ref<MemoryBlock> &block);

  private:
    Ref<MemoryBlock> pFSCatalogInfoStruct;
};

// The name under which files keep their resource forks, with the result of
// the last look-up.
namespace CarbonFileSystem {
QString GetResForkName();
int32_t LastError();
} // namespace CarbonFileSystem

// A reference to one existing file or folder (see FileManager.h): made from
// a folder item, from a volume and directory number, from a volume, or from
// a record obtained elsewhere, and turned back into a folder item. The
// constructors raise FSRefException; the other operations keep their result
// in LastError (0, the File Manager's result, or 2 and 3).
class FSRef {
  public:
    explicit FSRef(const Ref<FolderItem> &item);
    FSRef(int32_t vRefNum, int32_t dirID);
    explicit FSRef(int32_t vRefNum);
    // Shares the given record.
    explicit FSRef(const Ref<MemoryBlock> &record);

    // The conversion from a folder item: this reference now names it.
    void Operator_Convert(const Ref<FolderItem> &item);
    Ref<FolderItem> Operator_Convert() { return GetFolderItem(); }

    Ref<MemoryBlock> GetFSRefStruct() const { return pFSRefStruct; }
    int32_t LastError() const { return pLastError; }
    // Raises FSRefException with the File Manager's result on failure.
    Ref<FSCatalogInfo> GetCatalogInfo(int32_t whichInfo);
    // Nil, with the reason in LastError, when the item cannot be reached.
    Ref<FolderItem> GetFolderItem();
    Ref<AliasData> GetAlias(const Ref<FSRef> &from);
    Ref<MemoryBlock> GetPermissions();
    int32_t SetCatalogInfo(const Ref<FSCatalogInfo> &info, int32_t whichInfo);
    int32_t SetPermissions(const Ref<MemoryBlock> &permissions);
    // The permissions of from on this item; from's own failure comes back.
    int32_t CopyPermissions(const Ref<FSRef> &from);
    // The item's resource fork, open; nil with the reason in LastError.
    Ref<ForkRef> OpenResFork(bool writePermission);
    // Removes the item's resource fork only, never its data.
    int32_t DeleteResourceFork();

  private:
    void Build(const Ref<FolderItem> &item);
    void BuildOfDirectory(int32_t vRefNum, int32_t dirID);
    void BuildOfVolume(int32_t vRefNum);
    template <class F> void Constructing(F build);
    MemoryBlock &Record() const;

    Ref<MemoryBlock> pFSRefStruct;
    int32_t pLastError = 0;
};
