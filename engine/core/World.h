// The engine's object world: owns every engine object, the scenes, the per-frame callback lists
// and the deferred destroys. One World exists while a Player runs (World::Current()); it is torn
// down with the Player, destroying whatever is left.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace vessa {

class GameObject;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;

    static World* Current();

    Object* Find(int id) const;
    size_t ObjectCount() const { return objects_.size(); }

    // Frame steps, called by the Player in its order.
    void RunFixedUpdate();
    void RunStarts();
    void RunUpdate();
    void RunLateUpdate();
    void RunOnGUI();
    void ProcessDestroys();  // deferred destroys that are due, then a pending scene load
    // Delivers an application callback to every live component.
    void BroadcastApplicationQuit();
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationFocus(bool focused);

    // Scenes.
    Scene* activeScene() const { return active_; }
    Scene* dontDestroyScene() const { return dontDestroy_.get(); }
    void RegisterScene(std::string name, SceneManager::Builder build);
    bool HasScene(std::string_view name) const;
    bool RequestLoad(std::string_view name, AsyncOperationPtr op);
    int AddSceneLoaded(std::function<void(Scene&)> cb);
    void RemoveSceneLoaded(int id);
    std::vector<Scene*> LoadedScenes() const;

private:
    friend class Object;
    friend class GameObject;
    friend class Component;
    friend class Behaviour;
    friend class Transform;

    void Adopt(Object* obj);
    void RequestDestroy(Object* obj, float delay);
    void DestroyNow(Object* obj);
    void Forget(Object* obj);  // removes from the table and deletes
    void KeepAcrossLoads(GameObject* go);

    // Per-frame lists: 0 update, 1 late update, 2 fixed update, 3 OnGUI.
    struct CallbackList {
        std::vector<Component*> items;
        size_t holes = 0;
        void Add(Component* c, int& slot);
        void Remove(int& slot);
        void Compact();
    };
    void GoLive(Component* c);    // after OnEnable
    void GoDormant(Component* c); // before OnDisable
    template <class F>
    void Walk(int list, F&& call);

    std::unordered_map<int, std::unique_ptr<Object>> objects_;
    CallbackList lists_[4];
    std::vector<Ref<Component>> pendingStart_;
    struct PendingDestroy {
        Ref<Object> obj;
        double due;
    };
    std::vector<PendingDestroy> pendingDestroy_;

    struct SceneEntry {
        std::string name;
        SceneManager::Builder build;
    };
    std::vector<SceneEntry> sceneBuilders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> dontDestroy_;
    Scene* active_ = nullptr;
    int nextSceneHandle_ = 1;
    std::string pendingLoad_;
    std::vector<AsyncOperationPtr> pendingLoadOps_;
    std::vector<std::pair<int, std::function<void(Scene&)>>> sceneLoaded_;
    int nextCallbackId_ = 1;
    World* previous_ = nullptr;
    bool tearingDown_ = false;
};

}  // namespace vessa
