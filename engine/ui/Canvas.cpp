#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRegistry.h"

namespace vessa {

Canvas* Canvas::ParentCanvas() const {
    Transform* t = transform();
    for (Transform* p = t ? t->parent() : nullptr; p; p = p->parent()) {
        if (auto* c = p->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

bool Canvas::isRootCanvas() const { return ParentCanvas() == nullptr; }

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = c->ParentCanvas()) c = p;
    return const_cast<Canvas*>(c);
}

int Canvas::sortingOrder() const {
    if (!overrideSorting_)
        if (Canvas* p = ParentCanvas()) return p->sortingOrder();
    return sortingOrder_;
}

int Canvas::sortingLayerID() const {
    if (!overrideSorting_)
        if (Canvas* p = ParentCanvas()) return p->sortingLayerID();
    return sortingLayerID_;
}

std::string Canvas::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID()); }
void Canvas::set_sortingLayerName(const std::string& name) { sortingLayerID_ = SortingLayer::NameToID(name); }

bool Canvas::pixelPerfect() const {
    if (!overridePixelPerfect_)
        if (Canvas* p = ParentCanvas()) return p->pixelPerfect();
    return pixelPerfect_;
}

void Canvas::set_renderMode(RenderMode m) {
    renderMode_ = m;
    UpdateRootRect();
}

void Canvas::set_worldCamera(Camera* c) {
    worldCamera_ = c;
    UpdateRootRect();
}

void Canvas::set_planeDistance(float d) {
    planeDistance_ = d;
    UpdateRootRect();
}

void Canvas::set_scaleFactor(float s) {
    if (!(s > 0)) return;
    scaleFactor_ = s;
    UpdateRootRect();
}

RectTransform* Canvas::rectTransform() const {
    Transform* t = transform();
    return t && t->GetType().IsA(RectTransform::StaticType()) ? static_cast<RectTransform*>(t) : nullptr;
}

int Canvas::renderOrder() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : allCanvases())
        if (c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
        int la = SortingLayer::GetLayerValueFromID(a->sortingLayerID());
        int lb = SortingLayer::GetLayerValueFromID(b->sortingLayerID());
        return la != lb ? la < lb : a->sortingOrder() < b->sortingOrder();
    });
    const Canvas* root = rootCanvas();
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i] == root) return static_cast<int>(i);
    return 0;
}

Rect Canvas::pixelRect() const {
    Camera* cam = worldCamera_.Get();
    if (renderMode_ == RenderMode::ScreenSpaceCamera && cam) return cam->pixelRect();
    return Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

void Canvas::UpdateRootRect() {
    if (!isActiveAndEnabled() || renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect px = pixelRect();
    float s = scaleFactor_;
    Camera* cam = worldCamera_.Get();
    rt->set_anchorMin(Vector2::zero());
    rt->set_anchorMax(Vector2::zero());
    rt->set_pivot(Vector2(0.5f, 0.5f));
    rt->set_sizeDelta(Vector2(px.width / s, px.height / s));
    if (renderMode_ == RenderMode::ScreenSpaceCamera && cam && px.height > 0) {
        // Fill the camera's view at planeDistance: world height there over pixel height.
        float worldHeight = cam->orthographic()
                                ? 2.0f * cam->orthographicSize()
                                : 2.0f * planeDistance_ * std::tan(cam->fieldOfView() * 0.5f * Mathf::Deg2Rad);
        float unit = worldHeight / px.height * s;
        Transform* ct = cam->transform();
        rt->set_localScale(Vector3(unit, unit, unit));
        rt->SetPositionAndRotation(ct->position() + ct->forward() * planeDistance_, ct->rotation());
    } else {
        rt->set_localScale(Vector3(s, s, s));
        rt->SetPositionAndRotation(Vector3(px.x + px.width * 0.5f, px.y + px.height * 0.5f, 0), Quaternion::identity());
    }
}

void Canvas::NotifyHierarchy() {
    GameObject* go = gameObject();
    if (!go) return;
    std::vector<Component*> all;
    go->GetComponentsInChildren(UIBehaviour::StaticType(), false, all);
    for (Component* c : all) {
        try {
            static_cast<UIBehaviour*>(c)->OnCanvasHierarchyChanged();
        } catch (...) {
            Debug::LogCurrentException(c->GetType().name + ".OnCanvasHierarchyChanged");
        }
    }
}

void Canvas::OnEnable() {
    CanvasUpdateRegistry::EnsureInstalled();
    detail::ListAdd(detail::Registry().canvases, this);
    UpdateRootRect();
    NotifyHierarchy();
}

void Canvas::OnDisable() {
    detail::ListRemove(detail::Registry().canvases, this);
    NotifyHierarchy();
}

void Canvas::OnTransformParentChanged() { NotifyHierarchy(); }

void Canvas::ForceUpdateCanvases() { CanvasUpdateRegistry::PerformUpdate(); }

const std::vector<Canvas*>& Canvas::allCanvases() { return detail::Registry().canvases; }

}  // namespace vessa
