#include "lua/modules/pb/WireReader.h"

#include <cstdio>
#include <cstring>

namespace pb {

namespace {
// Groups nest like messages; past this depth the input is hostile, not a schema.
constexpr int kMaxGroupDepth = 100;
}  // namespace

const char* wireTypeName(uint32_t wireType) {
    switch (wireType) {
        case kVarint:
            return "varint";
        case kFixed64:
            return "64bit";
        case kBytes:
            return "bytes";
        case kGroupStart:
            return "gstart";
        case kGroupEnd:
            return "gend";
        case kFixed32:
            return "32bit";
        default:
            return "unknown";
    }
}

bool WireReader::fail(Fault f, size_t offset, uint64_t length) {
    fault_ = f;
    faultOffset_ = offset;
    faultLength_ = length;
    return false;
}

bool WireReader::varintSlow(uint64_t& out) {
    uint64_t value = 0;
    size_t p = pos_;
    for (int i = 0; i < 10; ++i, ++p) {
        if (p >= end_) break;
        const uint8_t b = static_cast<uint8_t>(base_[p]);
        value |= static_cast<uint64_t>(b & 0x7f) << (7 * i);
        if (b < 0x80) {
            pos_ = p + 1;
            out = value;
            return true;
        }
    }
    return fail(Fault::Varint, pos_);
}

bool WireReader::bytesSlow(size_t& begin, size_t& end) {
    const size_t start = pos_;
    uint64_t len = 0;
    if (!varint(len)) return false;
    if (len > end_ - pos_) {
        pos_ = start;
        return fail(Fault::Bytes, start, len);
    }
    begin = pos_;
    end = pos_ + static_cast<size_t>(len);
    pos_ = end;
    return true;
}

bool WireReader::tagSlow(uint32_t& number, uint32_t& wireType) {
    const size_t start = pos_;
    uint64_t t = 0;
    if (!varint(t)) return false;
    if (t > 0xffffffffu || (t >> 3) == 0) {
        pos_ = start;
        return fail(Fault::Tag, start, t);
    }
    number = static_cast<uint32_t>(t >> 3);
    wireType = static_cast<uint32_t>(t & 7);
    return true;
}

bool WireReader::skip(uint32_t wireType, uint32_t number, int depth) {
    uint64_t v64 = 0;
    uint32_t v32 = 0;
    size_t b = 0, e = 0;
    switch (wireType) {
        case kVarint:
            return varint(v64);
        case kFixed64:
            return fixed64(v64);
        case kFixed32:
            return fixed32(v32);
        case kBytes:
            return bytes(b, e);
        case kGroupStart: {
            if (depth >= kMaxGroupDepth) return fail(Fault::Depth, pos_);
            const size_t start = pos_;
            for (;;) {
                uint32_t n = 0, wt = 0;
                if (atEnd()) return fail(Fault::Group, start, number);
                if (!tag(n, wt)) return false;
                if (wt == kGroupEnd) {
                    if (n != number) return fail(Fault::Group, pos_, number);
                    return true;
                }
                if (!skip(wt, n, depth + 1)) return false;
            }
        }
        case kGroupEnd:
            return fail(Fault::Group, pos_, number);
        default:
            return fail(Fault::WireType, pos_, wireType);
    }
}

void WireReader::faultText(char* buf, size_t size) const {
    const auto off = static_cast<unsigned long long>(faultOffset_ + 1);
    const auto len = static_cast<unsigned long long>(faultLength_);
    switch (fault_) {
        case Fault::Varint:
            std::snprintf(buf, size, "invalid varint value at offset %llu", off);
            break;
        case Fault::Fixed32:
            std::snprintf(buf, size, "invalid fixed32 value at offset %llu", off);
            break;
        case Fault::Fixed64:
            std::snprintf(buf, size, "invalid fixed64 value at offset %llu", off);
            break;
        case Fault::Bytes:
            std::snprintf(buf, size, "un-finished bytes (len %llu at offset %llu)", len, off);
            break;
        case Fault::Tag:
            std::snprintf(buf, size, "invalid tag %llu at offset %llu", len, off);
            break;
        case Fault::WireType:
            std::snprintf(buf, size, "invalid wiretype %llu at offset %llu", len, off);
            break;
        case Fault::Group:
            std::snprintf(buf, size, "unmatched group %llu at offset %llu", len, off);
            break;
        case Fault::Depth:
            std::snprintf(buf, size, "groups nested too deep at offset %llu", off);
            break;
        case Fault::None:
            std::snprintf(buf, size, "no error");
            break;
    }
}

}  // namespace pb
