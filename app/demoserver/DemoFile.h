// The file the demo offers for download: 300 KiB of pseudo-random bytes from a fixed seed (the same
// bytes on every run and every machine, so its MD5 is a known value), and the lower-case hex MD5
// the offer carries, computed with OpenSSL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vessa::demo {

class DemoFile {
public:
    static constexpr size_t kSize = 300 * 1024;
    static constexpr uint64_t kSeed = 0x5EED'DE30'0000'0001ULL;
    static constexpr const char* kPath = "/files/demo.bin";

    static std::vector<uint8_t> Make(size_t size = kSize, uint64_t seed = kSeed);
    // Lower-case hex; empty if OpenSSL fails.
    static std::string Md5Hex(const std::vector<uint8_t>& bytes);
};

}  // namespace vessa::demo
