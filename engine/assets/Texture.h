// Base of the texture kinds: a pixel size and the sampling settings every texture has. Headless:
// nothing is uploaded anywhere; the settings are kept for the code that reads them. The generation
// counts how often a pooled render target was handed out (0 for every other texture); bindings
// remember it, so a draw can tell that what it reads was reused meanwhile.
#pragma once

#include <cstdint>

#include "engine/assets/HideFlags.h"
#include "engine/core/Object.h"

namespace vessa {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

class Texture : public Object {
    VESSA_OBJECT(Texture, Object)
public:
    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode() const { return filterMode_; }
    void set_filterMode(FilterMode m) { filterMode_ = m; }
    TextureWrapMode wrapMode() const { return wrapMode_; }
    void set_wrapMode(TextureWrapMode m) { wrapMode_ = m; }
    float mipMapBias() const { return mipMapBias_; }
    void set_mipMapBias(float b) { mipMapBias_ = b; }
    uint32_t generation() const { return generation_; }
    int hideFlags() const { return hideFlags_; }
    void set_hideFlags(int flags) { hideFlags_ = flags; }

protected:
    Texture() = default;
    Texture(const Texture&) = default;
    int width_ = 0;
    int height_ = 0;
    uint32_t generation_ = 0;

private:
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    float mipMapBias_ = 0;
    int hideFlags_ = HideFlags_None;
};

}  // namespace vessa
