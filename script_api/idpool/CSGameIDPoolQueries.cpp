// Component searches and lookups by name and path, by id.
#include <algorithm>

#include "script_api/idpool/CSGameIDPool.h"

namespace Game::Vek {

// ---- components ---------------------------------------------------------------------------------

vessa::Component* CSGameIDPool::GetComponent(int id, const TypeInfo& type) {
    GameObject* go = GetGameObjectLazy(id);
    return go ? go->GetComponent(type) : nullptr;
}

vessa::Component* CSGameIDPool::AddComponent(int id, const TypeInfo& type) {
    GameObject* go = GetGameObjectLazy(id);
    return go ? go->AddComponent(type) : nullptr;
}

vessa::Component* CSGameIDPool::TryGetComponent(int id, const TypeInfo& type) {
    GameObject* go = GetGameObjectLazy(id);
    if (!go) return nullptr;
    if (Component* c = go->GetComponent(type)) return c;
    return go->AddComponent(type);
}

vessa::Component* CSGameIDPool::GetComponentInParent(int id, const TypeInfo& type) {
    GameObject* go = GetGameObjectLazy(id);
    return go ? go->GetComponentInParent(type) : nullptr;
}

vessa::Component* CSGameIDPool::GetComponentInParentUpOrder(int id, const TypeInfo& type,
                                                            bool isInCludeSelf) {
    Transform* t = TransformOf(id);
    if (!t) return nullptr;
    for (Transform* level = isInCludeSelf ? t : t->parent(); level; level = level->parent())
        if (Component* c = level->gameObject()->GetComponent(type)) return c;
    return nullptr;
}

vessa::Component* CSGameIDPool::GetComponentInParentDownOrder(int id, const TypeInfo& type) {
    Transform* t = TransformOf(id);
    Component* nearestRoot = nullptr;
    for (Transform* level = t; level; level = level->parent())
        if (Component* c = level->gameObject()->GetComponent(type)) nearestRoot = c;
    return nearestRoot;
}

CSGameIDPool::ComponentList CSGameIDPool::GetComponentsInParent(int id, const TypeInfo& type,
                                                                bool bIncludeInactive) {
    GameObject* go = GetGameObjectLazy(id);
    if (!go) return std::nullopt;
    std::vector<Component*> out;
    go->GetComponentsInParent(type, bIncludeInactive, out);
    return out;
}

CSGameIDPool::ComponentList CSGameIDPool::GetComponentsInParentUpOrder(int id, const TypeInfo& type) {
    Transform* t = TransformOf(id);
    if (!t) return std::nullopt;
    std::vector<Component*> out;
    for (Transform* level = t; level; level = level->parent())
        if (Component* c = level->gameObject()->GetComponent(type)) out.push_back(c);
    return out;
}

CSGameIDPool::ComponentList CSGameIDPool::GetComponentsInParentDownOrder(int id, const TypeInfo& type) {
    ComponentList list = GetComponentsInParentUpOrder(id, type);
    if (list) std::reverse(list->begin(), list->end());
    return list;
}

vessa::Component* CSGameIDPool::GetComponentInChildren(int id, const TypeInfo& type, bool bIncludeInactive) {
    GameObject* go = GetGameObjectLazy(id);
    return go ? go->GetComponentInChildren(type, bIncludeInactive) : nullptr;
}

CSGameIDPool::ComponentList CSGameIDPool::GetComponentsInChildren(int id, const TypeInfo& type,
                                                                  bool bIncludeInactive) {
    GameObject* go = GetGameObjectLazy(id);
    if (!go) return std::nullopt;
    std::vector<Component*> out;
    go->GetComponentsInChildren(type, bIncludeInactive, out);
    return out;
}

// ---- lookups by name and path -------------------------------------------------------------------

namespace {

vessa::Transform* DirectChildNamed(const vessa::Transform* t, std::string_view name) {
    for (vessa::Transform* child : t->children())
        if (child->gameObject()->name() == name) return child;
    return nullptr;
}

}  // namespace

int CSGameIDPool::Find(int id, std::string_view name) {
    Transform* t = TransformOf(id);
    if (!t) return 0;
    Transform* found = t->Find(name);
    // A child whose own name contains "/" is found by its whole name.
    if (!found) found = DirectChildNamed(t, name);
    return found ? Register(found->gameObject()) : 0;
}

int CSGameIDPool::FindChild(int id, std::string_view name) {
    Transform* t = TransformOf(id);
    Transform* found = t ? DirectChildNamed(t, name) : nullptr;
    return found ? Register(found->gameObject()) : 0;
}

int CSGameIDPool::FindInChildByName(int id, std::string_view name, bool includeInactive) {
    GameObject* go = GetGameObjectLazy(id);
    if (!go) return 0;
    std::vector<Component*> all;
    go->GetComponentsInChildren(Transform::StaticType(), includeInactive, all);
    for (Component* t : all)
        if (t->gameObject()->name() == name) return Register(t->gameObject());
    return 0;
}

int CSGameIDPool::FindInSceneByRootName(std::string_view path, std::string_view sceneRoot) {
    GameObject* root = sceneRoot.empty() ? nullptr : GameObject::Find(sceneRoot);
    if (!root) return Register(GameObject::Find(path));
    Transform* found = root->transform()->Find(path);
    return found ? Register(found->gameObject()) : 0;
}

int CSGameIDPool::FindInSceneByRootID(std::string_view path, int rootId) {
    if (rootId == 0) return 0;
    Transform* root = TransformOf(rootId);
    Transform* found = root ? root->Find(path) : nullptr;
    return found ? Register(found->gameObject()) : 0;
}

}  // namespace Game::Vek
