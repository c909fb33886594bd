/*
 * Wraps runtime byte buffers, fixed ones in CFData and changeable ones in CFMutableData. Bytes
 * come in from memory blocks or byte arrays, and the runtime makes the object that the wrapper
 * adopts. Reading clamps its range to the data, whereas construction from a block and the editing
 * methods refuse a range that does not fit. Editing methods check the object and the range before
 * they hand the change to the runtime, and raise if it is refused.
 */
#include "platform/corefoundation/CFData.h"

#include "platform/corefoundation/CFString.h"

#include <algorithm>

namespace {

const QString kData = QStringLiteral("CFData");
const QString kMutable = QStringLiteral("CFMutableData");

void CheckRange(CFIndex start, CFIndex length, CFIndex size) {
    // The sum is taken in 64 bits so that two large values cannot wrap to a small one. For 10
    // bytes, 4+6 passes and 5+6 is refused; 10+0 passes as an empty range at the end.
    if (start < 0 || length < 0 || qint64(start) + length > size)
        throw OutOfBoundsException(
            QStringLiteral("range %1+%2 outside %3 bytes").arg(start).arg(length).arg(size));
}

// The result refers into the caller's block, so the Ref must be held for as long as it is used.
const MemoryBlock &Present(const Ref<MemoryBlock> &block) {
    return *block; // NilObjectException for a missing block
}

} // namespace

// --- CFData

CFData::CFData() {
    MakeEmpty();
}

CFData::CFData(const Ref<MemoryBlock> &block, CFIndex length) {
    // Comes before the block is touched, so a length of 0 makes empty data even without a block.
    if (length == 0) {
        MakeEmpty();
        return;
    }
    const MemoryBlock &b = Present(block);
    CheckRange(0, length, b.Size());
    Make(b.Data(), length);
}

// Here the block is asked for its size first, so a missing one raises instead of giving empty
// data.
CFData::CFData(const Ref<MemoryBlock> &block) : CFData(block, Present(block).Size()) {}

CFData::CFData(const QByteArray &bytes) {
    Operator_Convert(bytes);
}

void CFData::MakeEmpty() {
    Adopt(CFDataCreate(nullptr, 0), kData);
}

void CFData::Make(const char *bytes, CFIndex length) {
    Adopt(CFDataCreate(bytes, length), kData);
}

// Makes a new runtime object and adopts it; the bytes of the previous one are not edited.
void CFData::Operator_Convert(const QByteArray &bytes) {
    if (bytes.isEmpty())
        MakeEmpty();
    else
        Make(bytes.constData(), CFIndex(bytes.size()));
}

QByteArray CFData::Operator_Convert() const {
    return GetBytesAsString();
}

CFIndex CFData::Length() const {
    AssertValidObject(QStringLiteral("Length"), kData);
    return CFDataGetLength(pCFObjectRef);
}

Ref<MemoryBlock> CFData::GetBytes(CFIndex start, CFIndex length) const {
    AssertValidObject(QStringLiteral("GetBytes"), kData);
    const CFIndex size = CFDataGetLength(pCFObjectRef);
    // The count runs at most to the end, whatever start and length say.
    start = std::clamp<CFIndex>(start, 0, size);
    const CFIndex rest = size - start;
    // A length of 0 means everything from start on. With 10 bytes and start 4, length 0 gives 6
    // bytes, 3 gives 3, 20 gives 6 and -1 gives none; start 15 is cut to 10 and leaves nothing.
    const CFIndex count = length == 0 ? rest : std::clamp<CFIndex>(length, 0, rest);
    auto block = MakeRef<MemoryBlock>(count);
    Require(CFDataGetBytes(pCFObjectRef, CFRange{start, count}, block->Data()),
            QStringLiteral("GetBytes"), kData);
    return block;
}

QByteArray CFData::GetBytesAsString() const {
    // Start 0 with length 0 asks GetBytes for the whole data.
    return GetBytes(0, 0)->ToByteArray();
}

Ref<CFMutableData> CFData::GetMutableCopy() const {
    AssertValidObject(QStringLiteral("GetMutableCopy"), kData);
    const CFTypeRef copy = CFDataCreateMutableCopy(0, pCFObjectRef);
    return copy ? MakeRef<CFMutableData>(copy, false) : nullptr;
}

Ref<CFObject> CFData::CreateObjectFromPropertyList(QString &errorText) const {
    AssertValidObject(QStringLiteral("CreateObjectFromPropertyList"), kData);
    // Cleared first, so that a message from an earlier call cannot be taken for this one's.
    errorText.clear();
    CFTypeRef error = 0;
    const CFTypeRef root = CFPropertyListCreateFromXMLData(pCFObjectRef, 0, &error);
    if (root)
        return CoreFoundation::CreateObjectFromReference(root, false);
    // The wrapper takes over the error string and releases it after its text is copied out. If the
    // runtime gives no error, the result is nil with an empty errorText.
    if (error)
        errorText = CFString(error, false).Value();
    return nullptr;
}

// --- CFMutableData

CFMutableData::CFMutableData() : CFData(Mutable{}) {
    // The base was built with the Mutable tag and made no data, so this class's MakeEmpty supplies
    // the object.
    MakeEmpty();
}

CFMutableData::CFMutableData(const QByteArray &bytes) : CFMutableData() {
    if (!bytes.isEmpty())
        Require(CFDataAppendBytes(pCFObjectRef, bytes.constData(), CFIndex(bytes.size())),
                QStringLiteral("Constructor"), kMutable);
}

void CFMutableData::MakeEmpty() {
    Adopt(CFDataCreateMutable(0), kMutable);
}

void CFMutableData::Append(const Ref<MemoryBlock> &block) {
    // The size is read first, so a missing block raises before the data object itself is checked.
    Append(block, Present(block).Size());
}

void CFMutableData::Append(const Ref<MemoryBlock> &block, CFIndex length) {
    AssertValidObject(QStringLiteral("Append"), kMutable);
    const MemoryBlock &b = Present(block);
    // The length may be shorter than the block, in which case only its first bytes are appended.
    CheckRange(0, length, b.Size());
    Require(CFDataAppendBytes(pCFObjectRef, b.Data(), length), QStringLiteral("Append"), kMutable);
}

void CFMutableData::Delete(CFIndex start, CFIndex length) {
    AssertValidObject(QStringLiteral("Delete"), kMutable);
    // Nothing is clamped here: a range reaching past the end raises and deletes no bytes.
    CheckRange(start, length, CFDataGetLength(pCFObjectRef));
    Require(CFDataDeleteBytes(pCFObjectRef, CFRange{start, length}), QStringLiteral("Delete"),
            kMutable);
}

void CFMutableData::SetLength(CFIndex length) {
    AssertValidObject(QStringLiteral("Length"), kMutable);
    if (length < 0)
        throw OutOfBoundsException(QStringLiteral("negative length %1").arg(length));
    Require(CFDataSetLength(pCFObjectRef, length), QStringLiteral("Length"), kMutable);
}

void CFMutableData::IncreaseLength(CFIndex extra) {
    AssertValidObject(QStringLiteral("IncreaseLength"), kMutable);
    if (extra < 0)
        throw OutOfBoundsException(QStringLiteral("negative increase %1").arg(extra));
    Require(CFDataIncreaseLength(pCFObjectRef, extra), QStringLiteral("IncreaseLength"), kMutable);
}

void CFMutableData::ReplaceBytes(CFIndex start, CFIndex length, const Ref<MemoryBlock> &block) {
    // No block means no replacement bytes, so the range is simply removed, and errors then carry
    // the name "Delete".
    if (!block) {
        Delete(start, length);
        return;
    }
    AssertValidObject(QStringLiteral("ReplaceBytes"), kMutable);
    CheckRange(start, length, CFDataGetLength(pCFObjectRef));
    // The block need not be as long as the range: replacing 3 of 10 bytes with a block of 5 leaves
    // 12.
    Require(CFDataReplaceBytes(pCFObjectRef, CFRange{start, length}, block->Data(),
                               CFIndex(block->Size())),
            QStringLiteral("ReplaceBytes"), kMutable);
}
