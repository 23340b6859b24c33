#include "launcher/scene/GameObjectExtend.h"

namespace {

void LayerBelow(vessa::Transform* tr, int layer) {
    for (vessa::Transform* child : tr->children()) {
        if (child->gameObject()) child->gameObject()->set_layer(layer);
        LayerBelow(child, layer);
    }
}

vessa::Transform* TransformOf(vessa::GameObject* go) {
    return GameObjectExtend::Alive(go) ? go->transform() : nullptr;
}

vessa::Transform* Live(vessa::Transform* tr) {
    return GameObjectExtend::Alive(tr) ? tr : nullptr;
}

}  // namespace

vessa::GameObject* GameObjectExtend::AddChild(GameObject* parent, GameObject* child) {
    if (!Alive(parent) || !Alive(child)) return nullptr;
    GameObject* copy = GameObject::Instantiate(child, parent->transform(), false);
    if (!copy) return nullptr;
    copy->set_name(child->name());
    Transform* t = copy->transform();
    t->set_localPosition(Vector3::zero());
    t->set_localRotation(Quaternion::identity());
    t->set_localScale(Vector3::one());
    SetGameObjectLayer(copy, parent->layer());
    return copy;
}

vessa::GameObject* GameObjectExtend::GetChild(GameObject* obj, std::string_view path) {
    return GetChild(TransformOf(obj), path);
}

vessa::GameObject* GameObjectExtend::GetChild(Transform* tr, std::string_view path) {
    if (!Live(tr)) return nullptr;
    Transform* found = tr->Find(path);
    return found ? found->gameObject() : nullptr;
}

void GameObjectExtend::SetLocalPosition(GameObject* go, float x, float y, float z) {
    SetLocalPosition(TransformOf(go), Vector3(x, y, z));
}
void GameObjectExtend::SetLocalPosition(Transform* tr, float x, float y, float z) {
    SetLocalPosition(tr, Vector3(x, y, z));
}
void GameObjectExtend::SetLocalPosition(GameObject* go, const Vector3& pos) {
    SetLocalPosition(TransformOf(go), pos);
}
void GameObjectExtend::SetLocalPosition(Transform* tr, const Vector3& pos) {
    if (Live(tr)) tr->set_localPosition(pos);
}

void GameObjectExtend::SetPosition(GameObject* go, float x, float y, float z) {
    SetPosition(TransformOf(go), Vector3(x, y, z));
}
void GameObjectExtend::SetPosition(Transform* tr, float x, float y, float z) {
    SetPosition(tr, Vector3(x, y, z));
}
void GameObjectExtend::SetPosition(GameObject* go, const Vector3& pos) {
    SetPosition(TransformOf(go), pos);
}
void GameObjectExtend::SetPosition(Transform* tr, const Vector3& pos) {
    if (Live(tr)) tr->set_position(pos);
}

void GameObjectExtend::SetRotation(GameObject* go, const Quaternion& pos) {
    SetRotation(TransformOf(go), pos);
}
void GameObjectExtend::SetRotation(Transform* tr, const Quaternion& pos) {
    if (Live(tr)) tr->set_rotation(pos);
}

void GameObjectExtend::SetGameObjectParent(GameObject* obj, GameObject* parent) {
    if (!Alive(obj) || !Alive(parent)) return;
    if (obj->transform()->parent() == parent->transform()) return;
    obj->transform()->SetParent(parent->transform(), true);
}

void GameObjectExtend::Hide(GameObject* obj) {
    // -2^31 is exact in a float.
    SetLocalPosition(obj, -2147483648.0f, -2147483648.0f, 0.0f);
}

void GameObjectExtend::SetGameObjectLayer(GameObject* go, int layer) {
    if (!Alive(go)) return;
    go->set_layer(layer);
    LayerBelow(go->transform(), layer);
}

void GameObjectExtend::SetChildLayer(GameObject* go, int layer) {
    SetChildLayer(TransformOf(go), layer);
}

void GameObjectExtend::SetChildLayer(Transform* trs, int layer) {
    if (Live(trs)) LayerBelow(trs, layer);
}
