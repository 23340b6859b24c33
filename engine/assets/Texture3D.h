// A 3D (volume) texture, such as a colour-grading table: a width, height and depth, a pixel format
// and, while readable, its voxels in memory as RGBA32 (four bytes a voxel; x fastest, then y from the
// bottom, then z), whatever the declared format. Headless: Apply only records that the pixels were
// applied. Sides are kept within 1..kMaxSide and the voxel count within kMaxVoxels (the depth is cut
// to fit), so a size from a script or a file can never ask for unbounded memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/assets/Texture2D.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace vessa {

class Texture3D : public Texture {
    VESSA_OBJECT(Texture3D, Texture)
public:
    static constexpr int kMaxSide = 2048;
    static constexpr size_t kMaxVoxels = size_t(1) << 24;  // 64 MB as RGBA32

    Texture3D() : Texture3D(1, 1, 1) {}
    Texture3D(int width, int height, int depth, TextureFormat format = TextureFormat::RGBA32,
              bool mipChain = false);
    Texture3D(const Texture3D&) = default;

    // New size, format and mip chain, the voxels cleared (and readable again); sizes kept as above.
    void Reinitialize(int width, int height, int depth, TextureFormat format, bool mipChain);

    int depth() const { return depth_; }
    TextureFormat format() const { return format_; }
    int mipmapCount() const { return mipmapCount_; }
    bool isReadable() const { return readable_; }

    // Voxel reads clamp the coordinates; an unreadable texture reads as clear.
    Color GetPixel(int x, int y, int z) const;
    Color32 GetPixel32(int x, int y, int z) const;
    std::vector<Color32> GetPixels32() const;
    void SetPixel(int x, int y, int z, const Color& c);
    // False when the count does not match the size or the texture is unreadable.
    bool SetPixels32(std::span<const Color32> pixels);
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    int applyCount() const { return applyCount_; }

private:
    size_t Index(int x, int y, int z) const;

    int depth_ = 1;
    TextureFormat format_ = TextureFormat::RGBA32;
    int mipmapCount_ = 1;
    bool readable_ = true;
    int applyCount_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace vessa
