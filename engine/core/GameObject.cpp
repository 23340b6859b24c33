#include "engine/core/GameObject.h"

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/routine/RoutineScheduler.h"

namespace vessa {

namespace {
template <class F>
void Call(Component* c, const char* what, F&& f) {
    try {
        f();
    } catch (...) {
        Debug::LogCurrentException(c->GetType().name + "." + what + " (" + c->name() + ")");
    }
}
}  // namespace

GameObject::GameObject() : GameObject(std::string("New Game Object")) {}

GameObject::GameObject(std::string name) : Object(std::move(name)) {
    Adopt(this);
    World* w = World::Current();
    auto* t = new Transform();
    Adopt(t);
    transform_ = t;
    t->go_ = this;
    t->set_name(this->name());
    components_.push_back(t);
    if (w && w->activeScene()) {
        scene_ = w->activeScene();
        scene_->roots_.push_back(this);
    }
    RefreshActive();
}

GameObject* GameObject::Create(std::string name) { return new GameObject(std::move(name)); }

void GameObject::set_name(std::string name) {
    Object::set_name(name);
    for (Component* c : components_) c->Object::set_name(name);
}

Scene* GameObject::scene() const { return scene_; }

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || IsDestroyed()) return;
    activeSelf_ = value;
    RefreshActive();
}

void GameObject::RefreshActive() {
    if (IsDestroyed()) return;
    Transform* p = transform_ ? transform_->parent() : nullptr;
    bool now = activeSelf_ && (!p || (p->gameObject() && p->gameObject()->activeInHierarchy_));
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        Activate();
    } else {
        Deactivate();
    }
    if (!transform_) return;
    auto kids = transform_->children_;
    for (Transform* c : kids) {
        if (c->gameObject()) c->gameObject()->RefreshActive();
    }
}

void GameObject::Activate() {
    World* w = World::Current();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!activeInHierarchy_ || IsDestroyed()) return;
        if (c->IsDestroyed()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            Call(c, "Awake", [&] { c->Awake(); });
        }
        if (activeInHierarchy_ && !c->live_ && c->IsEnabledSelf() && !c->IsDestroyed()) {
            c->live_ = true;
            Call(c, "OnEnable", [&] { c->OnEnable(); });
            if (c->live_ && w) w->GoLive(c);
        }
    }
}

void GameObject::Deactivate() {
    World* w = World::Current();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->live_) {
            c->live_ = false;
            if (w) w->GoDormant(c);
            Call(c, "OnDisable", [&] { c->OnDisable(); });
        }
        // Deactivating an object ends its components' routines.
        if (auto* s = RoutineScheduler::Current()) s->StopAll(c);
    }
}

void GameObject::Attach(Component* c) {
    c->go_ = this;
    c->Object::set_name(name());
    components_.push_back(c);
    if (!activeInHierarchy_) return;
    c->awoken_ = true;
    Call(c, "Awake", [&] { c->Awake(); });
    if (activeInHierarchy_ && !c->IsDestroyed() && c->IsEnabledSelf() && !c->live_) {
        c->live_ = true;
        Call(c, "OnEnable", [&] { c->OnEnable(); });
        if (c->live_) {
            if (World* w = World::Current()) w->GoLive(c);
        }
    }
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (IsDestroyed()) return nullptr;
    if (!type.factory || !type.IsA(Component::StaticType())) {
        Debug::LogError("AddComponent: '" + type.name + "' cannot be added to game object '" + name() + "'");
        return nullptr;
    }
    Object* obj = type.factory();
    Adopt(obj);
    auto* c = static_cast<Component*>(obj);
    if (type.IsA(Transform::StaticType())) {
        if (transform_ && transform_->GetType().IsA(type)) {
            // Already has a transform of this kind: the engine gives back the existing one.
            DestroyImmediate(obj);
            return transform_;
        }
        ReplaceTransform(static_cast<Transform*>(c));
        return c;
    }
    Attach(c);
    return c;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* t = TypeRegistry::Find(typeName);
    if (!t) {
        Debug::LogError("AddComponent: unknown component type '" + std::string(typeName) + "'");
        return nullptr;
    }
    return AddComponent(*t);
}

void GameObject::ReplaceTransform(Transform* t) {
    Transform* old = transform_;
    t->TakeOver(*old);
    t->go_ = this;
    t->Object::set_name(name());
    components_[0] = t;
    transform_ = t;
    if (World* w = World::Current()) {
        old->go_ = nullptr;
        old->destroyed_ = true;
        if (old->live_) w->GoDormant(old);
        w->Forget(old);
    }
    if (activeInHierarchy_) {
        t->awoken_ = true;
        Call(t, "Awake", [&] { t->Awake(); });
        t->live_ = true;
        Call(t, "OnEnable", [&] { t->OnEnable(); });
        if (World* w = World::Current()) w->GoLive(t);
    }
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (Component* c : components_)
        if (!c->IsDestroyed() && c->GetType().IsA(type)) return c;
    return nullptr;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* t = TypeRegistry::Find(typeName);
    return t ? GetComponent(*t) : nullptr;
}

void GameObject::GetComponents(const TypeInfo& type, std::vector<Component*>& out) const {
    for (Component* c : components_)
        if (!c->IsDestroyed() && c->GetType().IsA(type)) out.push_back(c);
}

Component* GameObject::GetComponentInChildren(const TypeInfo& type, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    for (Component* c : components_) {
        if (c->IsDestroyed() || !c->GetType().IsA(type)) continue;
        if (includeInactive || c->IsEnabledSelf()) return c;
    }
    for (Transform* t : transform_->children_) {
        if (Component* c = t->gameObject()->GetComponentInChildren(type, includeInactive)) return c;
    }
    return nullptr;
}

void GameObject::GetComponentsInChildren(const TypeInfo& type, bool includeInactive,
                                         std::vector<Component*>& out) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(type, out);
    for (Transform* t : transform_->children_) t->gameObject()->GetComponentsInChildren(type, includeInactive, out);
}

Component* GameObject::GetComponentInParent(const TypeInfo& type, bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        const GameObject* g = t->gameObject();
        if (!includeInactive && !g->activeInHierarchy_) continue;
        for (Component* c : g->components_) {
            if (c->IsDestroyed() || !c->GetType().IsA(type)) continue;
            if (includeInactive || c->IsEnabledSelf()) return c;
        }
    }
    return nullptr;
}

void GameObject::GetComponentsInParent(const TypeInfo& type, bool includeInactive,
                                       std::vector<Component*>& out) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        const GameObject* g = t->gameObject();
        if (!includeInactive && !g->activeInHierarchy_) continue;
        g->GetComponents(type, out);
    }
}

bool GameObject::SendMessage(std::string_view method, const std::string& arg) const {
    bool any = false;
    auto comps = components_;
    std::vector<Ref<Component>> refs(comps.begin(), comps.end());
    for (auto& r : refs) {
        Component* c = r.Get();
        if (!c) continue;
        const TypeRegistry::MessageHandler* h = TypeRegistry::FindMessage(c->GetType(), method);
        if (!h) continue;
        any = true;
        Call(c, std::string(method).c_str(), [&] { (*h)(*c, arg); });
    }
    return any;
}

namespace {
GameObject* FindInTree(GameObject* g, std::string_view name) {
    if (!g->activeInHierarchy()) return nullptr;
    if (g->name() == name) return g;
    for (Transform* t : g->transform()->children())
        if (GameObject* r = FindInTree(t->gameObject(), name)) return r;
    return nullptr;
}

GameObject* Descend(GameObject* g, std::string_view rest) {
    Transform* t = rest.empty() ? g->transform() : g->transform()->Find(rest);
    if (!t || !t->gameObject()->activeInHierarchy()) return nullptr;
    return t->gameObject();
}

template <class F>
void ForEachRoot(F&& f) {
    World* w = World::Current();
    if (!w) return;
    for (Scene* s : w->LoadedScenes())
        for (GameObject* g : s->GetRootGameObjects())
            if (f(g)) return;
}
}  // namespace

GameObject* GameObject::Find(std::string_view path) {
    GameObject* found = nullptr;
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        ForEachRoot([&](GameObject* g) { return (found = FindInTree(g, path)) != nullptr; });
        return found;
    }
    bool rooted = path.front() == '/';
    if (rooted) path.remove_prefix(1);
    slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    std::function<bool(GameObject*)> search = [&](GameObject* g) -> bool {
        if (!g->activeInHierarchy()) return false;
        if (g->name() == first) {
            if ((found = Descend(g, rest))) return true;
        }
        if (rooted) return false;
        for (Transform* t : g->transform()->children())
            if (search(t->gameObject())) return true;
        return false;
    };
    ForEachRoot(search);
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        if (!g->activeInHierarchy()) return;
        if (g->tag() == tag) out.push_back(g);
        for (Transform* t : g->transform()->children()) walk(t->gameObject());
    };
    ForEachRoot([&](GameObject* g) {
        walk(g);
        return false;
    });
    return out;
}

namespace {
// Copies the tree without running any callback; activation happens once the copy is placed.
GameObject* CloneTree(const GameObject* src, Transform* parent, bool root) {
    auto* go = new GameObject(root ? src->name() + "(Clone)" : src->name());
    go->SetActive(false);  // built dormant; see Instantiate
    return go;
}
}  // namespace

GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original || original->IsDestroyed()) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    std::vector<std::pair<GameObject*, bool>> activeFlags;  // copies and their intended activeSelf
    std::function<GameObject*(const GameObject*, Transform*, bool)> clone =
        [&](const GameObject* src, Transform* into, bool root) -> GameObject* {
        GameObject* go = CloneTree(src, into, root);
        activeFlags.emplace_back(go, src->activeSelf_);
        go->layer_ = src->layer_;
        go->tag_ = src->tag_;
        const Transform* st = src->transform_;
        if (st->GetType().IsA(Transform::StaticType()) && &st->GetType() != &Transform::StaticType() &&
            st->GetType().cloner) {
            auto* t = static_cast<Transform*>(st->GetType().cloner(*st));
            Adopt(t);
            go->ReplaceTransform(t);
        }
        go->transform_->localPosition_ = st->localPosition_;
        go->transform_->localRotation_ = st->localRotation_;
        go->transform_->localScale_ = st->localScale_;
        for (size_t i = 1; i < src->components_.size(); ++i) {
            const Component* sc = src->components_[i];
            if (sc->IsDestroyed()) continue;
            const TypeInfo& type = sc->GetType();
            Object* copy = type.cloner ? type.cloner(*sc) : (type.factory ? type.factory() : nullptr);
            if (!copy) {
                Debug::LogWarning("Instantiate: component '" + type.name + "' cannot be copied");
                continue;
            }
            Adopt(copy);
            go->Attach(static_cast<Component*>(copy));  // dormant object: no callbacks yet
        }
        if (into) go->transform_->SetParent(into, false);
        for (Transform* child : st->children_) clone(child->gameObject(), go->transform_, false);
        return go;
    };
    GameObject* root = clone(original, nullptr, true);
    if (parent) {
        root->transform_->SetParent(parent, false);
        if (worldPositionStays) {
            root->transform_->set_position(original->transform_->position());
            root->transform_->set_rotation(original->transform_->rotation());
        }
    } else {
        root->transform_->localPosition_ = original->transform_->position();
        root->transform_->localRotation_ = original->transform_->rotation();
    }
    // Children first so that activating the root wakes the whole subtree top-down in one pass.
    for (auto it = activeFlags.rbegin(); it != activeFlags.rend(); ++it) {
        if (it->first == root) continue;
        it->first->activeSelf_ = it->second;
    }
    root->SetActive(activeFlags.front().second);
    return root;
}

void GameObject::DestroyComponent(Component* c, bool) {
    World* w = World::Current();
    if (c->live_) {
        c->live_ = false;
        if (w) w->GoDormant(c);
        Call(c, "OnDisable", [&] { c->OnDisable(); });
    }
    if (auto* s = RoutineScheduler::Current()) s->StopAll(c);
    if (c->awoken_) Call(c, "OnDestroy", [&] { c->OnDestroy(); });
    if (auto* s = RoutineScheduler::Current()) s->StopAll(c);  // OnDestroy may have started one
    // The engine's own clean-up, also for a component that never woke (and so got no OnDestroy).
    static_cast<Object*>(c)->OnObjectDestroy();
    std::erase(components_, c);
}

void GameObject::OnObjectDestroy() {
    World* w = World::Current();
    // Whole subtree goes dormant first (OnDisable), then OnDestroy runs parent before children.
    if (activeInHierarchy_) {
        activeInHierarchy_ = false;
        Deactivate();
        std::function<void(Transform*)> sleep = [&](Transform* t) {
            for (Transform* c : t->children_) {
                GameObject* g = c->gameObject();
                if (g->activeInHierarchy_) {
                    g->activeInHierarchy_ = false;
                    g->Deactivate();
                }
                sleep(c);
            }
        };
        sleep(transform_);
    }
    if (transform_) {
        if (Transform* p = transform_->parent_) {
            std::erase(p->children_, transform_);
            transform_->parent_ = nullptr;
        } else if (scene_) {
            std::erase(scene_->roots_, this);
        }
    }
    auto comps = components_;
    for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
        Component* c = *it;
        if (c == transform_) continue;
        if (w) w->DestroyNow(c);
    }
    if (transform_) {
        auto kids = transform_->children_;
        for (Transform* k : kids) {
            if (w) w->DestroyNow(k->gameObject());
        }
        transform_->children_.clear();
        Transform* t = transform_;
        if (w) {
            t->destroyed_ = true;
            if (t->awoken_) Call(t, "OnDestroy", [&] { t->OnDestroy(); });
            t->life()->object = nullptr;
            components_.clear();
            w->Forget(t);
        }
        transform_ = nullptr;
    }
    components_.clear();
    scene_ = nullptr;
}

}  // namespace vessa
