// Position, rotation, scale, hierarchy and UI placement of scene objects by id.
#include <algorithm>
#include <vector>

#include "engine/render/SortingLayer.h"
#include "engine/ui/RectTransform.h"
#include "script_api/base/RendererSorting.h"
#include "script_api/idpool/CSGameIDPool.h"

namespace Game::Vek {

namespace {

void ZeroLocal(vessa::Transform* t) {
    t->set_localPosition(vessa::Vector3::zero());
    t->set_localRotation(vessa::Quaternion::identity());
    t->set_localScale(vessa::Vector3::one());
}

}  // namespace

void CSGameIDPool::SetPosition(int id, float x, float y, float z) {
    if (Transform* t = TransformOf(id)) t->set_position(Vector3(x, y, z));
}

void CSGameIDPool::SetLocalPosition(int id, float x, float y, float z) {
    if (Transform* t = TransformOf(id)) t->set_localPosition(Vector3(x, y, z));
}

void CSGameIDPool::SetScale(int id, float x, float y, float z) {
    if (Transform* t = TransformOf(id)) t->set_localScale(Vector3(x, y, z));
}

void CSGameIDPool::SetRotation(int id, float x, float y, float z, float w) {
    if (Transform* t = TransformOf(id)) t->set_rotation(Quaternion(x, y, z, w));
}

void CSGameIDPool::SetEulerRotation(int id, float x, float y, float z) {
    if (Transform* t = TransformOf(id)) t->set_eulerAngles(Vector3(x, y, z));
}

void CSGameIDPool::SetLocalRotation(int id, float x, float y, float z, float w) {
    if (Transform* t = TransformOf(id)) t->set_localRotation(Quaternion(x, y, z, w));
}

void CSGameIDPool::SetLocalEulerRotation(int id, float x, float y, float z) {
    if (Transform* t = TransformOf(id)) t->set_localEulerAngles(Vector3(x, y, z));
}

void CSGameIDPool::SetForward(int id, float x, float y, float z) {
    Transform* t = TransformOf(id);
    if (!t || (x == 0 && y == 0 && z == 0)) return;
    t->set_forward(Vector3(x, y, z));
}

void CSGameIDPool::RotateUp(int id, float angle) {
    if (Transform* t = TransformOf(id)) t->Rotate(Vector3::up(), angle, vessa::Space::Self);
}

void CSGameIDPool::LookAt(int id, int targetId) {
    Transform* t = TransformOf(id);
    Transform* target = TransformOf(targetId);
    if (t && target) t->LookAt(*target);
}

void CSGameIDPool::LookAt(int id, float x, float y, float z) {
    if (Transform* t = TransformOf(id)) t->LookAt(Vector3(x, y, z));
}

void CSGameIDPool::LookAt(int id, float x, float y, float z, float ux, float uy, float uz) {
    if (Transform* t = TransformOf(id)) t->LookAt(Vector3(x, y, z), Vector3(ux, uy, uz));
}

void CSGameIDPool::BindPostion(int id, int bindId) {
    Transform* t = TransformOf(id);
    Transform* bind = TransformOf(bindId);
    if (t && bind) t->set_position(bind->position());
}

void CSGameIDPool::SetTransformZero(int id) {
    Transform* t = TransformOf(id);
    if (!t) return;
    t->set_position(Vector3::zero());
    t->set_rotation(Quaternion::identity());
    t->set_localScale(Vector3::one());
}

void CSGameIDPool::SetLocalTransformZero(int id) {
    if (Transform* t = TransformOf(id)) ZeroLocal(t);
}

void CSGameIDPool::SetParent(int id, int parentId, bool bReset) {
    Transform* t = TransformOf(id);
    Transform* parent = TransformOf(parentId);
    if (!t || !parent) return;
    t->SetParent(parent, true);
    if (bReset) ZeroLocal(t);
}

void CSGameIDPool::SetUIPosition(int id, float x, float y) {
    GameObject* go = GetGameObjectLazy(id);
    if (!go) return;
    auto* rect = go->GetComponent<vessa::RectTransform>();
    if (!rect) rect = go->AddComponent<vessa::RectTransform>();
    if (rect) rect->set_anchoredPosition(vessa::Vector2(x, y));
}

void CSGameIDPool::SetUIEffectOrder(int id, int parentId, int addOrder, bool includeInactive) {
    GameObject* go = GetGameObjectLazy(id);
    if (!go || !RendererSorting::Available()) return;
    const TypeInfo& rendererType = *RendererSorting::rendererType;
    int baseLayer = vessa::SortingLayer::NameToID("Default");
    int baseOrder = 1;
    if (GameObject* parent = GetGameObjectLazy(parentId)) {
        if (Component* r = parent->GetComponent(rendererType)) {
            baseLayer = RendererSorting::sortingLayerID(*r);
            baseOrder = RendererSorting::sortingOrder(*r);
        }
    }
    std::vector<Component*> renderers;
    go->GetComponentsInChildren(rendererType, includeInactive, renderers);
    for (Component* r : renderers) {
        if (RendererSorting::sortingLayerID(*r) != baseLayer)
            RendererSorting::setSortingLayerID(*r, baseLayer);
        RendererSorting::setSortingOrder(*r, baseOrder + addOrder);
    }
}

int CSGameIDPool::GetSiblingIndex(int id) {
    Transform* t = TransformOf(id);
    return t ? t->GetSiblingIndex() : 0;
}

void CSGameIDPool::SetSiblingIndex(int id, int index) {
    if (Transform* t = TransformOf(id)) t->SetSiblingIndex(index);
}

void CSGameIDPool::SetAsFirstSibling(int id) {
    if (Transform* t = TransformOf(id)) t->SetAsFirstSibling();
}

void CSGameIDPool::SetAsLastSibling(int id) {
    if (Transform* t = TransformOf(id)) t->SetAsLastSibling();
}

vessa::Vector3 CSGameIDPool::GetPostion(int id) {
    Transform* t = TransformOf(id);
    return t ? t->position() : Vector3::zero();
}

vessa::Vector3 CSGameIDPool::GetGameObjectPosition(int id, bool isWorld) {
    Transform* t = TransformOf(id);
    if (!t) return Vector3::zero();
    return isWorld ? t->position() : t->localPosition();
}

vessa::Vector3 CSGameIDPool::GetGameObjectEulerAngles(int id, bool isWorld) {
    Transform* t = TransformOf(id);
    if (!t) return Vector3::zero();
    return isWorld ? t->eulerAngles() : t->localEulerAngles();
}

vessa::Vector3 CSGameIDPool::GetGameObjectScale(int id) {
    Transform* t = TransformOf(id);
    return t ? t->localScale() : Vector3::zero();
}

vessa::Quaternion CSGameIDPool::GetGameObjectRotation(int id, bool isWorld) {
    Transform* t = TransformOf(id);
    if (!t) return Quaternion::identity();
    return isWorld ? t->rotation() : t->localRotation();
}

}  // namespace Game::Vek
