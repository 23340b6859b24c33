// The packet object of the network code and the scripts. A write buffer collects an outgoing
// payload through big-endian writers, growing its pooled stream as needed; a read buffer wraps a
// received body and hands its fields out through readers that never fail hard: a read past the
// readable size writes an error line and gives a zero value. Release gives the arrays back to the
// byte-array pool unless the buffer is pinned. Bounds are computed in 64 bits, so script-set
// indices near 2^32 cannot wrap past the tests.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/ByteArray.h"

namespace Game::Vek {

class ByteBuffer {
public:
    static constexpr int NoneByteBufferType = 0, ReadByteBufferType = 1, WriteByteBufferType = 2;

    // Write buffer: stream of at least `size` bytes (4096 when 0) and a 16-byte scratch array.
    ByteBuffer(uint32_t intCmd, int size);
    // Read buffer over `data` with `size` readable bytes.
    ByteBuffer(uint32_t intCmd, int size, vessa::ByteArray data);
    ~ByteBuffer() = default;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    // ---- writers ----
    void WriteBoolean(bool v);
    void WriteByte(uint8_t v);
    void WriteSByte(int8_t v);
    void WriteShort(int16_t v);
    void WriteUShort(uint16_t v);
    void WriteInt(int32_t v);
    void WriteUInt(uint32_t v);
    void WriteLong(int64_t v);
    void WriteULong(uint64_t v);
    void WriteDouble(double v);
    void WriteUDouble(double v);
    // A null text (nullopt) writes only a zero prefix.
    void WriteString(std::optional<std::string_view> text);
    void WriteBytes(const vessa::ByteArray& bytes);
    void WriteUInt64String(std::string_view text);
    void WriteInt64String(std::string_view text);
    void WriteBuffBytes(const vessa::ByteArray& bytes);
    void WriteBuffBytes(const vessa::ByteArray& bytes, int start, uint32_t size);
    // Raw appends used by the network code (same growth rule as the writers).
    void WriteRaw(const uint8_t* data, size_t n);

    // ---- readers ----
    bool ReadBoolean();
    uint8_t ReadByte();
    int8_t ReadSByte();
    int16_t ReadShort();
    uint16_t ReadUShort();
    int32_t ReadInt();
    uint32_t ReadUInt();
    int64_t ReadLong();
    uint64_t ReadULong();
    double ReadDouble();
    double ReadUDouble();
    std::string ReadString();
    // ReadString's bytes as they stand in the packet (before the UTF-8 repair): a view into the
    // body, valid until the buffer is written to or released; empty on the same faults.
    std::string_view ReadStringBytes();
    vessa::ByteArray ReadBytes();
    std::string ReadUInt64String();
    std::string ReadInt64String();

    bool CanReadBoolean() const { return Fits(1); }
    bool CanReadByte() const { return Fits(1); }
    bool CanReadSByte() const { return Fits(1); }
    bool CanReadShort() const { return Fits(2); }
    bool CanReadUShort() const { return Fits(2); }
    bool CanReadInt() const { return Fits(4); }
    bool CanReadUInt() const { return Fits(4); }
    bool CanReadLong() const { return Fits(8); }
    bool CanReadULong() const { return Fits(8); }
    bool CanReadDouble() const { return Fits(8); }
    bool CanReadUDouble() const { return Fits(8); }
    bool CanReadString() const;
    bool CanReadBytes() const;

    // ---- other members ----
    void Release();
    bool bHoldRelease() const { return m_bHoldRelease; }
    void set_bHoldRelease(bool v) { m_bHoldRelease = v; }
    int BufferType() const { return m_bufferTyep; }
    uint32_t intCmd() const { return m_intCmd; }
    uint32_t intWriteIndex() const { return m_writeIndex; }
    // Refused (std::out_of_range) beyond the stream's length, so a send never reads past it.
    void set_intWriteIndex(uint32_t v);
    uint32_t intReadIndex() const { return m_readIndex; }
    void set_intReadIndex(uint32_t v) { m_readIndex = v; }
    int intReadDataSize() const { return static_cast<int>(m_readDataSize); }
    int intReadDataBufferSize() const { return m_data ? static_cast<int>(m_data->size()) : 0; }
    bool isReadEnd() const { return m_readIndex >= m_readDataSize; }
    bool Get_IsReadEnd() const { return isReadEnd(); }
    const vessa::ByteArray& GetStreamBytes() const { return m_stream; }
    const vessa::ByteArray& GetData() const { return m_data; }
    std::string PrintDebug() const;
    std::string PrintDebugString() const;

    int64_t autoReleaseTime = 0;

    // Pointer to the readable bytes at the read index (decoders); null when released.
    const uint8_t* ReadPointer() const { return m_data ? m_data->data() + m_readIndex : nullptr; }
    uint32_t Remaining() const { return m_readIndex < m_readDataSize ? m_readDataSize - m_readIndex : 0; }

private:
    bool Fits(uint64_t k) const { return static_cast<uint64_t>(m_readIndex) + k <= m_readDataSize; }
    void EnsureWritable(const char* what) const;
    void EnsureReadable(uint64_t k, const char* what) const;
    void GrowFixed(uint32_t width);
    void GrowTo(uint64_t total);
    void PutFixed(uint64_t v, int width);
    uint64_t TakeFixed(int width, const char* name);
    // Reads a length prefix of `width` bytes; false when it does not fit.
    bool PeekPrefix(int width, uint64_t* len) const;
    void LengthError(const char* reader) const;
    void WritePrefixed(const uint8_t* data, size_t n, int prefixWidth, const char* what);

    bool m_bHoldRelease = false;
    vessa::ByteArray m_stream;
    vessa::ByteArray m_data;
    uint32_t m_readIndex = 0;
    uint32_t m_writeIndex = 0;
    uint32_t m_readDataSize = 0;
    int m_bufferTyep = NoneByteBufferType;
    uint32_t m_intCmd = 0;
};

}  // namespace Game::Vek
