// WireReader: bounds-checked reading of protobuf wire values (varints, fixed 32/64-bit words,
// length-delimited bytes) from a byte range of a larger buffer. Offsets are absolute positions in that
// buffer, so errors found deep inside nested messages still point at the right byte. A failed read
// leaves the cursor where it was and records a fault that callers turn into an error text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pb {

enum WireType : uint32_t {
    kVarint = 0,
    kFixed64 = 1,
    kBytes = 2,
    kGroupStart = 3,
    kGroupEnd = 4,
    kFixed32 = 5,
};

// "varint", "64bit", "bytes", "gstart", "gend", "32bit"; "unknown" beyond.
const char* wireTypeName(uint32_t wireType);

class WireReader {
public:
    enum class Fault { None, Varint, Fixed32, Fixed64, Bytes, Tag, WireType, Group, Depth };

    WireReader(const char* base, size_t begin, size_t end) : base_(base), pos_(begin), end_(end) {}

    const char* base() const { return base_; }
    size_t pos() const { return pos_; }
    size_t end() const { return end_; }
    size_t remaining() const { return end_ - pos_; }
    bool atEnd() const { return pos_ >= end_; }
    void seek(size_t pos) { pos_ = pos; }

    bool varint(uint64_t& out) {
        if (pos_ < end_ && static_cast<uint8_t>(base_[pos_]) < 0x80) {
            out = static_cast<uint8_t>(base_[pos_++]);
            return true;
        }
        if (end_ - pos_ >= 10) {  // room for the longest varint: no bounds checks on the way
            const auto* p = reinterpret_cast<const uint8_t*>(base_ + pos_);
            uint64_t v = p[0] & 0x7f;
            for (int i = 1; i < 10; ++i) {
                v |= static_cast<uint64_t>(p[i] & 0x7f) << (7 * i);
                if (p[i] < 0x80) {
                    pos_ += static_cast<size_t>(i) + 1;
                    out = v;
                    return true;
                }
            }
        }
        return varintSlow(out);
    }
    bool fixed32(uint32_t& out) {
        if (end_ - pos_ < 4) return fail(Fault::Fixed32, pos_);
        const auto* p = reinterpret_cast<const uint8_t*>(base_ + pos_);
        out = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
        pos_ += 4;
        return true;
    }
    bool fixed64(uint64_t& out) {
        if (end_ - pos_ < 8) return fail(Fault::Fixed64, pos_);
        const auto* p = reinterpret_cast<const uint8_t*>(base_ + pos_);
        uint64_t v = 0;
        for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
        out = v;
        pos_ += 8;
        return true;
    }
    // A length-delimited value; `begin`/`end` receive its absolute range.
    bool bytes(size_t& begin, size_t& end) {
        if (pos_ < end_) {
            const auto len = static_cast<uint8_t>(base_[pos_]);
            if (len < 0x80 && len < end_ - pos_) {
                begin = pos_ + 1;
                end = pos_ = begin + len;
                return true;
            }
        }
        return bytesSlow(begin, end);
    }
    bool bytes(std::string_view& out) {
        size_t b = 0, e = 0;
        if (!bytes(b, e)) return false;
        out = std::string_view(base_ + b, e - b);
        return true;
    }
    // A field tag: number 1..2^29-1 and any wire type.
    bool tag(uint32_t& number, uint32_t& wireType) {
        if (pos_ < end_) {
            const auto t = static_cast<uint8_t>(base_[pos_]);
            if (t < 0x80 && t >= 8) {
                ++pos_;
                number = t >> 3;
                wireType = t & 7;
                return true;
            }
            if (t >= 0x80 && end_ - pos_ >= 2) {
                const auto t2 = static_cast<uint8_t>(base_[pos_ + 1]);
                if (t2 != 0 && t2 < 0x80) {  // two bytes, the second not 0: a number of at least 16
                    const uint32_t v = (t & 0x7fu) | static_cast<uint32_t>(t2) << 7;
                    pos_ += 2;
                    number = v >> 3;
                    wireType = v & 7;
                    return true;
                }
            }
        }
        return tagSlow(number, wireType);
    }
    // Skips the value of a field whose tag was just read; a group is skipped up to its end tag.
    bool skip(uint32_t wireType, uint32_t number, int depth = 0);

    Fault fault() const { return fault_; }
    size_t faultOffset() const { return faultOffset_; }
    uint64_t faultLength() const { return faultLength_; }
    // Writes the fault as the text scripts see, e.g. "un-finished bytes (len 7 at offset 3)"; offsets
    // are 1-based like Lua string positions.
    void faultText(char* buf, size_t size) const;

private:
    bool varintSlow(uint64_t& out);
    bool bytesSlow(size_t& begin, size_t& end);
    bool tagSlow(uint32_t& number, uint32_t& wireType);
    bool fail(Fault f, size_t offset, uint64_t length = 0);

    const char* base_;
    size_t pos_;
    size_t end_;
    Fault fault_ = Fault::None;
    size_t faultOffset_ = 0;
    uint64_t faultLength_ = 0;
};

}  // namespace pb
