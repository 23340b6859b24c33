#include "net/bytes/ByteBuffer.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/text/Utf8.h"
#include "net/bytes/ByteArrayHelper.h"
#include "net/bytes/ByteMemoryCache.h"
#include "net/bytes/NetLog.h"
#include "net/bytes/WireSettings.h"

namespace Game::Vek {

namespace {

int PrefixWidth(int setting) { return setting == 4 ? 4 : 2; }

uint64_t PrefixMax(int width) { return width == 4 ? 0xFFFFFFFFull : 0xFFFFull; }

// Whitespace around an optional sign and decimal digits, as the scripts' 64-bit texts are parsed.
template <class T>
bool ParseDecimal(std::string_view text, T* out) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    if constexpr (std::is_unsigned_v<T>) {
        T v = 0;
        auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
        if (negative && v != 0) return false;
        *out = v;
        return true;
    } else {
        uint64_t mag = 0;
        auto r = std::from_chars(text.data(), text.data() + text.size(), mag);
        if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
        if (!negative && mag > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        if (negative && mag > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1) return false;
        *out = negative ? static_cast<int64_t>(0 - mag) : static_cast<int64_t>(mag);
        return true;
    }
}

int64_t SaturateToInt64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (v < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);  // truncates toward zero
}

uint64_t SaturateToUInt64(double v) {
    if (std::isnan(v)) return 0;
    if (v < 0) return static_cast<uint64_t>(SaturateToInt64(v));  // two's complement of the truncation
    if (v >= 18446744073709551616.0) return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(v);
}

}  // namespace

ByteBuffer::ByteBuffer(uint32_t intCmd, int size) : m_bufferTyep(WriteByteBufferType), m_intCmd(intCmd) {
    m_stream = ByteMemoryCache::GetBytes(size == 0 ? 4096 : size);
    m_data = ByteMemoryCache::GetBytes(16);
}

ByteBuffer::ByteBuffer(uint32_t intCmd, int size, vessa::ByteArray data)
    : m_data(std::move(data)),
      m_readDataSize(size > 0 ? static_cast<uint32_t>(size) : 0),
      m_bufferTyep(ReadByteBufferType),
      m_intCmd(intCmd) {}

void ByteBuffer::EnsureWritable(const char* what) const {
    if (m_bufferTyep == NoneByteBufferType || !m_stream || !m_data)
        throw std::logic_error(std::string("ByteBuffer.") + what + ": buffer is released or not a write buffer");
}

void ByteBuffer::EnsureReadable(uint64_t k, const char* what) const {
    if (m_bufferTyep == NoneByteBufferType || !m_data)
        throw std::logic_error(std::string("ByteBuffer.") + what + ": buffer is released");
    if (static_cast<uint64_t>(m_readIndex) + k > m_data->size())
        throw std::out_of_range(std::string("ByteBuffer.") + what + ": read past the end of the body array");
}

void ByteBuffer::GrowFixed(uint32_t width) {
    uint64_t need = static_cast<uint64_t>(m_writeIndex) + width;
    if (m_stream->size() >= need) return;
    auto grown = ByteMemoryCache::ReAllocBytes(m_stream, 0);
    if (grown->size() < need) grown = ByteMemoryCache::ReAllocBytes(grown, static_cast<int>(need));
    m_stream = std::move(grown);
}

void ByteBuffer::GrowTo(uint64_t total) {
    if (m_stream->size() >= total) return;
    if (total > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("ByteBuffer: payload too large");
    m_stream = ByteMemoryCache::ReAllocBytes(m_stream, static_cast<int>(total));
}

void ByteBuffer::PutFixed(uint64_t v, int width) {
    EnsureWritable("Write");
    GrowFixed(static_cast<uint32_t>(width));
    ByteArrayHelper::PutBE(m_stream->data() + m_writeIndex, v, width);
    ByteArrayHelper::PutBE(m_data->data(), v, width);  // the scratch array keeps the last number written
    m_writeIndex += static_cast<uint32_t>(width);
}

void ByteBuffer::WriteBoolean(bool v) { PutFixed(v ? 1 : 0, 1); }
void ByteBuffer::WriteByte(uint8_t v) { PutFixed(v, 1); }
void ByteBuffer::WriteSByte(int8_t v) { PutFixed(static_cast<uint8_t>(v), 1); }
void ByteBuffer::WriteShort(int16_t v) { PutFixed(static_cast<uint16_t>(v), 2); }
void ByteBuffer::WriteUShort(uint16_t v) { PutFixed(v, 2); }
void ByteBuffer::WriteInt(int32_t v) { PutFixed(static_cast<uint32_t>(v), 4); }
void ByteBuffer::WriteUInt(uint32_t v) { PutFixed(v, 4); }
void ByteBuffer::WriteLong(int64_t v) { PutFixed(static_cast<uint64_t>(v), 8); }
void ByteBuffer::WriteULong(uint64_t v) { PutFixed(v, 8); }
void ByteBuffer::WriteDouble(double v) { WriteLong(SaturateToInt64(v)); }
void ByteBuffer::WriteUDouble(double v) { WriteULong(SaturateToUInt64(v)); }

void ByteBuffer::WritePrefixed(const uint8_t* data, size_t n, int prefixWidth, const char* what) {
    EnsureWritable(what);
    if (n > PrefixMax(prefixWidth)) {
        // A wrapped length would desynchronise the whole packet: refuse it.
        NetLog::DebuggerError(std::string(what) + " too long for its length prefix: " + std::to_string(n) +
                              " bytes, cmd: " + std::to_string(m_intCmd));
        return;
    }
    if (n == 0) {
        GrowFixed(static_cast<uint32_t>(prefixWidth));
    } else {
        GrowTo(static_cast<uint64_t>(m_writeIndex) + prefixWidth + n);
    }
    uint8_t* p = m_stream->data() + m_writeIndex;
    ByteArrayHelper::PutBE(p, n, prefixWidth);
    ByteArrayHelper::PutBE(m_data->data(), n, prefixWidth);
    if (n) std::memcpy(p + prefixWidth, data, n);
    m_writeIndex += static_cast<uint32_t>(prefixWidth + n);
}

void ByteBuffer::WriteString(std::optional<std::string_view> text) {
    std::string_view t = text.value_or(std::string_view{});
    WritePrefixed(reinterpret_cast<const uint8_t*>(t.data()), t.size(), PrefixWidth(WireSettings::intStringMaxLen),
                  "WriteString");
}

void ByteBuffer::WriteBytes(const vessa::ByteArray& bytes) {
    WritePrefixed(bytes ? bytes->data() : nullptr, bytes ? bytes->size() : 0,
                  PrefixWidth(WireSettings::intBytesDataMaxLen), "WriteBytes");
}

void ByteBuffer::WriteUInt64String(std::string_view text) {
    uint64_t v = 0;
    if (!ParseDecimal(text, &v)) {
        NetLog::EngineError("WriteUInt64String ulong parse error:" + std::string(text));
        v = 0;
    }
    WriteULong(v);
}

void ByteBuffer::WriteInt64String(std::string_view text) {
    int64_t v = 0;
    if (!ParseDecimal(text, &v)) {
        NetLog::EngineError("WriteInt64String long parse error:" + std::string(text));
        v = 0;
    }
    WriteLong(v);
}

void ByteBuffer::WriteRaw(const uint8_t* data, size_t n) {
    EnsureWritable("WriteBuffBytes");
    GrowTo(static_cast<uint64_t>(m_writeIndex) + n);
    if (n) std::memcpy(m_stream->data() + m_writeIndex, data, n);
    m_writeIndex += static_cast<uint32_t>(n);
}

void ByteBuffer::WriteBuffBytes(const vessa::ByteArray& bytes) {
    if (!bytes) throw std::invalid_argument("ByteBuffer.WriteBuffBytes: null array");
    WriteRaw(bytes->data(), bytes->size());
}

void ByteBuffer::WriteBuffBytes(const vessa::ByteArray& bytes, int start, uint32_t size) {
    if (!bytes) throw std::invalid_argument("ByteBuffer.WriteBuffBytes: null array");
    if (start < 0 || static_cast<uint64_t>(start) + size > bytes->size())
        throw std::out_of_range("ByteBuffer.WriteBuffBytes: start and size leave the array");
    WriteRaw(bytes->data() + start, size);
}

void ByteBuffer::LengthError(const char* reader) const {
    NetLog::DebuggerError(std::string(reader) + " Length Error, cmd: " + std::to_string(m_intCmd));
}

uint64_t ByteBuffer::TakeFixed(int width, const char* name) {
    if (m_bufferTyep == NoneByteBufferType || !m_data)
        throw std::logic_error(std::string("ByteBuffer.") + name + ": buffer is released");
    if (!Fits(static_cast<uint64_t>(width))) {
        LengthError(name);
        return 0;
    }
    EnsureReadable(static_cast<uint64_t>(width), name);
    uint64_t v = ByteArrayHelper::GetBE(m_data->data() + m_readIndex, width);
    m_readIndex += static_cast<uint32_t>(width);
    return v;
}

bool ByteBuffer::ReadBoolean() { return TakeFixed(1, "ReadBoolean") != 0; }
uint8_t ByteBuffer::ReadByte() { return static_cast<uint8_t>(TakeFixed(1, "ReadByte")); }
int8_t ByteBuffer::ReadSByte() { return static_cast<int8_t>(static_cast<uint8_t>(TakeFixed(1, "ReadSByte"))); }
int16_t ByteBuffer::ReadShort() { return static_cast<int16_t>(static_cast<uint16_t>(TakeFixed(2, "ReadShort"))); }
uint16_t ByteBuffer::ReadUShort() { return static_cast<uint16_t>(TakeFixed(2, "ReadUShort")); }
int32_t ByteBuffer::ReadInt() { return static_cast<int32_t>(static_cast<uint32_t>(TakeFixed(4, "ReadInt"))); }
uint32_t ByteBuffer::ReadUInt() { return static_cast<uint32_t>(TakeFixed(4, "ReadUInt")); }
int64_t ByteBuffer::ReadLong() { return static_cast<int64_t>(TakeFixed(8, "ReadLong")); }
uint64_t ByteBuffer::ReadULong() { return TakeFixed(8, "ReadULong"); }
double ByteBuffer::ReadDouble() { return static_cast<double>(static_cast<int64_t>(TakeFixed(8, "ReadDouble"))); }
double ByteBuffer::ReadUDouble() { return static_cast<double>(TakeFixed(8, "ReadUDouble")); }

bool ByteBuffer::PeekPrefix(int width, uint64_t* len) const {
    if (!Fits(static_cast<uint64_t>(width))) return false;
    EnsureReadable(static_cast<uint64_t>(width), "Read");
    *len = ByteArrayHelper::GetBE(m_data->data() + m_readIndex, width);
    return true;
}

std::string_view ByteBuffer::ReadStringBytes() {
    if (m_bufferTyep == NoneByteBufferType || !m_data) throw std::logic_error("ByteBuffer.ReadString: released");
    int width = PrefixWidth(WireSettings::intStringMaxLen);
    uint64_t len = 0;
    if (!PeekPrefix(width, &len)) {
        LengthError("ReadString");
        return {};
    }
    m_readIndex += static_cast<uint32_t>(width);
    if (len == 0) return {};
    if (!Fits(len)) {
        LengthError("ReadString");
        return {};
    }
    EnsureReadable(len, "ReadString");
    std::string_view raw(reinterpret_cast<const char*>(m_data->data() + m_readIndex), len);
    m_readIndex += static_cast<uint32_t>(len);
    return raw;
}

std::string ByteBuffer::ReadString() { return vessa::Utf8::ReplaceInvalid(ReadStringBytes()); }

vessa::ByteArray ByteBuffer::ReadBytes() {
    if (m_bufferTyep == NoneByteBufferType || !m_data) throw std::logic_error("ByteBuffer.ReadBytes: released");
    int width = PrefixWidth(WireSettings::intBytesDataMaxLen);
    uint64_t len = 0;
    if (!PeekPrefix(width, &len)) {
        LengthError("ReadBytes");
        return vessa::MakeByteArray();
    }
    m_readIndex += static_cast<uint32_t>(width);
    if (len == 0) return vessa::MakeByteArray();
    if (!Fits(len)) {
        LengthError("ReadBytes");
        return vessa::MakeByteArray();
    }
    EnsureReadable(len, "ReadBytes");
    auto out = vessa::MakeByteArray(m_data->data() + m_readIndex, len);
    m_readIndex += static_cast<uint32_t>(len);
    return out;
}

std::string ByteBuffer::ReadUInt64String() { return std::to_string(ReadULong()); }
std::string ByteBuffer::ReadInt64String() { return std::to_string(ReadLong()); }

bool ByteBuffer::CanReadString() const {
    uint64_t len = 0;
    int width = PrefixWidth(WireSettings::intStringMaxLen);
    if (!m_data || !Fits(width)) return false;
    if (static_cast<uint64_t>(m_readIndex) + width > m_data->size()) return false;
    len = ByteArrayHelper::GetBE(m_data->data() + m_readIndex, width);
    return Fits(width + len);
}

bool ByteBuffer::CanReadBytes() const {
    uint64_t len = 0;
    int width = PrefixWidth(WireSettings::intBytesDataMaxLen);
    if (!m_data || !Fits(width)) return false;
    if (static_cast<uint64_t>(m_readIndex) + width > m_data->size()) return false;
    len = ByteArrayHelper::GetBE(m_data->data() + m_readIndex, width);
    return Fits(width + len);
}

void ByteBuffer::set_intWriteIndex(uint32_t v) {
    if (!m_stream || v > m_stream->size())
        throw std::out_of_range("ByteBuffer.intWriteIndex: beyond the stream (" +
                                std::to_string(m_stream ? m_stream->size() : 0) + " bytes)");
    m_writeIndex = v;
}

void ByteBuffer::Release() {
    if (m_bHoldRelease) return;
    if (m_bufferTyep == WriteByteBufferType) {
        ByteMemoryCache::PushBytes(m_stream);
        ByteMemoryCache::PushBytes(m_data);
        m_stream.reset();
        m_data.reset();
    } else if (m_bufferTyep == ReadByteBufferType) {
        ByteMemoryCache::PushBytes(m_data);
        m_data.reset();
    }
    m_bufferTyep = NoneByteBufferType;
}

std::string ByteBuffer::PrintDebug() const {
    return "intReadIndex:" + std::to_string(m_readIndex) + ",intReadDataSize:" + std::to_string(m_readDataSize);
}

std::string ByteBuffer::PrintDebugString() const {
    int setting = WireSettings::intStringMaxLen;
    std::string head = PrintDebug() + ",intStringMaxLen:" + std::to_string(setting);
    int width = PrefixWidth(setting);
    if (!m_data || !Fits(width) || static_cast<uint64_t>(m_readIndex) + width > m_data->size())
        return head + ",:strlen:null";
    return head + ",strlen:" + std::to_string(ByteArrayHelper::GetBE(m_data->data() + m_readIndex, width));
}

}  // namespace Game::Vek
