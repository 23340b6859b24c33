// VessaEngine.UI.PolyImage: an image drawn on its sprite's own polygon mesh (the tight outline the
// packer made) instead of a full rectangle, so transparent parts of large pictures cost no fill.
// Simple: the polygon stretched over the drawing rectangle (the pixel-adjusted rectangle less the
// sprite's margins, optionally keeping the aspect). Sliced: the polygon's triangles are cut along
// the four nine-slice lines (LineCut), and every vertex is placed by the slice it falls in, so the
// borders keep their size; without fill-centre the middle cell is dropped. Tiled, filled and
// sprite-less images draw as the plain image. spriteRotation CCW90 turns the picture a quarter turn
// counter-clockwise inside the same rectangle: screen left shows the sprite's top, screen bottom its
// left; margins, borders, their shrinking and the aspect ratio follow that turn. The scratch arrays
// are shared by every instance (main thread only).
#pragma once

#include <functional>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/ui/Image.h"

namespace vessa::UI {

class PolyImage : public Image {
    VESSA_OBJECT(PolyImage, Image)
public:
    enum class SpriteRotation : int { NONE = 0, CCW90 = 1 };

    PolyImage() = default;
    PolyImage(const PolyImage&) = default;

    SpriteRotation spriteRotation() const { return m_SpriteRotation; }
    void set_spriteRotation(SpriteRotation r);

    static Vector2 s_VertScratch[4];
    static Vector2 s_UVScratch[4];
    static const Vector2 dir1;
    static const Vector2 dir2;
    static constexpr float Epsilon = 0.000001f;

    static float Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }
    // Cuts every triangle by the line through `start` along `offset`; crossing points are appended
    // to `uvs`. A triangle is kept when there is no predicate or it accepts the triangle's centroid.
    static std::vector<int> LineCut(std::vector<Vector2>& uvs, const std::vector<int>& triangles,
                                    const Vector2& start, const Vector2& offset,
                                    const std::function<bool(const Vector2&)>& predict = {});
    // The slice index (0..2) of a texture coordinate, by s_UVScratch; empty slices are skipped.
    static int XSlot(float x);
    static int YSlot(float y);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    // Margins and border in screen order (left, bottom, right, top), after the rotation.
    Vector4 ScreenMargins() const;
    Vector4 ScreenBorder() const;
    Vector4 DrawingBounds(bool keepAspect) const;
    void GenerateSimplePolygon(VertexHelper& vh, bool keepAspect) const;
    void GenerateSlicedPolygon(VertexHelper& vh) const;

    SpriteRotation m_SpriteRotation = SpriteRotation::NONE;
};

}  // namespace vessa::UI
