#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace vessa {

namespace {
World* gWorld = nullptr;
constexpr unsigned kListFlags[4] = {kHasUpdate, kHasLateUpdate, kHasFixedUpdate, kHasOnGUI};
}  // namespace

World::World() {
    previous_ = gWorld;
    gWorld = this;
    auto first = std::make_unique<Scene>();
    first->handle_ = nextSceneHandle_++;
    active_ = first.get();
    scenes_.push_back(std::move(first));
    dontDestroy_ = std::make_unique<Scene>();
    dontDestroy_->name_ = "DontDestroyOnLoad";
    dontDestroy_->handle_ = nextSceneHandle_++;
}

World::~World() {
    tearingDown_ = true;
    pendingDestroy_.clear();
    pendingStart_.clear();
    for (Scene* s : LoadedScenes()) {
        // By id: a component's OnDisable or OnDestroy may destroy other roots at once.
        std::vector<int> roots;
        for (GameObject* g : s->roots_) roots.push_back(g->id_);
        for (int id : roots) DestroyNow(Find(id));
    }
    // Assets and anything else still alive.
    while (!objects_.empty()) {
        auto it = objects_.begin();
        Object* o = it->second.get();
        if (!o->destroyed_) {
            o->destroyed_ = true;
            o->life_->object = nullptr;
        }
        objects_.erase(it);
    }
    if (gWorld == this) gWorld = previous_;
}

World* World::Current() { return gWorld; }

Object* World::Find(int id) const {
    auto it = objects_.find(id);
    if (it == objects_.end() || it->second->destroyed_) return nullptr;
    return it->second.get();
}

void World::Adopt(Object* obj) {
    obj->owned_ = true;
    objects_.emplace(obj->id_, std::unique_ptr<Object>(obj));
}

void World::Forget(Object* obj) {
    obj->life_->object = nullptr;
    auto it = objects_.find(obj->id_);
    if (it != objects_.end() && it->second.get() == obj) {
        objects_.erase(it);  // deletes
    } else if (!obj->owned_) {
        delete obj;
    }
}

void World::RequestDestroy(Object* obj, float delay) {
    if (obj->destroyed_) return;
    obj->destroyPending_ = true;
    pendingDestroy_.push_back({Ref<Object>(obj), Time::timeAsDouble() + (delay > 0 ? delay : 0)});
}

void World::DestroyNow(Object* obj) {
    if (!obj || obj->destroyed_) return;
    if (auto* c = dynamic_cast<Component*>(obj)) {
        GameObject* go = c->go_;
        if (go && go->transform_ == c && !go->destroyed_) {
            Debug::LogError("Destroying the transform component is not permitted. Destroy the game object instead.");
            return;
        }
        c->destroyed_ = true;
        if (go) go->DestroyComponent(c, true);
        c->go_ = nullptr;
        Forget(c);
        return;
    }
    obj->destroyed_ = true;
    obj->OnObjectDestroy();
    Forget(obj);
}

void World::ProcessDestroys() {
    if (!pendingDestroy_.empty()) {
        double now = Time::timeAsDouble();
        std::vector<PendingDestroy> batch;
        batch.swap(pendingDestroy_);
        for (auto& p : batch) {
            Object* o = p.obj.Get();
            if (!o) continue;
            if (p.due <= now) {
                DestroyNow(o);
            } else {
                pendingDestroy_.push_back(std::move(p));
            }
        }
    }
    if (pendingLoad_.empty()) return;
    std::string name;
    name.swap(pendingLoad_);
    auto ops = std::move(pendingLoadOps_);
    pendingLoadOps_.clear();
    auto it = std::find_if(sceneBuilders_.begin(), sceneBuilders_.end(), [&](auto& e) { return e.name == name; });
    if (it == sceneBuilders_.end()) return;
    // Unload every loaded scene except the keep-alive one.
    std::vector<std::unique_ptr<Scene>> old;
    old.swap(scenes_);
    for (auto& s : old) {
        s->loaded_ = false;
        auto roots = s->roots_;
        for (GameObject* g : roots) DestroyNow(g);
    }
    auto scene = std::make_unique<Scene>();
    scene->name_ = name;
    scene->handle_ = nextSceneHandle_++;
    active_ = scene.get();
    scenes_.push_back(std::move(scene));
    auto build = it->build;
    try {
        if (build) build();
    } catch (...) {
        Debug::LogCurrentException("scene builder " + name);
    }
    for (auto& op : ops) op->MarkDone();
    auto callbacks = sceneLoaded_;
    for (auto& [id, cb] : callbacks) {
        try {
            cb(*active_);
        } catch (...) {
            Debug::LogCurrentException("sceneLoaded callback");
        }
    }
}

void World::RegisterScene(std::string name, SceneManager::Builder build) {
    for (auto& e : sceneBuilders_) {
        if (e.name == name) {
            e.build = std::move(build);
            return;
        }
    }
    sceneBuilders_.push_back({std::move(name), std::move(build)});
}

bool World::HasScene(std::string_view name) const {
    return std::any_of(sceneBuilders_.begin(), sceneBuilders_.end(), [&](auto& e) { return e.name == name; });
}

bool World::RequestLoad(std::string_view name, AsyncOperationPtr op) {
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered");
        return false;
    }
    pendingLoad_ = std::string(name);
    if (op) pendingLoadOps_.push_back(std::move(op));
    return true;
}

int World::AddSceneLoaded(std::function<void(Scene&)> cb) {
    int id = nextCallbackId_++;
    sceneLoaded_.emplace_back(id, std::move(cb));
    return id;
}

void World::RemoveSceneLoaded(int id) {
    std::erase_if(sceneLoaded_, [id](auto& p) { return p.first == id; });
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    out.push_back(dontDestroy_.get());
    return out;
}

// ---- per-frame lists ---------------------------------------------------------------------------

void World::CallbackList::Add(Component* c, int& slot) {
    if (slot >= 0) return;
    slot = static_cast<int>(items.size());
    items.push_back(c);
}

void World::CallbackList::Remove(int& slot) {
    if (slot < 0) return;
    items[slot] = nullptr;
    ++holes;
    slot = -1;
}

void World::GoLive(Component* c) {
    unsigned flags = c->GetType().callbacks;
    for (int i = 0; i < 4; ++i)
        if (flags & kListFlags[i]) lists_[i].Add(c, c->slots_[i]);
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        pendingStart_.emplace_back(c);
    }
}

void World::GoDormant(Component* c) {
    for (int i = 0; i < 4; ++i) lists_[i].Remove(c->slots_[i]);
}

template <class F>
void World::Walk(int list, F&& call) {
    CallbackList& l = lists_[list];
    size_t n = l.items.size();  // components that go live during the walk start next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = l.items[i];
        if (!c || !c->started_) continue;
        try {
            call(c);
        } catch (...) {
            static const char* names[4] = {"Update", "LateUpdate", "FixedUpdate", "OnGUI"};
            Debug::LogCurrentException(c->GetType().name + "." + names[list] + " (" + c->name() + ")");
        }
    }
    if (l.holes > l.items.size() / 4 || (l.holes && l.holes == l.items.size())) {
        size_t out = 0;
        for (size_t i = 0; i < l.items.size(); ++i) {
            Component* c = l.items[i];
            if (!c) continue;
            c->slots_[list] = static_cast<int>(out);
            l.items[out++] = c;
        }
        l.items.resize(out);
        l.holes = 0;
    }
}

void World::RunFixedUpdate() {
    Walk(2, [](Component* c) { c->FixedUpdate(); });
}

void World::RunStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStart_);
    for (auto& r : batch) {
        Component* c = r.Get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->live_) continue;  // a later OnEnable queues it again
        c->started_ = true;
        try {
            c->Start();
        } catch (...) {
            Debug::LogCurrentException(c->GetType().name + ".Start (" + c->name() + ")");
        }
    }
}

void World::RunUpdate() {
    Walk(0, [](Component* c) { c->Update(); });
}

void World::RunLateUpdate() {
    Walk(1, [](Component* c) { c->LateUpdate(); });
}

void World::RunOnGUI() {
    Walk(3, [](Component* c) { c->OnGUI(); });
}

namespace {
template <class F>
void EachLive(const std::unordered_map<int, std::unique_ptr<Object>>& objects, F&& f) {
    std::vector<Ref<Component>> live;
    for (auto& [id, o] : objects) {
        auto* c = dynamic_cast<Component*>(o.get());
        if (c && c->isActiveAndEnabled()) live.emplace_back(c);
    }
    std::sort(live.begin(), live.end(), [](auto& a, auto& b) { return a->GetInstanceID() < b->GetInstanceID(); });
    for (auto& r : live) {
        Component* c = r.Get();
        if (!c) continue;
        try {
            f(c);
        } catch (...) {
            Debug::LogCurrentException(c->GetType().name + " application callback");
        }
    }
}
}  // namespace

void World::BroadcastApplicationQuit() {
    EachLive(objects_, [](Component* c) { c->OnApplicationQuit(); });
}
void World::BroadcastApplicationPause(bool paused) {
    EachLive(objects_, [paused](Component* c) { c->OnApplicationPause(paused); });
}
void World::BroadcastApplicationFocus(bool focused) {
    EachLive(objects_, [focused](Component* c) { c->OnApplicationFocus(focused); });
}

// ---- scene manager and DontDestroyOnLoad -------------------------------------------------------

void SceneManager::RegisterScene(std::string name, Builder build) {
    if (World* w = World::Current()) w->RegisterScene(std::move(name), std::move(build));
}
bool SceneManager::HasScene(std::string_view name) {
    World* w = World::Current();
    return w && w->HasScene(name);
}
bool SceneManager::LoadScene(std::string_view name) {
    World* w = World::Current();
    return w && w->RequestLoad(name, nullptr);
}
AsyncOperationPtr SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    World* w = World::Current();
    if (!w || !w->RequestLoad(name, op)) return nullptr;
    return op;
}
Scene* SceneManager::GetActiveScene() {
    World* w = World::Current();
    return w ? w->activeScene() : nullptr;
}
int SceneManager::AddSceneLoaded(std::function<void(Scene&)> cb) {
    World* w = World::Current();
    return w ? w->AddSceneLoaded(std::move(cb)) : 0;
}
void SceneManager::RemoveSceneLoaded(int id) {
    if (World* w = World::Current()) w->RemoveSceneLoaded(id);
}

void Object::DontDestroyOnLoad(Object* obj) {
    World* w = World::Current();
    if (!w || !obj) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    }
    if (go) w->KeepAcrossLoads(go);  // assets are never unloaded by scene loads
}

void World::KeepAcrossLoads(GameObject* go) {
    Transform* root = go->transform()->root();
    GameObject* rg = root->gameObject();
    if (rg->scene_ == dontDestroy_.get()) return;
    if (rg->scene_) std::erase(rg->scene_->roots_, rg);
    dontDestroy_->roots_.push_back(rg);
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->scene_ = dontDestroy_.get();
        for (Transform* c : t->children()) stack.push_back(c);
    }
}

}  // namespace vessa
