#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/IClippable.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIRegistry.h"

namespace vessa {

namespace {
Canvas* RootCanvasOf(const Component* c) {
    for (Transform* t = c->transform(); t; t = t->parent())
        if (auto* cv = t->GetComponent<Canvas>(); cv && cv->isActiveAndEnabled()) return cv->rootCanvas();
    return nullptr;
}

bool Intersect(const Rect& a, const Rect& b, Rect& out) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    if (x1 < x0 || y1 < y0) {
        out = Rect();
        return false;
    }
    out = Rect::MinMaxRect(x0, y0, x1, y1);
    return true;
}
}  // namespace

RectTransform* RectMask2D::rectTransform() const {
    Transform* t = transform();
    return t && t->GetType().IsA(RectTransform::StaticType()) ? static_cast<RectTransform*>(t) : nullptr;
}

Rect RectMask2D::canvasRect() const {
    Canvas* root = RootCanvasOf(this);
    Rect r = RectTransformUtility::RectInSpaceOf(rectTransform(), root ? root->transform() : nullptr);
    return Rect::MinMaxRect(r.xMin() + padding_.x, r.yMin() + padding_.y, r.xMax() - padding_.z, r.yMax() - padding_.w);
}

bool RectMask2D::GetClipRect(Rect& clip) const {
    clip = canvasRect();
    for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent()) {
        auto* m = t->GetComponent<RectMask2D>();
        if (m && m->isActiveAndEnabled() && !Intersect(clip, m->canvasRect(), clip)) return false;
    }
    return true;
}

void RectMask2D::AddClippable(IClippable* c) {
    if (c) detail::ListAdd(clippables_, c);
}

void RectMask2D::RemoveClippable(IClippable* c) {
    if (!c) return;
    detail::ListRemove(clippables_, c);
    c->SetClipRect(Rect(), false);
    c->Cull(IClippable::kNoClip, true);
}

void RectMask2D::PerformClipping() {
    Rect clip;
    bool valid = GetClipRect(clip);
    auto list = clippables_;
    for (IClippable* c : list) {
        c->SetClipRect(clip, valid);
        c->SetClipSoftness(softness_);
        c->Cull(clip, valid);
    }
}

bool RectMask2D::IsRaycastLocationValid(const Vector2& sp, Camera* eventCamera) {
    if (!isActiveAndEnabled()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), sp, eventCamera);
}

void RectMask2D::OnEnable() {
    CanvasUpdateRegistry::EnsureInstalled();
    detail::ListAdd(detail::Registry().rectMasks, this);
}

void RectMask2D::OnDisable() {
    detail::ListRemove(detail::Registry().rectMasks, this);
    auto list = clippables_;
    for (IClippable* c : list) {
        c->SetClipRect(Rect(), false);
        c->Cull(IClippable::kNoClip, true);
    }
}

}  // namespace vessa
