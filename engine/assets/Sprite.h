// A sprite: a rectangle of a texture (in pixels, from its bottom-left corner) with a pivot, a
// nine-slice border (left, bottom, right, top in pixels) and a pixels-per-unit scale, as the UI and
// sprite renderers draw it. The pivot is given normalised (0..1 across the rect) and also read in
// pixels, as the engine reports it.
//
// A sprite also carries its polygon mesh, as a packer with tight outlines makes it: texture
// coordinates per vertex and a triangle list of 16-bit vertex indices, with its margins (the
// transparent edges the packer cut off: left, bottom, right, top, in pixels, inside rect). Without a
// polygon of its own the mesh is one quad over the outer texture rectangle. The outer rectangle is
// rect less the margins, the inner one rect less the border (kept inside the outer one), both in
// texture coordinates (uMin, vMin, uMax, vMax); without a texture, rect itself spans 0..1.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace vessa {

class Sprite : public Object {
    VESSA_OBJECT(Sprite, Object)
public:
    Sprite() = default;
    Sprite(const Sprite&) = default;

    // A rect outside the texture is clipped to it; pixelsPerUnit below a tiny value is clamped.
    static Sprite* Create(Texture2D* texture, const Rect& rect, const Vector2& pivot = {0.5f, 0.5f},
                          float pixelsPerUnit = 100.0f, const Vector4& border = {});
    void Set(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit,
             const Vector4& border);

    Texture2D* texture() const { return texture_.Get(); }
    const Rect& rect() const { return rect_; }
    const Vector2& normalizedPivot() const { return pivot_; }
    Vector2 pivot() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    const Vector4& border() const { return border_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }

    // Replaces the polygon. False, and nothing changes, when the triangle list is not whole
    // triangles of existing vertices. An empty uv list returns to the quad.
    bool SetPolygon(std::vector<Vector2> uv, std::vector<uint16_t> triangles);
    // Margins below 0 count as 0.
    void set_margins(const Vector4& margins);
    const Vector4& margins() const { return margins_; }
    // The polygon (the quad when none was set).
    const std::vector<Vector2>& uv() const;
    const std::vector<uint16_t>& triangles() const;
    Vector4 outerUV() const;
    Vector4 innerUV() const;

private:
    void RebuildQuad() const;

    Ref<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    Vector4 border_;
    float pixelsPerUnit_ = 100.0f;
    Vector4 margins_;
    std::vector<Vector2> uv_;
    std::vector<uint16_t> triangles_;
    mutable std::vector<Vector2> quadUV_;  // the quad over outerUV, made when first read
    mutable std::vector<uint16_t> quadTriangles_;
};

}  // namespace vessa
