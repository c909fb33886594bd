#pragma once
#include "framework/core/MemoryBlock.h"
#include "platform/corefoundation/CFRuntime.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// Our own stand-in of the system's File Manager, Alias Manager and Memory
// Manager handles, on POSIX files.
//
// A reference record (80 bytes) names one existing item by its path and its
// device and inode: it stays valid while that path names that same file,
// and any call on it answers fnfErr once it does not. Volumes are the
// mounted file systems (framework Volume(i)) with the made-up reference
// numbers -1, -2...; directory and node numbers are made up too, stable
// for the run: a volume's root folder is 2 and its parent, the volume
// itself, 1.
//
// The resource fork of a file is the one its AppleDouble companion keeps
// (MacMetadata.h); the data fork is the file. Memory Manager handles are
// runtime data objects (CFRuntime.h), so a bogus handle is told apart from
// a live one on every call.
namespace FileManager {

using OSErr = int32_t;
constexpr OSErr noErr = 0;
constexpr OSErr nsvErr = -35; // no such volume
constexpr OSErr ioErr = -36;
constexpr OSErr eofErr = -39;
constexpr OSErr fnfErr = -43; // file not found
constexpr OSErr paramErr = -50;
constexpr OSErr rfNumErr = -51; // not an open fork
constexpr OSErr permErr = -54;
constexpr OSErr wrPermErr = -61;
constexpr OSErr memFullErr = -108;
constexpr OSErr nilHandleErr = -109;
constexpr OSErr dirNFErr = -120;
constexpr OSErr errFSNotAFile = -1302;
constexpr OSErr errFSForkNotFound = -1409;
constexpr OSErr afpAccessDenied = -5000;

constexpr int RecordSize = 80;
constexpr int CatalogInfoSize = 144;
constexpr int NameRecordSize = 512;
constexpr int SpecSize = 70;
// Offsets in the catalog information record.
constexpr int ParentDirIDOffset = 4;
constexpr int NodeIDOffset = 8;
constexpr int PermissionsOffset = 56;
// Catalog information selectors.
constexpr int32_t kFSCatInfoParentDirID = 8;
constexpr int32_t kFSCatInfoPermissions = 1024;
constexpr int32_t kRootDirID = 2;
constexpr int32_t kRootParentDirID = 1;

// --- references

// The record of an existing item (links not followed); fnfErr when none.
OSErr MakeRecord(const QString &path, MemoryBlock &record);
// The path of a record that is still valid; fnfErr when its file has gone
// or changed, paramErr when it is no record.
OSErr RecordPath(const MemoryBlock &record, QString *path);
// The child of a folder's record by its name (one path component).
OSErr MakeRefUnicode(const MemoryBlock &parent, const QString &name, MemoryBlock &record);
// The folder of a directory number on a volume.
OSErr MakeRefOfDirectory(int16_t vRefNum, int32_t dirID, MemoryBlock &record);
// The root folder of a volume.
OSErr GetVolumeRoot(int16_t vRefNum, MemoryBlock &record);
int16_t VolumeRefNumOf(const QString &path);

// --- catalog information

// What the selector asks into catInfo; the item's name (UTF-16, at most
// 255 code units) into name, its volume number into spec, its parent
// folder's record into parent. Any of the outputs may be nullptr.
OSErr GetCatalogInfo(const MemoryBlock &record, int32_t whichInfo, MemoryBlock *catInfo,
                     MemoryBlock *name, MemoryBlock *spec, MemoryBlock *parent);
// Sets what the selector says (the permissions' mode bits only) on the
// very file the record names: opened without following links and checked
// to be that file before its mode changes.
OSErr SetCatalogInfo(const MemoryBlock &record, int32_t whichInfo, const MemoryBlock &catInfo);

// --- forks

QString ResourceForkName(); // "RESOURCE_FORK"
// permission: 1 read, 2 write (read and write). A refNum above 0 on noErr.
OSErr OpenFork(const MemoryBlock &record, const QString &forkName, int permission, int16_t *refNum);
OSErr GetForkSize(int16_t refNum, int64_t *size);
// positionMode 0 at the mark, 1 from the start; the mark follows the bytes.
OSErr ReadFork(int16_t refNum, int positionMode, int64_t offset, int64_t count, char *buffer,
               int64_t *actual);
// At the mark; a resource fork reaches its companion at once.
OSErr WriteFork(int16_t refNum, const char *buffer, int64_t count, int64_t *actual);
OSErr CloseFork(int16_t refNum);
// Removes only a resource fork (the data fork is never deleted here).
OSErr DeleteFork(const MemoryBlock &record, const QString &forkName);

// --- Memory Manager handles and aliases

CFTypeRef NewHandle(int32_t size); // 0 when it cannot be made
void DisposeHandle(CFTypeRef handle);
int32_t GetHandleSize(CFTypeRef handle); // -1 for a bogus handle
QByteArray HandleBytes(CFTypeRef handle);
bool SetHandleBytes(CFTypeRef handle, const QByteArray &bytes);

// A new handle holding the alias record of the target (an AliasRecord).
OSErr NewAlias(const MemoryBlock &target, CFTypeRef *handle);
// The record of the item the alias leads to; wasChanged tells that the
// alias was brought up to date on the way (the item has moved).
OSErr ResolveAlias(CFTypeRef handle, MemoryBlock &record, bool *wasChanged);

} // namespace FileManager
