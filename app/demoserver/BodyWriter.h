// Builds a frame body field by field, big-endian, as the demo's exchange lays it out: byte, short,
// int, long, and strings as a 2-byte length followed by their UTF-8 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vessa::demo {

class BodyWriter {
public:
    BodyWriter& Byte(uint8_t v) { return Put(v, 1); }
    BodyWriter& Short(int16_t v) { return Put(static_cast<uint16_t>(v), 2); }
    BodyWriter& Int(int32_t v) { return Put(static_cast<uint32_t>(v), 4); }
    BodyWriter& Long(int64_t v) { return Put(static_cast<uint64_t>(v), 8); }
    // Longer strings are cut at 65535 bytes; the demo's own texts are far shorter.
    BodyWriter& String(const std::string& s);

    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    BodyWriter& Put(uint64_t v, int width);
    std::vector<uint8_t> bytes_;
};

}  // namespace vessa::demo
