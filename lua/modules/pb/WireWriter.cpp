#include "lua/modules/pb/WireWriter.h"

namespace pb {

void WireWriter::fixed32(uint32_t v) {
    char tmp[4];
    for (int i = 0; i < 4; ++i) tmp[i] = static_cast<char>(v >> (8 * i));
    buf_.append(tmp, 4);
}

void WireWriter::fixed64(uint64_t v) {
    char tmp[8];
    for (int i = 0; i < 8; ++i) tmp[i] = static_cast<char>(v >> (8 * i));
    buf_.append(tmp, 8);
}

void WireWriter::closeLength(size_t mark) {
    const uint64_t len = buf_.size() - mark;
    if (len < 0x80) {
        buf_[mark - 1] = static_cast<char>(len);
        return;
    }
    // The one reserved byte takes the first varint byte; the rest are inserted after it.
    char tmp[10];
    size_t n = 0;
    uint64_t v = len;
    while (v >= 0x80) {
        tmp[n++] = static_cast<char>((v & 0x7f) | 0x80);
        v >>= 7;
    }
    tmp[n++] = static_cast<char>(v);
    buf_[mark - 1] = tmp[0];
    buf_.insert(mark, tmp + 1, n - 1);
}

void WireWriter::insertVarint(size_t offset, uint64_t v) {
    char tmp[10];
    size_t n = 0;
    while (v >= 0x80) {
        tmp[n++] = static_cast<char>((v & 0x7f) | 0x80);
        v >>= 7;
    }
    tmp[n++] = static_cast<char>(v);
    buf_.insert(offset, tmp, n);
}

}  // namespace pb
