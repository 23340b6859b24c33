// A sprite: a rectangle of a texture (in pixels, from its bottom-left corner) with a pivot, a
// nine-slice border (left, bottom, right, top in pixels) and a pixels-per-unit scale, as the UI and
// sprite renderers draw it. The pivot is given normalised (0..1 across the rect) and also read in
// pixels, as the engine reports it.
#pragma once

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

private:
    Ref<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    Vector4 border_;
    float pixelsPerUnit_ = 100.0f;
};

}  // namespace vessa
