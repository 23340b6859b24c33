// The byte layout both readable textures keep their pixels in: four bytes a pixel, r g b a, with no
// row padding. Reading, writing and the whole-buffer copies in and out of Color32.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color32.h"

namespace vessa::rgba32 {

inline Color32 Load(const uint8_t* p) {
    return {p[0], p[1], p[2], p[3]};
}

inline void Store(uint8_t* p, Color32 v) {
    p[0] = v.r;
    p[1] = v.g;
    p[2] = v.b;
    p[3] = v.a;
}

// Every whole pixel of `bytes`; a trailing partial pixel is not one.
inline std::vector<Color32> Unpack(const std::vector<uint8_t>& bytes) {
    std::vector<Color32> out;
    out.reserve(bytes.size() / 4);
    for (size_t i = 0; i + 3 < bytes.size(); i += 4) out.push_back(Load(bytes.data() + i));
    return out;
}

// Writes `pixels` from the start of `bytes`, which holds at least pixels.size() * 4 bytes.
inline void Pack(std::span<const Color32> pixels, std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < pixels.size(); ++i) Store(bytes.data() + i * 4, pixels[i]);
}

}  // namespace vessa::rgba32
