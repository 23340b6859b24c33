#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIRegistry.h"

namespace vessa {

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::eventCamera() const {
    Canvas* c = canvas();
    if (!c) return nullptr;
    if (c->renderMode() == RenderMode::ScreenSpaceOverlay ||
        (c->renderMode() == RenderMode::ScreenSpaceCamera && !c->worldCamera()))
        return nullptr;
    return c->worldCamera() ? c->worldCamera() : Camera::main();
}

int GraphicRaycaster::sortOrderPriority() const {
    Canvas* c = canvas();
    if (c && c->renderMode() == RenderMode::ScreenSpaceOverlay) return c->sortingOrder();
    return BaseRaycaster::sortOrderPriority();
}

int GraphicRaycaster::renderOrderPriority() const {
    Canvas* c = canvas();
    if (c && c->renderMode() == RenderMode::ScreenSpaceOverlay) return c->rootCanvas()->renderOrder();
    return BaseRaycaster::renderOrderPriority();
}

void GraphicRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& out) {
    Canvas* cv = canvas();
    if (!cv || !cv->isActiveAndEnabled()) return;
    Camera* cam = eventCamera();
    Vector2 sp = eventData.position();
    // Points outside the view never hit.
    Vector2 view;
    if (!cam) {
        float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        view = Vector2(w > 0 ? sp.x / w : -1, h > 0 ? sp.y / h : -1);
    } else {
        Vector3 v = cam->ScreenToViewportPoint(Vector3(sp.x, sp.y, 0));
        view = Vector2(v.x, v.y);
    }
    if (view.x < 0 || view.x > 1 || view.y < 0 || view.y > 1) return;

    std::vector<Graphic*> hits;
    for (Graphic* g : detail::Registry().graphics) {
        if (!g->isActiveAndEnabled() || !g->raycastTarget() || g->depth() == -1 || g->canvas() != cv) continue;
        CanvasRenderer* cr = g->canvasRenderer();
        if (!cr || cr->cull()) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(rt, sp, cam)) continue;
        if (cam && cam->WorldToScreenPoint(rt->position()).z > cam->farClipPlane()) continue;
        if (g->Raycast(sp, cam)) hits.push_back(g);
    }
    std::stable_sort(hits.begin(), hits.end(), [](Graphic* a, Graphic* b) { return a->depth() > b->depth(); });

    Ray ray = cam ? cam->ScreenPointToRay(Vector3(sp.x, sp.y, 0)) : Ray();
    for (Graphic* g : hits) {
        Transform* t = g->transform();
        Vector3 forward = t->forward();
        if (ignoreReversedGraphics_) {
            bool facing;
            if (!cam) {
                facing = Vector3::Dot(Vector3::forward(), t->rotation() * Vector3::forward()) > 0;
            } else {
                Transform* ct = cam->transform();
                Vector3 camForward = ct->rotation() * Vector3::forward() * cam->nearClipPlane();
                facing = Vector3::Dot(t->position() - ct->position() - camForward, forward) >= 0;
            }
            if (!facing) continue;
        }
        float distance = 0;
        if (cam && cv->renderMode() != RenderMode::ScreenSpaceOverlay) {
            float denom = Vector3::Dot(forward, ray.direction);
            if (denom == 0) continue;
            distance = Vector3::Dot(forward, t->position() - ray.origin) / denom;
            if (distance < 0) continue;
        }
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.module = this;
        r.distance = distance;
        r.screenPosition = sp;
        r.index = static_cast<float>(out.size());
        r.depth = g->depth();
        r.sortingLayer = cv->sortingLayerID();
        r.sortingOrder = cv->sortingOrder();
        r.worldPosition = ray.origin + ray.direction * distance;
        r.worldNormal = -forward;
        out.push_back(r);
    }
}

}  // namespace vessa
