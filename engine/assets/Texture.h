// Base of the texture kinds: a pixel size and the sampling settings every texture has. Headless:
// nothing is uploaded anywhere; the settings are kept for the code that reads them.
#pragma once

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

protected:
    Texture() = default;
    Texture(const Texture&) = default;
    int width_ = 0;
    int height_ = 0;

private:
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    float mipMapBias_ = 0;
};

}  // namespace vessa
