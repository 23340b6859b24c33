#include "script_api/idpool/CsToolsScene.h"

#include "launcher/scene/GameObjectExtend.h"
#include "script_api/base/ScriptError.h"

namespace Game::Vek {

namespace {

bool Live(const vessa::Object* o) {
    return o && !o->IsDestroyed();
}

// Local identity pose under the parent, and the parent's layer on the whole new subtree.
void SettleUnder(vessa::GameObject* child, vessa::GameObject* parent) {
    vessa::Transform* t = child->transform();
    t->set_localPosition(vessa::Vector3::zero());
    t->set_localRotation(vessa::Quaternion::identity());
    t->set_localScale(vessa::Vector3::one());
    CsToolsScene::SetLayer(child, parent->layer());
}

}  // namespace

vessa::GameObject* CsToolsScene::AddChild(GameObject* parent) {
    GameObject* go = GameObject::Create();
    if (!Live(parent)) return go;
    go->transform()->SetParent(parent->transform(), true);
    SettleUnder(go, parent);
    return go;
}

vessa::GameObject* CsToolsScene::AddChild(GameObject* parent, GameObject* prefab) {
    if (!Live(prefab)) throw ScriptError("AddChild: the object you want to instantiate is null");
    GameObject* go = GameObject::Instantiate(prefab);
    if (!go || !Live(parent)) return go;
    go->transform()->SetParent(parent->transform(), false);
    SettleUnder(go, parent);
    return go;
}

void CsToolsScene::SetParent(GameObject* child, GameObject* parent) {
    if (!Live(child)) throw ScriptError("SetParent: child is null");
    if (!Live(parent)) throw ScriptError("SetParent: parent is null");
    child->transform()->SetParent(parent->transform(), false);
}

void CsToolsScene::SetParent(Transform* child, Transform* parent) {
    if (!Live(child)) throw ScriptError("SetParent: child is null");
    child->SetParent(Live(parent) ? parent : nullptr, false);
}

void CsToolsScene::SetLayer(GameObject* obj, int layer) {
    if (!Live(obj)) return;
    obj->set_layer(layer);
    GameObjectExtend::SetChildLayer(obj, layer);
}

}  // namespace Game::Vek
