#include "engine/assets/ImageDecoder.h"

#include <climits>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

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

// stb hands a null destination to memcpy for an empty IDAT chunk that comes before any image data
// (undefined behaviour, though nothing is copied). Such chunks carry nothing, so a PNG that has them
// is decoded from a copy without them; every other image is passed on as it is.
std::optional<std::vector<uint8_t>> WithoutLeadingEmptyIdat(std::span<const uint8_t> bytes) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return std::nullopt;
    std::vector<std::pair<size_t, size_t>> drop;  // [begin, end) of each empty IDAT chunk
    size_t at = 8;
    while (at + 8 <= bytes.size()) {
        const uint8_t* p = bytes.data() + at;
        const uint32_t len = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        const bool idat = std::memcmp(p + 4, "IDAT", 4) == 0;
        if (idat && len > 0) break;  // data has arrived: stb has a buffer from here on
        const uint64_t next = uint64_t(at) + 12 + len;
        if (idat) drop.emplace_back(at, size_t(std::min<uint64_t>(next, bytes.size())));
        if (next > bytes.size()) break;
        at = size_t(next);
    }
    if (drop.empty()) return std::nullopt;
    std::vector<uint8_t> copy;
    copy.reserve(bytes.size());
    size_t from = 0;
    for (auto [begin, end] : drop) {
        copy.insert(copy.end(), bytes.begin() + from, bytes.begin() + begin);
        from = end;
    }
    copy.insert(copy.end(), bytes.begin() + from, bytes.end());
    return copy;
}
}  // namespace

bool ImageDecoder::Probe(std::span<const uint8_t> bytes, int* width, int* height, int* channels) {
    if (!Fits(bytes)) return false;
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &comp)) return false;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || int64_t(w) * h > kMaxPixels) return false;
    if (width) *width = w;
    if (height) *height = h;
    if (channels) *channels = comp;
    return true;
}

std::optional<DecodedImage> ImageDecoder::Decode(std::span<const uint8_t> bytes) {
    int w = 0, h = 0;
    if (!Probe(bytes, &w, &h)) return std::nullopt;
    int comp = 0;
    std::optional<std::vector<uint8_t>> cleaned = WithoutLeadingEmptyIdat(bytes);
    if (cleaned) bytes = *cleaned;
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
