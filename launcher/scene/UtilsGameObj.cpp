#include "launcher/scene/UtilsGameObj.h"

namespace {

bool Alive(const vessa::Object* o) {
    return o && !o->IsDestroyed();
}

vessa::GameObject* FindByName(vessa::GameObject* go, std::string_view name) {
    if (go->name() == name) return go;
    for (vessa::Transform* child : go->transform()->children()) {
        if (!child->gameObject()) continue;
        if (vessa::GameObject* hit = FindByName(child->gameObject(), name)) return hit;
    }
    return nullptr;
}

}  // namespace

vessa::Component* UtilsGameObj::CheckComponent(GameObject* go, const TypeInfo& type) {
    if (!Alive(go)) return nullptr;
    if (Component* found = go->GetComponent(type)) return found;
    return go->AddComponent(type);
}

vessa::Component* UtilsGameObj::GetComponentBackTracing(GameObject* go, const TypeInfo& type) {
    if (!Alive(go)) return nullptr;
    for (Transform* t = go->transform(); t; t = t->parent()) {
        if (!t->gameObject()) continue;
        if (Component* found = t->gameObject()->GetComponent(type)) return found;
    }
    return nullptr;
}

vessa::Component* UtilsGameObj::GetComponentInChild(Transform* tr, const TypeInfo& type) {
    if (!Alive(tr)) return nullptr;
    for (Transform* child : tr->children()) {
        if (child->gameObject())
            if (Component* found = child->gameObject()->GetComponent(type)) return found;
    }
    for (Transform* child : tr->children()) {
        if (Component* found = GetComponentInChild(child, type)) return found;
    }
    return nullptr;
}

vessa::GameObject* UtilsGameObj::GetGameObjChild(GameObject* rootObj, std::string_view strChildName) {
    if (!Alive(rootObj)) return nullptr;
    GameObject* hit = FindByName(rootObj, strChildName);
    return hit ? hit : rootObj;
}
