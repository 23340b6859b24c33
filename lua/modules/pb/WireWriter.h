// WireWriter: a growable byte buffer that appends protobuf wire values. Length-delimited values are
// written by marking where the length goes, writing the content, and closing the mark; the length is
// then patched in as the shortest varint, so output is canonical without a sizing pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pb {

class WireWriter {
public:
    const std::string& data() const { return buf_; }
    std::string_view view() const { return buf_; }
    size_t size() const { return buf_.size(); }

    void varint(uint64_t v) {
        char tmp[10];
        size_t n = 0;
        while (v >= 0x80) {
            tmp[n++] = static_cast<char>((v & 0x7f) | 0x80);
            v >>= 7;
        }
        tmp[n++] = static_cast<char>(v);
        buf_.append(tmp, n);
    }
    void tag(uint32_t number, uint32_t wireType) { varint(static_cast<uint64_t>(number) << 3 | wireType); }
    void fixed32(uint32_t v);
    void fixed64(uint64_t v);
    void raw(std::string_view s) { buf_.append(s.data(), s.size()); }
    void bytes(std::string_view s) {
        varint(s.size());
        raw(s);
    }

    // Starts a length-delimited value; returns the mark to pass to closeLength().
    size_t openLength() {
        buf_.push_back('\0');
        return buf_.size();
    }
    // Writes the length of everything appended since `mark` in front of it.
    void closeLength(size_t mark);
    // Inserts a varint at `offset`, moving the bytes after it.
    void insertVarint(size_t offset, uint64_t v);

    void truncate(size_t size) {
        if (size < buf_.size()) buf_.resize(size);
    }
    void clear() { buf_.clear(); }
    // Drops the content and gives its memory back.
    void release() { std::string().swap(buf_); }

private:
    std::string buf_;
};

}  // namespace pb
