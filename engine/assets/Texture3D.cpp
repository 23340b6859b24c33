#include "engine/assets/Texture3D.h"

#include <algorithm>

#include "engine/assets/Rgba32Pixels.h"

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
    return rgba32::Load(pixels_.data() + Index(x, y, z));
}

Color Texture3D::GetPixel(int x, int y, int z) const {
    return GetPixel32(x, y, z);
}

std::vector<Color32> Texture3D::GetPixels32() const {
    if (!readable_) return {};
    return rgba32::Unpack(pixels_);
}

void Texture3D::SetPixel(int x, int y, int z, const Color& c) {
    if (!readable_ || pixels_.empty()) return;
    rgba32::Store(pixels_.data() + Index(x, y, z), Color32(c));
}

bool Texture3D::SetPixels32(std::span<const Color32> pixels) {
    if (!readable_ || pixels.size() * 4 != pixels_.size()) return false;
    rgba32::Pack(pixels, pixels_);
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
