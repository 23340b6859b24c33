#include "ui/SortingOrder.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialize/FieldRegistry.h"

using namespace vessa;

namespace {

template <class T>
T* GetOrAdd(GameObject* go) {
    if (T* c = go->GetComponent<T>()) return c;
    return go->AddComponent<T>();
}

}  // namespace

void SortingOrder::Awake() {
    canvas = gameObject()->GetComponent<Canvas>();
    raycaster = gameObject()->GetComponent<GraphicRaycaster>();
    sortingGroup = gameObject()->GetComponent<SortingGroup>();
    if (Canvas* c = canvas.Get())
        m_soringLayerId = c->sortingLayerID();
    else if (SortingGroup* g = sortingGroup.Get())
        m_soringLayerId = g->sortingLayerID();
}

void SortingOrder::OnEnable() {
    TriggerSortingOrder();
}

void SortingOrder::OnTransformParentChanged() {
    TriggerSortingOrder();
}

void SortingOrder::LateUpdate() {
    if (!bLaterUpdateHandle) return;
    bLaterUpdateHandle = false;
    if (m_isUI) WriteCanvas();
}

void SortingOrder::SetOrderInLayer(int order) {
    m_orderInLayer = order;
    TriggerSortingOrder();
}

void SortingOrder::SetIsUI(bool isUI) {
    m_isUI = isUI;
    TriggerCheckComponent();
    TriggerSortingOrder();
}

void SortingOrder::set_soringLayerId(int id) {
    m_soringLayerId = id;
    TriggerSortingOrder();
}

int SortingOrder::calcSortingOrder() const {
    if (bUseDirectOrder) return m_orderInLayer;
    int sum = 0;
    for (Transform* t = transform(); t; t = t->parent()) {
        auto* s = t->gameObject()->GetComponent<SortingOrder>();
        if (!s) continue;
        sum += s->m_orderInLayer;
        if (s->isBlockParent) break;
    }
    return sum;
}

void SortingOrder::WriteCanvas() {
    Canvas* c = canvas.Get();
    if (!c) return;
    c->set_overrideSorting(bCanvasOverride);
    c->set_sortingLayerID(m_soringLayerId);
    c->set_sortingOrder(m_realOrderInLayer);
}

void SortingOrder::TriggerSortingOrder() {
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    m_realOrderInLayer = calcSortingOrder();
    if (m_isUI) {
        if (!canvas) canvas = GetOrAdd<Canvas>(gameObject());
        if (!raycaster) raycaster = GetOrAdd<GraphicRaycaster>(gameObject());
        WriteCanvas();
        bLaterUpdateHandle = true;
    } else {
        if (!sortingGroup) sortingGroup = GetOrAdd<SortingGroup>(gameObject());
        if (SortingGroup* g = sortingGroup.Get()) {
            g->set_sortingLayerID(m_soringLayerId);
            g->set_sortingOrder(m_realOrderInLayer);
        }
    }
}

void SortingOrder::TriggerCheckComponent() {
    if (!bCheckComponent) return;
    if (m_isUI) {
        if (SortingGroup* g = sortingGroup.Get()) Object::Destroy(g);
        sortingGroup = nullptr;
    } else {
        if (GraphicRaycaster* r = raycaster.Get()) Object::Destroy(r);
        if (Canvas* c = canvas.Get()) Object::Destroy(c);
        raycaster = nullptr;
        canvas = nullptr;
    }
}

void SortingOrder::NotifyChildrens() {
    std::vector<Ref<SortingOrder>> all;
    std::function<void(Transform*)> walk = [&](Transform* t) {
        for (auto* s : t->gameObject()->GetComponents<SortingOrder>()) all.emplace_back(s);
        for (Transform* k : t->children()) walk(k);
    };
    walk(transform());
    // Collected first: applying may add components, which must not disturb the walk.
    for (auto& s : all)
        if (SortingOrder* p = s.Get()) p->TriggerSortingOrder();
}

void SortingOrder::RemoveSortingOrder(bool bAutoDestroy) {
    if (bAutoDestroy) {
        if (SortingGroup* g = sortingGroup.Get()) Object::Destroy(g);
        if (GraphicRaycaster* r = raycaster.Get()) Object::Destroy(r);
        if (Canvas* c = canvas.Get()) Object::Destroy(c);
    }
    sortingGroup = nullptr;
    raycaster = nullptr;
    canvas = nullptr;
    Object::Destroy(this);
}

void SortingOrder::RegisterFields() {
    FieldRegistry::Register<SortingOrder>("m_orderInLayer", &SortingOrder::m_orderInLayer);
    FieldRegistry::Register<SortingOrder>("m_isUI", &SortingOrder::m_isUI);
    FieldRegistry::Register<SortingOrder>("m_soringLayerId", &SortingOrder::m_soringLayerId);
    FieldRegistry::Register<SortingOrder>("isBlockParent", &SortingOrder::isBlockParent);
    FieldRegistry::Register<SortingOrder>("bUseDirectOrder", &SortingOrder::bUseDirectOrder);
    FieldRegistry::Register<SortingOrder>("bCanvasOverride", &SortingOrder::bCanvasOverride);
    FieldRegistry::Register<SortingOrder>("bCheckComponent", &SortingOrder::bCheckComponent);
}
