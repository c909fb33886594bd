/*
 * Turns typed reads and writes at byte offsets into range-checked operations on a byte array.
 * Integers of two bytes and more pass through ReadUnsigned and WriteUnsigned, which join or split
 * them one byte at a time in the block's byte order, so offsets need no alignment; floating-point
 * values travel the same way as bit patterns. Strings are copied as raw bytes whatever the order.
 * Changing the order flag leaves stored bytes alone and affects how later numbers are read or
 * written.
 */
#include "framework/core/MemoryBlock.h"

#include "framework/core/Exceptions.h"

#include <QSysInfo>
#include <bit>
#include <cstring>

MemoryBlock::MemoryBlock(int size) : littleEndian_(QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
    if (size < 0)
        throw OutOfBoundsException(QStringLiteral("memory block size %1").arg(size));
    bytes_ = QByteArray(size, '\0');
}

MemoryBlock MemoryBlock::FromByteArray(const QByteArray &bytes) {
    MemoryBlock block;
    block.bytes_ = bytes;
    // Assigning a QByteArray shares its buffer; detaching gives the block bytes of its own.
    block.bytes_.detach();
    return block;
}

void MemoryBlock::SetSize(int size) {
    if (size < 0)
        throw OutOfBoundsException(QStringLiteral("memory block size %1").arg(size));
    // The old size is taken before resizing because resize leaves added bytes uninitialised, and
    // the fill must begin exactly there.
    const int old = Size();
    bytes_.resize(size);
    if (size > old)
        std::memset(bytes_.data() + old, 0, size_t(size - old));
}

// A zero length is valid even at offset == Size(), which lets empty strings sit at the very end.
void MemoryBlock::Check(int offset, int length) const {
    // Computed in 64 bits so that a huge offset cannot wrap into range.
    if (offset < 0 || length < 0 || qint64(offset) + length > Size())
        throw OutOfBoundsException(QStringLiteral("memory block access at %1, %2 bytes, size %3")
                                       .arg(offset)
                                       .arg(length)
                                       .arg(Size()));
}

uint8_t MemoryBlock::Byte(int offset) const {
    Check(offset, 1);
    return uint8_t(bytes_[offset]);
}

void MemoryBlock::SetByte(int offset, uint8_t value) {
    Check(offset, 1);
    bytes_[offset] = char(value);
}

// Goes from the most significant byte down, shifting each into v. Bytes 34 12 (hex) read with
// width 2 give 0x1234 in little-endian order and 0x3412 in big-endian.
uint64_t MemoryBlock::ReadUnsigned(int offset, int width) const {
    Check(offset, width);
    const auto *p = reinterpret_cast<const uint8_t *>(bytes_.constData()) + offset;
    uint64_t v = 0;
    for (int i = 0; i < width; ++i) {
        const int at = littleEndian_ ? width - 1 - i : i;
        v = (v << 8) | p[at];
    }
    return v;
}

// Bits above the width are dropped without an error.
void MemoryBlock::WriteUnsigned(int offset, int width, uint64_t value) {
    Check(offset, width);
    auto *p = reinterpret_cast<uint8_t *>(bytes_.data()) + offset;
    for (int i = 0; i < width; ++i) {
        const int at = littleEndian_ ? i : width - 1 - i;
        p[at] = uint8_t(value >> (8 * i));
    }
}

float MemoryBlock::SingleValue(int offset) const {
    return std::bit_cast<float>(UInt32Value(offset));
}

void MemoryBlock::SetSingleValue(int offset, float value) {
    SetUInt32Value(offset, std::bit_cast<uint32_t>(value));
}

double MemoryBlock::DoubleValue(int offset) const {
    return std::bit_cast<double>(UInt64Value(offset));
}

void MemoryBlock::SetDoubleValue(int offset, double value) {
    SetUInt64Value(offset, std::bit_cast<uint64_t>(value));
}

QByteArray MemoryBlock::StringValue(int offset, int length) const {
    Check(offset, length);
    return bytes_.mid(offset, length);
}

void MemoryBlock::SetStringValue(int offset, const QByteArray &bytes) {
    Check(offset, int(bytes.size()));
    std::memcpy(bytes_.data() + offset, bytes.constData(), size_t(bytes.size()));
}

// With offset equal to the size there is nothing to search, and the result is empty.
QByteArray MemoryBlock::CString(int offset) const {
    Check(offset, 0);
    const int end = int(bytes_.indexOf('\0', offset));
    return bytes_.mid(offset, (end < 0 ? Size() : end) - offset);
}

void MemoryBlock::SetCString(int offset, const QByteArray &bytes) {
    // Room for the NUL is checked before anything is written, so a failing call leaves the block
    // unchanged.
    Check(offset, int(bytes.size()) + 1);
    SetStringValue(offset, bytes);
    bytes_[offset + int(bytes.size())] = '\0';
}

QByteArray MemoryBlock::PString(int offset) const {
    const int length = Byte(offset);
    return StringValue(offset + 1, length);
}

void MemoryBlock::SetPString(int offset, const QByteArray &bytes) {
    if (bytes.size() > 255)
        throw OutOfBoundsException(QStringLiteral("Pascal string of %1 bytes").arg(bytes.size()));
    Check(offset, int(bytes.size()) + 1);
    SetByte(offset, uint8_t(bytes.size()));
    SetStringValue(offset + 1, bytes);
}

// FromByteArray gives the machine's order, so the source's order has to be copied over.
MemoryBlock MemoryBlock::Mid(int offset, int length) const {
    Check(offset, length);
    MemoryBlock block = FromByteArray(bytes_.mid(offset, length));
    block.littleEndian_ = littleEndian_;
    return block;
}

// A length above the size makes the start negative and raises, where Text::Right would return the
// whole text.
MemoryBlock MemoryBlock::RightB(int length) const {
    Check(Size() - length, length);
    return Mid(Size() - length, length);
}
