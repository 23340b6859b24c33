// A 2D texture: a size, a pixel format and, while readable, its pixels in memory as RGBA32 (four
// bytes a pixel, rows from the bottom), whatever the declared format. LoadImage decodes a PNG or
// JPEG into it, replacing size and format (RGBA32 for PNG, RGB24 for JPEG); a bad image leaves the
// texture as it was and returns false. Headless: Apply only records that the pixels were applied,
// so LoadImage marking the texture non-readable reads only the image's header (a body that is cut
// or corrupt is not noticed then).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace vessa {

enum class TextureFormat {
    Alpha8 = 1,
    RGB24 = 3,
    RGBA32 = 4,
    ARGB32 = 5,
    ASTC_RGBA_4x4 = 48,
};

class Texture2D : public Texture {
    VESSA_OBJECT(Texture2D, Texture)
public:
    Texture2D() : Texture2D(2, 2) {}
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);
    Texture2D(const Texture2D&) = default;

    TextureFormat format() const { return format_; }
    int mipmapCount() const { return mipmapCount_; }
    bool isReadable() const { return readable_; }

    bool LoadImage(std::span<const uint8_t> bytes, bool markNonReadable = false);

    // Pixel reads clamp the coordinates; an unreadable texture reads as clear.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    std::vector<Color32> GetPixels32() const;
    void SetPixel(int x, int y, const Color& c);
    // False when the count does not match the size or the texture is unreadable.
    bool SetPixels32(std::span<const Color32> pixels);
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    int applyCount() const { return applyCount_; }
    // RGBA32 bytes, empty once not readable.
    const std::vector<uint8_t>& GetRawTextureData() const { return pixels_; }

private:
    static int MipCount(int w, int h, bool mipChain);
    size_t Index(int x, int y) const;

    TextureFormat format_ = TextureFormat::RGBA32;
    bool mipChain_ = true;
    int mipmapCount_ = 1;
    bool readable_ = true;
    int applyCount_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace vessa
