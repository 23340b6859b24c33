#include "engine/assets/WavReader.h"

#include <cstring>

namespace vessa {

namespace {
uint16_t U16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
}  // namespace

std::optional<WavData> WavReader::Read(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool haveFmt = false;
    std::span<const uint8_t> data;
    bool haveData = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint8_t* c = bytes.data() + at;
        uint32_t len = U32(c + 4);
        if (len > bytes.size() - at - 8) return std::nullopt;
        const uint8_t* body = c + 8;
        if (std::memcmp(c, "fmt ", 4) == 0) {
            if (len < 16) return std::nullopt;
            format = U16(body);
            channels = U16(body + 2);
            rate = U32(body + 4);
            bits = U16(body + 14);
            // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format GUID.
            if (format == 0xFFFE && len >= 26) format = U16(body + 24);
            haveFmt = true;
        } else if (std::memcmp(c, "data", 4) == 0) {
            data = std::span<const uint8_t>(body, len);
            haveData = true;
        }
        at += 8 + size_t(len) + (len & 1);  // chunks are padded to even sizes
    }
    if (!haveFmt || !haveData) return std::nullopt;
    if (channels < 1 || channels > 16 || rate < 1 || rate > 768000) return std::nullopt;
    bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool flt = format == 3 && bits == 32;
    if (!pcm && !flt) return std::nullopt;

    size_t bytesPerSample = bits / 8;
    size_t frames = data.size() / (bytesPerSample * channels);
    WavData out;
    out.channels = channels;
    out.frequency = int(rate);
    out.samples.resize(frames * channels);
    const uint8_t* p = data.data();
    for (size_t i = 0; i < out.samples.size(); ++i, p += bytesPerSample) {
        float v;
        if (flt) {
            uint32_t u = U32(p);
            std::memcpy(&v, &u, 4);
            if (!(v == v)) v = 0;  // NaN
        } else if (bits == 8) {
            v = (float(p[0]) - 128.0f) / 128.0f;
        } else if (bits == 16) {
            v = float(int16_t(U16(p))) / 32768.0f;
        } else if (bits == 24) {
            int32_t s = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
            v = float(s) / 8388608.0f;
        } else {
            v = float(double(int32_t(U32(p))) / 2147483648.0);
        }
        out.samples[i] = v;
    }
    return out;
}

}  // namespace vessa
