// Something a RectMask2D (or Mask) clips: the UI's maskable graphics, and anything else that
// registers with RectMask2D::AddClippable (particle and mesh bridges). The clip rectangle is in the
// space of the root canvas. A component implementing this overrides gameObject() and
// rectTransform() to return its own.
#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace vessa {

class GameObject;
class RectTransform;

class IClippable {
public:
    // A clip rectangle that covers everything: given with validRect to un-clip and un-cull.
    static constexpr Rect kNoClip{-1e9f, -1e9f, 2e9f, 2e9f};

    virtual ~IClippable() = default;
    virtual GameObject* gameObject() const = 0;
    virtual RectTransform* rectTransform() const = 0;
    // Asked to find its clipper again (after the hierarchy changed).
    virtual void RecalculateClipping() = 0;
    // Hidden when the clip rectangle (canvas space) does not overlap it, or is not valid.
    virtual void Cull(const Rect& clipRect, bool validRect) = 0;
    virtual void SetClipRect(const Rect& clipRect, bool validRect) = 0;
    virtual void SetClipSoftness(const Vector2& softness) {}
};

}  // namespace vessa
