// Scenes are registered by name in code, each with a function that builds its objects (there are
// no scene files). Loading a scene is done at the end of the frame: the current scene's objects
// are destroyed, except those kept with DontDestroyOnLoad, and the new scene is built.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/AsyncOperation.h"

namespace vessa {

class GameObject;

class Scene {
public:
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    std::string name_;
    int handle_ = 0;
    bool loaded_ = true;
    std::vector<GameObject*> roots_;
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    static void RegisterScene(std::string name, Builder build);
    static bool HasScene(std::string_view name);
    // Deferred to the end of the frame; false (with an error line) for an unknown name.
    static bool LoadScene(std::string_view name);
    static AsyncOperationPtr LoadSceneAsync(std::string_view name);
    static Scene* GetActiveScene();
    // Called after a scene was built, on the main thread. Returns an id for removal.
    static int AddSceneLoaded(std::function<void(Scene&)> cb);
    static void RemoveSceneLoaded(int id);
};

}  // namespace vessa
