#include "script_api/components/CanvasHelper.h"

#include "engine/core/GameObject.h"
#include "launcher/scene/GameObjectExtend.h"

void CanvasHelper::Awake() {
    canvas = gameObject()->GetComponent<vessa::Canvas>();
    raycaster = gameObject()->GetComponent<vessa::GraphicRaycaster>();
    if (vessa::Canvas* c = canvas.Get()) m_sortingLayerID = c->sortingLayerID();
}

void CanvasHelper::OnEnable() {
    TriggerSortingOrder();
}
void CanvasHelper::OnTransformParentChanged() {
    TriggerSortingOrder();
}

void CanvasHelper::set_overrideSorting(bool on) {
    m_overrideSorting = on;
    TriggerSortingOrder();
}

void CanvasHelper::set_sortingOrder(int order) {
    m_sortingOrder = order;
    TriggerSortingOrder();
}

void CanvasHelper::set_sortingLayerID(int id) {
    m_sortingLayerID = id;
    TriggerSortingOrder();
}

void CanvasHelper::TriggerSortingOrder() {
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    bLaterUpdateHandle = true;
    ApplySorting();
}

void CanvasHelper::LateUpdate() {
    if (!bLaterUpdateHandle) return;
    bLaterUpdateHandle = false;
    ApplySorting();
}

void CanvasHelper::ApplySorting() {
    if (!canvas.Get()) canvas = GameObjectExtend::TryGetComponent<vessa::Canvas>(gameObject());
    if (!raycaster.Get())
        raycaster = GameObjectExtend::TryGetComponent<vessa::GraphicRaycaster>(gameObject());
    vessa::Canvas* c = canvas.Get();
    if (!c) return;
    c->set_overrideSorting(m_overrideSorting);
    c->set_sortingLayerID(m_sortingLayerID);
    c->set_sortingOrder(m_sortingOrder);
}
