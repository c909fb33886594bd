#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

// A block of bytes of a given size, zero-filled when made or grown, with typed
// access at byte offsets. Multi-byte values are read and written in the
// block's byte order (LittleEndian, by default the machine's own). An access
// that does not lie wholly inside the block raises OutOfBoundsException.
// Copies are independent; share a block through Ref<MemoryBlock>.
class MemoryBlock {
  public:
    explicit MemoryBlock(int size = 0);
    static MemoryBlock FromByteArray(const QByteArray &bytes);

    int Size() const { return int(bytes_.size()); }
    // Grows (zero-filled) or shrinks the block, keeping the leading bytes.
    void SetSize(int size);

    bool LittleEndian() const { return littleEndian_; }
    void SetLittleEndian(bool little) { littleEndian_ = little; }

    uint8_t Byte(int offset) const;
    void SetByte(int offset, uint8_t value);
    int8_t Int8Value(int offset) const { return int8_t(Byte(offset)); }
    void SetInt8Value(int offset, int8_t value) { SetByte(offset, uint8_t(value)); }
    uint8_t UInt8Value(int offset) const { return Byte(offset); }
    void SetUInt8Value(int offset, uint8_t value) { SetByte(offset, value); }

    int16_t Short(int offset) const { return int16_t(UShort(offset)); }
    void SetShort(int offset, int16_t value) { SetUShort(offset, uint16_t(value)); }
    uint16_t UShort(int offset) const { return uint16_t(ReadUnsigned(offset, 2)); }
    void SetUShort(int offset, uint16_t value) { WriteUnsigned(offset, 2, value); }

    int32_t Long(int offset) const { return int32_t(UInt32Value(offset)); }
    void SetLong(int offset, int32_t value) { SetUInt32Value(offset, uint32_t(value)); }
    uint32_t UInt32Value(int offset) const { return uint32_t(ReadUnsigned(offset, 4)); }
    void SetUInt32Value(int offset, uint32_t value) { WriteUnsigned(offset, 4, value); }

    int64_t Int64Value(int offset) const { return int64_t(ReadUnsigned(offset, 8)); }
    void SetInt64Value(int offset, int64_t value) { WriteUnsigned(offset, 8, uint64_t(value)); }
    uint64_t UInt64Value(int offset) const { return ReadUnsigned(offset, 8); }
    void SetUInt64Value(int offset, uint64_t value) { WriteUnsigned(offset, 8, value); }

    float SingleValue(int offset) const;
    void SetSingleValue(int offset, float value);
    double DoubleValue(int offset) const;
    void SetDoubleValue(int offset, double value);

    // Raw bytes as text (Latin-1 bytes, one character per byte).
    QByteArray StringValue(int offset, int length) const;
    void SetStringValue(int offset, const QByteArray &bytes);
    // A NUL-terminated string starting at offset (the rest of the block when
    // no NUL follows); setting writes the bytes and a NUL.
    QByteArray CString(int offset) const;
    void SetCString(int offset, const QByteArray &bytes);
    // A length-prefixed string (one length byte, at most 255 bytes).
    QByteArray PString(int offset) const;
    void SetPString(int offset, const QByteArray &bytes);

    // A new block holding length bytes from offset.
    MemoryBlock Mid(int offset, int length) const;
    MemoryBlock LeftB(int length) const { return Mid(0, length); }
    MemoryBlock RightB(int length) const;

    const QByteArray &ToByteArray() const { return bytes_; }
    char *Data() { return bytes_.data(); }
    const char *Data() const { return bytes_.constData(); }

    friend bool operator==(const MemoryBlock &a, const MemoryBlock &b) {
        return a.bytes_ == b.bytes_;
    }

  private:
    void Check(int offset, int length) const;
    uint64_t ReadUnsigned(int offset, int width) const;
    void WriteUnsigned(int offset, int width, uint64_t value);

    QByteArray bytes_;
    bool littleEndian_;
};
