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
        return varintSlow(out);
    }
    bool fixed32(uint32_t& out);
    bool fixed64(uint64_t& out);
    // A length-delimited value; `begin`/`end` receive its absolute range.
    bool bytes(size_t& begin, size_t& end);
    bool bytes(std::string_view& out);
    // A field tag: number 1..2^29-1 and any wire type.
    bool tag(uint32_t& number, uint32_t& wireType);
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
    bool fail(Fault f, size_t offset, uint64_t length = 0);

    const char* base_;
    size_t pos_;
    size_t end_;
    Fault fault_ = Fault::None;
    size_t faultOffset_ = 0;
    uint64_t faultLength_ = 0;
};

}  // namespace pb
