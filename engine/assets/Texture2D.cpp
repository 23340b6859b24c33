#include "engine/assets/Texture2D.h"

#include <algorithm>

#include "engine/assets/ImageDecoder.h"
#include "engine/assets/Rgba32Pixels.h"

namespace vessa {

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : format_(format), mipChain_(mipChain) {
    width_ = std::clamp(width, 1, ImageDecoder::kMaxSide);
    height_ = std::clamp(height, 1, ImageDecoder::kMaxSide);
    mipmapCount_ = MipCount(width_, height_, mipChain_);
    pixels_.assign(size_t(width_) * size_t(height_) * 4, 0);
}

int Texture2D::MipCount(int w, int h, bool mipChain) {
    if (!mipChain) return 1;
    int n = 1;
    for (int s = std::max(w, h); s > 1; s >>= 1) ++n;
    return n;
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes, bool markNonReadable) {
    auto take = [this](int width, int height, int channels) {
        width_ = width;
        height_ = height;
        format_ = channels == 3 || channels == 1 ? TextureFormat::RGB24 : TextureFormat::RGBA32;
        mipmapCount_ = MipCount(width_, height_, mipChain_);
    };
    if (markNonReadable) {
        // The pixels would be dropped at once (headless, nothing uploads them): the header gives
        // everything that stays, so the image is not decoded.
        int w = 0, h = 0, channels = 0;
        if (!ImageDecoder::Probe(bytes, &w, &h, &channels)) return false;
        take(w, h, channels);
        readable_ = true;
        Apply(true, true);
        return true;
    }
    auto img = ImageDecoder::Decode(bytes);
    if (!img) return false;
    take(img->width, img->height, img->sourceChannels);
    pixels_ = std::move(img->rgba);
    readable_ = true;
    Apply(true, false);
    return true;
}

size_t Texture2D::Index(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return (size_t(y) * size_t(width_) + size_t(x)) * 4;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    if (!readable_ || pixels_.empty()) return {};
    return rgba32::Load(pixels_.data() + Index(x, y));
}

Color Texture2D::GetPixel(int x, int y) const {
    return GetPixel32(x, y);
}

std::vector<Color32> Texture2D::GetPixels32() const {
    if (!readable_) return {};
    return rgba32::Unpack(pixels_);
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (!readable_ || pixels_.empty()) return;
    rgba32::Store(pixels_.data() + Index(x, y), Color32(c));
}

bool Texture2D::SetPixels32(std::span<const Color32> pixels) {
    if (!readable_ || pixels.size() != size_t(width_) * size_t(height_)) return false;
    rgba32::Pack(pixels, pixels_);
    return true;
}

void Texture2D::Apply(bool, bool makeNoLongerReadable) {
    ++applyCount_;
    if (makeNoLongerReadable) {
        readable_ = false;
        pixels_.clear();
        pixels_.shrink_to_fit();
    }
}

}  // namespace vessa
