// Screen-point tests and conversions for UI rectangles. Screen points are pixels from the bottom
// left; a null camera means a screen-space overlay (the rectangle's world space is screen pixels).
#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace vessa {

class Camera;
class Canvas;
class RectTransform;
class Transform;

class RectTransformUtility {
public:
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                             const Camera* cam = nullptr);
    // The point on the rectangle's plane under the screen point, in the rectangle's local space;
    // false when the view ray runs parallel to the plane or away from it.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* cam, Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* cam, Vector3& worldPoint);
    static Vector2 WorldToScreenPoint(const Camera* cam, const Vector3& worldPoint);
    static Ray ScreenPointToRay(const Camera* cam, const Vector2& screenPoint);
    static Vector2 PixelAdjustPoint(const Vector2& point, const Transform* elementTransform, const Canvas* canvas);
    static Rect PixelAdjustRect(const RectTransform* rect, const Canvas* canvas);
    // Bounding rectangle of `rect`'s corners in the local space of `space`.
    static Rect RectInSpaceOf(const RectTransform* rect, const Transform* space);
    static void FlipLayoutOnAxis(RectTransform* rect, int axis, bool keepPositioning, bool recursive);
};

}  // namespace vessa
