#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Plane.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace vessa {

Ray RectTransformUtility::ScreenPointToRay(const Camera* cam, const Vector2& sp) {
    if (cam) return cam->ScreenPointToRay(Vector3(sp.x, sp.y, 0));
    // Overlay space: world units are screen pixels and the UI lies on z = 0.
    return Ray(Vector3(sp.x, sp.y, -100.0f), Vector3::forward());
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, const Vector3& p) {
    if (!cam) return Vector2(p.x, p.y);
    Vector3 s = cam->WorldToScreenPoint(p);
    return Vector2(s.x, s.y);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& sp,
                                                              const Camera* cam, Vector3& worldPoint) {
    worldPoint = Vector3::zero();
    if (!rect) return false;
    Ray ray = ScreenPointToRay(cam, sp);
    Plane plane(rect->rotation() * Vector3::back(), rect->position());
    float enter = 0;
    if (!plane.Raycast(ray, &enter)) return false;
    worldPoint = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& sp,
                                                              const Camera* cam, Vector2& localPoint) {
    localPoint = Vector2::zero();
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, sp, cam, world)) return false;
    Vector3 local = rect->InverseTransformPoint(world);
    localPoint = Vector2(local.x, local.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& sp,
                                                        const Camera* cam) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, sp, cam, local)) return false;
    return rect->rect().Contains(local);
}

Vector2 RectTransformUtility::PixelAdjustPoint(const Vector2& point, const Transform* t, const Canvas* canvas) {
    if (!t || !canvas || canvas->renderMode() == RenderMode::WorldSpace || canvas->scaleFactor() == 0 ||
        !canvas->pixelPerfect())
        return point;
    const Camera* cam = canvas->renderMode() == RenderMode::ScreenSpaceCamera ? canvas->worldCamera() : nullptr;
    Vector2 screen = WorldToScreenPoint(cam, t->TransformPoint(Vector3(point.x, point.y, 0)));
    screen = Vector2(std::round(screen.x), std::round(screen.y));
    Ray ray = ScreenPointToRay(cam, screen);
    Plane plane(t->rotation() * Vector3::back(), t->position());
    float enter = 0;
    if (!plane.Raycast(ray, &enter)) return point;
    Vector3 local = t->InverseTransformPoint(ray.GetPoint(enter));
    return Vector2(local.x, local.y);
}

Rect RectTransformUtility::PixelAdjustRect(const RectTransform* rect, const Canvas* canvas) {
    if (!rect) return Rect();
    Rect r = rect->rect();
    if (!canvas || !canvas->pixelPerfect() || canvas->renderMode() == RenderMode::WorldSpace) return r;
    Vector2 a = PixelAdjustPoint(r.min(), rect, canvas), b = PixelAdjustPoint(r.max(), rect, canvas);
    return Rect::MinMaxRect(a.x, a.y, b.x, b.y);
}

Rect RectTransformUtility::RectInSpaceOf(const RectTransform* rect, const Transform* space) {
    if (!rect) return Rect();
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    Vector2 lo(Mathf::Infinity, Mathf::Infinity), hi(Mathf::NegativeInfinity, Mathf::NegativeInfinity);
    for (const Vector3& c : corners) {
        Vector3 p = space ? space->InverseTransformPoint(c) : c;
        lo = Vector2::Min(lo, Vector2(p.x, p.y));
        hi = Vector2::Max(hi, Vector2(p.x, p.y));
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

void RectTransformUtility::FlipLayoutOnAxis(RectTransform* rect, int axis, bool keepPositioning, bool recursive) {
    if (!rect || axis < 0 || axis > 1) return;
    if (recursive) {
        for (Transform* c : rect->children())
            if (c->GetType().IsA(RectTransform::StaticType()))
                FlipLayoutOnAxis(static_cast<RectTransform*>(c), axis, false, true);
    }
    Vector2 pivot = rect->pivot();
    pivot[axis] = 1.0f - pivot[axis];
    rect->set_pivot(pivot);
    if (keepPositioning) return;
    Vector2 pos = rect->anchoredPosition();
    pos[axis] = -pos[axis];
    rect->set_anchoredPosition(pos);
    Vector2 mn = rect->anchorMin(), mx = rect->anchorMax();
    float t = mn[axis];
    mn[axis] = 1 - mx[axis];
    mx[axis] = 1 - t;
    rect->set_anchorMin(mn);
    rect->set_anchorMax(mx);
}

}  // namespace vessa
