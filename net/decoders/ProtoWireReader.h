// What both packet decoders share: a cursor over a read buffer's body and the push of one value by
// its type code. The cursor tests a value's bytes against the buffer's readable size before reading
// anything, so a value that does not fit is never read partly and the buffer's own length-error lines
// are never written; the caller writes the cursor's position back to the buffer when it is done.
// A readable size larger than the body array (a script-built buffer) or a released buffer makes the
// offending read throw ProtoDecodeError, which each decoder handles like any other fault inside a step.
// The limits on nesting depth and on records that consume no bytes bound the work that server data
// can ask of a self-referring schema.
#pragma once

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include <lua.hpp>

#include "engine/text/Utf8.h"
#include "lua/Int64.h"
#include "net/bytes/ByteArrayHelper.h"
#include "net/bytes/ByteBuffer.h"
#include "net/bytes/WireSettings.h"
#include "net/decoders/ProtoByteDataType.h"

namespace Game::Vek {

struct ProtoDecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace proto_wire {

// Record levels below the message (a schema that refers to itself lets data choose the depth).
inline constexpr int kMaxDepth = 64;
// Record elements per packet that consume no bytes at all (their count costs the server nothing).
inline constexpr uint32_t kMaxEmptyElements = 1u << 16;

enum class ReadResult { Ok, NoFit, Unknown };

// True when the bytes pass Utf8::ReplaceInvalid unchanged, so they can be pushed straight from the body.
inline bool IsValidUtf8(const uint8_t* p, size_t n) {
    return vessa::Utf8::IsValid(std::string_view(reinterpret_cast<const char*>(p), n));
}

// Pushes the bytes as a script string, replacing invalid UTF-8 as ByteBuffer.ReadString does.
inline void PushText(lua_State* L, const uint8_t* p, size_t n) {
    if (IsValidUtf8(p, n)) {
        lua_pushlstring(L, reinterpret_cast<const char*>(p), n);
    } else {
        std::string s = vessa::Utf8::ReplaceInvalid(std::string_view(reinterpret_cast<const char*>(p), n));
        lua_pushlstring(L, s.data(), s.size());
    }
}

template <class T>
inline void PushDecimal(lua_State* L, T v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    lua_pushlstring(L, buf, static_cast<size_t>(r.ptr - buf));
}

// The byte width of a scalar type code with a fixed width; 0 for texts, bytes, arrays and unknown codes.
inline int FixedWidth(uint8_t code) {
    switch (code) {
        case ProtoByteDataType::tBool:
        case ProtoByteDataType::tInt8:
        case ProtoByteDataType::tSInt8:
            return 1;
        case ProtoByteDataType::tInt16:
        case ProtoByteDataType::tSInt16:
            return 2;
        case ProtoByteDataType::tInt32:
        case ProtoByteDataType::tSInt32:
            return 4;
        case ProtoByteDataType::tInt64:
        case ProtoByteDataType::tSInt64:
        case ProtoByteDataType::tDouble:
        case ProtoByteDataType::tSDouble:
        case ProtoByteDataType::tStrInt64:
        case ProtoByteDataType::tStrSInt64:
            return 8;
        default:
            return 0;
    }
}

class Cursor {
public:
    explicit Cursor(const ByteBuffer& b)
        : data_(b.GetData() ? b.GetData()->data() : nullptr),
          pos_(b.intReadIndex()),
          end_(static_cast<uint32_t>(b.intReadDataSize())),
          hard_(b.GetData() && b.BufferType() != ByteBuffer::NoneByteBufferType
                    ? static_cast<uint64_t>(b.GetData()->size())
                    : 0),
          strWidth_(WireSettings::intStringMaxLen == 4 ? 4 : 2),
          bytesWidth_(WireSettings::intBytesDataMaxLen == 4 ? 4 : 2) {
        limit_ = end_ < hard_ ? end_ : hard_;
    }

    uint32_t pos() const { return pos_; }
    bool AtEnd() const { return pos_ >= end_; }
    bool Fits(uint64_t k) const { return static_cast<uint64_t>(pos_) + k <= end_; }
    uint64_t Left() const { return pos_ < end_ ? end_ - pos_ : 0; }

    // The array count: an unsigned 16-bit value when 2 bytes are left, else 0 and nothing read.
    uint32_t ReadCount() {
        if (!Fits(2)) return 0;
        return static_cast<uint32_t>(Take<2>());
    }

    // Tests, reads and pushes one value of `code`; pushes exactly one value on Ok, nothing else.
    [[gnu::always_inline]] ReadResult PushValue(lua_State* L, uint8_t code) {
        switch (code) {
            case ProtoByteDataType::tBool:
                if (!Ready<1>()) return ReadResult::NoFit;
                lua_pushboolean(L, TakeReady<1>() != 0);
                return ReadResult::Ok;
            case ProtoByteDataType::tInt8:
                if (!Ready<1>()) return ReadResult::NoFit;
                lua_pushinteger(L, static_cast<lua_Integer>(TakeReady<1>()));
                return ReadResult::Ok;
            case ProtoByteDataType::tSInt8:
                if (!Ready<1>()) return ReadResult::NoFit;
                lua_pushinteger(L, static_cast<int8_t>(TakeReady<1>()));
                return ReadResult::Ok;
            case ProtoByteDataType::tInt16:
                if (!Ready<2>()) return ReadResult::NoFit;
                lua_pushinteger(L, static_cast<lua_Integer>(TakeReady<2>()));
                return ReadResult::Ok;
            case ProtoByteDataType::tSInt16:
                if (!Ready<2>()) return ReadResult::NoFit;
                lua_pushinteger(L, static_cast<int16_t>(TakeReady<2>()));
                return ReadResult::Ok;
            case ProtoByteDataType::tInt32:
                if (!Ready<4>()) return ReadResult::NoFit;
                lua_pushinteger(L, static_cast<lua_Integer>(TakeReady<4>()));
                return ReadResult::Ok;
            case ProtoByteDataType::tSInt32:
                if (!Ready<4>()) return ReadResult::NoFit;
                lua_pushinteger(L, static_cast<int32_t>(TakeReady<4>()));
                return ReadResult::Ok;
            case ProtoByteDataType::tInt64:
                if (!Ready<8>()) return ReadResult::NoFit;
                lua::PushUnsigned64(L, TakeReady<8>());
                return ReadResult::Ok;
            case ProtoByteDataType::tSInt64:
                if (!Ready<8>()) return ReadResult::NoFit;
                lua::PushInt64(L, static_cast<int64_t>(TakeReady<8>()));
                return ReadResult::Ok;
            case ProtoByteDataType::tDouble:
                if (!Ready<8>()) return ReadResult::NoFit;
                lua_pushnumber(L, static_cast<lua_Number>(TakeReady<8>()));
                return ReadResult::Ok;
            case ProtoByteDataType::tSDouble:
                if (!Ready<8>()) return ReadResult::NoFit;
                lua_pushnumber(L, static_cast<lua_Number>(static_cast<int64_t>(TakeReady<8>())));
                return ReadResult::Ok;
            case ProtoByteDataType::tStrInt64:
                if (!Ready<8>()) return ReadResult::NoFit;
                PushDecimal(L, TakeReady<8>());
                return ReadResult::Ok;
            case ProtoByteDataType::tStrSInt64:
                if (!Ready<8>()) return ReadResult::NoFit;
                PushDecimal(L, static_cast<int64_t>(TakeReady<8>()));
                return ReadResult::Ok;
            case ProtoByteDataType::tString:
            case ProtoByteDataType::tBytes: {
                int w = code == ProtoByteDataType::tString ? strWidth_ : bytesWidth_;
                if (!Fits(static_cast<uint64_t>(w))) return ReadResult::NoFit;
                Check(static_cast<uint64_t>(w));
                uint64_t n = ByteArrayHelper::GetBE(data_ + pos_, w);
                if (!Fits(w + n)) return ReadResult::NoFit;
                Check(w + n);
                const uint8_t* p = data_ + pos_ + w;
                if (code == ProtoByteDataType::tString) {
                    PushText(L, p, static_cast<size_t>(n));
                } else {
                    lua_pushlstring(L, reinterpret_cast<const char*>(p), static_cast<size_t>(n));
                }
                pos_ += static_cast<uint32_t>(w + n);
                return ReadResult::Ok;
            }
            default:
                return ReadResult::Unknown;
        }
    }

    // Whether k bytes from here lie inside both the readable size and the body array.
    bool Has(uint64_t k) const { return static_cast<uint64_t>(pos_) + k <= limit_; }

    // Reads and pushes one value of a fixed-width `code` (FixedWidth(code) > 0) whose bytes Has()
    // already vouched for.
    [[gnu::always_inline]] void PushFixed(lua_State* L, uint8_t code) {
        switch (code) {
            case ProtoByteDataType::tBool: lua_pushboolean(L, TakeReady<1>() != 0); return;
            case ProtoByteDataType::tInt8: lua_pushinteger(L, static_cast<lua_Integer>(TakeReady<1>())); return;
            case ProtoByteDataType::tSInt8: lua_pushinteger(L, static_cast<int8_t>(TakeReady<1>())); return;
            case ProtoByteDataType::tInt16: lua_pushinteger(L, static_cast<lua_Integer>(TakeReady<2>())); return;
            case ProtoByteDataType::tSInt16: lua_pushinteger(L, static_cast<int16_t>(TakeReady<2>())); return;
            case ProtoByteDataType::tInt32: lua_pushinteger(L, static_cast<lua_Integer>(TakeReady<4>())); return;
            case ProtoByteDataType::tSInt32: lua_pushinteger(L, static_cast<int32_t>(TakeReady<4>())); return;
            case ProtoByteDataType::tInt64: lua::PushUnsigned64(L, TakeReady<8>()); return;
            case ProtoByteDataType::tSInt64: lua::PushInt64(L, static_cast<int64_t>(TakeReady<8>())); return;
            case ProtoByteDataType::tDouble: lua_pushnumber(L, static_cast<lua_Number>(TakeReady<8>())); return;
            case ProtoByteDataType::tSDouble:
                lua_pushnumber(L, static_cast<lua_Number>(static_cast<int64_t>(TakeReady<8>())));
                return;
            case ProtoByteDataType::tStrInt64: PushDecimal(L, TakeReady<8>()); return;
            case ProtoByteDataType::tStrSInt64: PushDecimal(L, static_cast<int64_t>(TakeReady<8>())); return;
            default: return;  // not reached: the caller passes fixed-width codes only
        }
    }

    // The array part worth pre-allocating for `count` elements: never more than the bytes left
    // could hold (the count comes from the server).
    int PresizeFor(uint32_t count, uint8_t elementCode, bool records) const {
        uint64_t left = Left();
        uint64_t width = records ? 1 : MinWidth(elementCode);
        uint64_t fit = width ? left / width : 0;
        return static_cast<int>(count < fit ? count : fit);
    }

private:
    uint64_t MinWidth(uint8_t code) const {
        switch (code) {
            case ProtoByteDataType::tString:
                return static_cast<uint64_t>(strWidth_);
            case ProtoByteDataType::tBytes:
                return static_cast<uint64_t>(bytesWidth_);
            default:
                // 0 for arrays and unknown codes: they fail on the first element, nothing worth reserving
                return static_cast<uint64_t>(FixedWidth(code));
        }
    }
    // The bytes passed the readable-size test; they must also exist.
    void Check(uint64_t k) const {
        if (static_cast<uint64_t>(pos_) + k > hard_) Missing();
    }
    [[noreturn, gnu::cold, gnu::noinline]] void Missing() const {
        throw ProtoDecodeError(data_ && hard_ ? "read past the end of the body array" : "the buffer is released");
    }
    // Both tests at once: K bytes inside the readable size and inside the body array (limit_ is the
    // smaller of the two). True when they can be read; false when they lie past the readable size;
    // throws when they are readable but missing from the array.
    template <int K>
    [[gnu::always_inline]] bool Ready() const {
        if (static_cast<uint64_t>(pos_) + K <= limit_) [[likely]]
            return true;
        if (!Fits(K)) return false;
        Missing();
    }
    // K bytes big-endian, after Ready<K>().
    template <int K>
    [[gnu::always_inline]] uint64_t TakeReady() {
        static_assert(std::endian::native == std::endian::little, "the byte swaps assume a little-endian host");
        const uint8_t* p = data_ + pos_;
        pos_ += K;
        if constexpr (K == 1) {
            return p[0];
        } else if constexpr (K == 2) {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return __builtin_bswap16(v);
        } else if constexpr (K == 4) {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return __builtin_bswap32(v);
        } else {
            static_assert(K == 8);
            uint64_t v;
            std::memcpy(&v, p, 8);
            return __builtin_bswap64(v);
        }
    }
    template <int K>
    uint64_t Take() {
        Check(K);
        return TakeReady<K>();
    }

    const uint8_t* data_;
    uint32_t pos_;
    uint32_t end_;
    uint64_t hard_;
    uint64_t limit_;  // min(end_, hard_)
    int strWidth_;
    int bytesWidth_;
};

inline constexpr const char* kKeyNotString = "the field's key is not a string";

}  // namespace proto_wire
}  // namespace Game::Vek
