// Decodes PNG and JPEG images (through stb_image) into RGBA32 pixels, rows bottom to top as the
// engine's textures store them. Other formats are refused, and so are images above 16384 pixels a
// side or 64 megapixels, so a forged header cannot make the decoder allocate without bound.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vessa {

struct DecodedImage {
    int width = 0;
    int height = 0;
    int sourceChannels = 0;  // 1 grey, 2 grey+alpha, 3 RGB, 4 RGBA
    std::vector<uint8_t> rgba;
};

class ImageDecoder {
public:
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = int64_t(1) << 26;

    // Size (and channel count, as DecodedImage::sourceChannels) of a PNG or JPEG from its header,
    // without decoding it; false for anything else.
    static bool Probe(std::span<const uint8_t> bytes, int* width = nullptr, int* height = nullptr,
                      int* channels = nullptr);
    static std::optional<DecodedImage> Decode(std::span<const uint8_t> bytes);
};

}  // namespace vessa
