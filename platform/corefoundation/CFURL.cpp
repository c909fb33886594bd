/*
 * Makes runtime URLs from paths and file-system references, and turns them back into references,
 * text and folder items. Folder items travel through an FSRef in both directions: Operator_Convert
 * builds one for Make, and GetFolderItem starts from GetFSRef.
 */
#include "platform/corefoundation/CFURL.h"

#include "framework/files/FolderItem.h"
#include "platform/corefoundation/CFString.h"
#include "platform/filesystem/FSRef.h"
#include "platform/filesystem/FileManager.h"

namespace {
const QString kURL = QStringLiteral("CFURL");
} // namespace

CFURL::CFURL(const Ref<CFString> &path, int32_t pathStyle, bool isDirectory) {
    Adopt(CFURLCreateWithFileSystemPath(path->GetReference(), pathStyle, isDirectory), kURL);
}

CFURL::CFURL(const QString &path, int32_t pathStyle, bool isDirectory)
    : CFURL(MakeRef<CFString>(path), pathStyle, isDirectory) {}

CFURL::CFURL(const Ref<FSRef> &ref) {
    Make(ref);
}

void CFURL::Make(const Ref<FSRef> &ref) {
    if (!ref)
        throw CFNilObjectException(QStringLiteral("Constructor"), kURL);
    const Ref<MemoryBlock> record = ref->GetFSRefStruct();
    Adopt(CFURLCreateFromFSRef(*record), kURL); // NilObjectException without a record
}

Ref<FSRef> CFURL::GetFSRef() const {
    AssertValidObject(QStringLiteral("GetFSRef"), kURL);
    // The runtime fills this block, and the returned FSRef is then built on it.
    auto record = MakeRef<MemoryBlock>(FileManager::RecordSize);
    if (!CFURLGetFSRef(pCFObjectRef, *record))
        return nullptr;
    return MakeRef<FSRef>(record);
}

Ref<CFString> CFURL::GetString() const {
    AssertValidObject(QStringLiteral("GetString"), kURL);
    const CFTypeRef s = CFURLGetString(pCFObjectRef);
    // The URL keeps its own count on the string, so the wrapper retains one more.
    return s ? MakeRef<CFString>(s, true) : nullptr;
}

Ref<FolderItem> CFURL::GetFolderItem() const {
    const Ref<FSRef> ref = GetFSRef();
    if (!ref)
        throw NilObjectException(QStringLiteral("the URL names no item"));
    return ref->GetFolderItem();
}

void CFURL::Operator_Convert(const Ref<FolderItem> &item) {
    Destructor();
    // Cleared before the FSRef is made, so that an exception there does not leave the old
    // reference behind.
    pCFObjectRef = 0;
    auto ref = MakeRef<FSRef>(item); // FSRefException for a missing item
    Make(ref);
}
