#include "engine/assets/Texture3D.h"

#include <algorithm>

namespace vessa {

Texture3D::Texture3D(int width, int height, int depth, TextureFormat format, bool mipChain) {
    Reinitialize(width, height, depth, format, mipChain);
}

void Texture3D::Reinitialize(int width, int height, int depth, TextureFormat format, bool mipChain) {
    format_ = format;
    readable_ = true;
    width_ = std::clamp(width, 1, kMaxSide);
    height_ = std::clamp(height, 1, kMaxSide);
    size_t slice = size_t(width_) * size_t(height_);
    size_t fits = std::max<size_t>(1, kMaxVoxels / slice);
    depth_ = static_cast<int>(std::min({size_t(std::max(depth, 1)), fits, size_t(kMaxSide)}));
    mipmapCount_ = 1;
    if (mipChain)
        for (int s = std::max({width_, height_, depth_}); s > 1; s >>= 1) ++mipmapCount_;
    pixels_.clear();
    pixels_.assign(slice * size_t(depth_) * 4, 0);
}

size_t Texture3D::Index(int x, int y, int z) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    z = std::clamp(z, 0, depth_ - 1);
    return ((size_t(z) * size_t(height_) + size_t(y)) * size_t(width_) + size_t(x)) * 4;
}

Color32 Texture3D::GetPixel32(int x, int y, int z) const {
    if (!readable_ || pixels_.empty()) return {};
    const uint8_t* p = pixels_.data() + Index(x, y, z);
    return {p[0], p[1], p[2], p[3]};
}

Color Texture3D::GetPixel(int x, int y, int z) const {
    return GetPixel32(x, y, z);
}

std::vector<Color32> Texture3D::GetPixels32() const {
    std::vector<Color32> out;
    if (!readable_) return out;
    out.reserve(pixels_.size() / 4);
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4)
        out.emplace_back(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]);
    return out;
}

void Texture3D::SetPixel(int x, int y, int z, const Color& c) {
    if (!readable_ || pixels_.empty()) return;
    Color32 v(c);
    uint8_t* p = pixels_.data() + Index(x, y, z);
    p[0] = v.r;
    p[1] = v.g;
    p[2] = v.b;
    p[3] = v.a;
}

bool Texture3D::SetPixels32(std::span<const Color32> pixels) {
    if (!readable_ || pixels.size() * 4 != pixels_.size()) return false;
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels_[i * 4] = pixels[i].r;
        pixels_[i * 4 + 1] = pixels[i].g;
        pixels_[i * 4 + 2] = pixels[i].b;
        pixels_[i * 4 + 3] = pixels[i].a;
    }
    return true;
}

void Texture3D::Apply(bool, bool makeNoLongerReadable) {
    ++applyCount_;
    if (makeNoLongerReadable) {
        readable_ = false;
        pixels_.clear();
        pixels_.shrink_to_fit();
    }
}

}  // namespace vessa
