// Reads RIFF/WAVE files: PCM 8, 16, 24 or 32 bits or IEEE float 32 bits, 1 to 16 channels, into
// interleaved float samples. Every chunk length is checked against the bytes present, so a damaged
// file is refused (none), never read past its end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vessa {

struct WavData {
    int channels = 0;
    int frequency = 0;
    std::vector<float> samples;  // interleaved
};

class WavReader {
public:
    static std::optional<WavData> Read(std::span<const uint8_t> bytes);
};

}  // namespace vessa
