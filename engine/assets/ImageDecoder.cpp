#include "engine/assets/ImageDecoder.h"

#include <climits>
#include <cstring>

// The decoder is compiled into this one file with internal linkage, so no other library that
// carries its own copy can clash with it at link time.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 16384
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace vessa {

namespace {
bool Fits(std::span<const uint8_t> bytes) {
    return !bytes.empty() && bytes.size() <= size_t(INT_MAX);
}
}  // namespace

bool ImageDecoder::Probe(std::span<const uint8_t> bytes, int* width, int* height) {
    if (!Fits(bytes)) return false;
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &comp)) return false;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || int64_t(w) * h > kMaxPixels) return false;
    if (width) *width = w;
    if (height) *height = h;
    return true;
}

std::optional<DecodedImage> ImageDecoder::Decode(std::span<const uint8_t> bytes) {
    int w = 0, h = 0;
    if (!Probe(bytes, &w, &h)) return std::nullopt;
    int comp = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &comp, 4);
    if (!pixels) return std::nullopt;
    DecodedImage img;
    img.width = w;
    img.height = h;
    img.sourceChannels = comp;
    img.rgba.resize(size_t(w) * size_t(h) * 4);
    const size_t row = size_t(w) * 4;
    // stb gives rows top to bottom; textures count rows from the bottom.
    for (int y = 0; y < h; ++y)
        std::memcpy(img.rgba.data() + size_t(h - 1 - y) * row, pixels + size_t(y) * row, row);
    stbi_image_free(pixels);
    return img;
}

}  // namespace vessa
