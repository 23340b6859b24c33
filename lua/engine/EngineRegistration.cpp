#include "lua/engine/EngineRegistration.h"

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "lua/Registry.h"
#include "lua/engine/AnimationRegistration.h"
#include "lua/engine/EngineClasses.h"

namespace lua {

using namespace vessa;

namespace {

void RegisterSceneObjects(Registry& reg) {
    reg.Class<Object>("VessaEngine.Object")
        .Property("name", &Object::name, &Object::set_name)
        .Method("GetInstanceID", &Object::GetInstanceID)
        .StaticMethod("Destroy", [](Object* o) { Object::Destroy(o); })
        .StaticMethod("Destroy", [](Object* o, float delay) { Object::Destroy(o, delay); })
        .StaticMethod("DestroyImmediate", [](Object* o) { Object::DestroyImmediate(o); });
    reg.Class<GameObject>("VessaEngine.GameObject")
        .Factory([](std::string name) { return GameObject::Create(std::move(name)); })
        .Factory([] { return GameObject::Create(); })
        .Property("transform", &GameObject::transform)
        .Property("activeSelf", &GameObject::activeSelf)
        .Property("activeInHierarchy", &GameObject::activeInHierarchy)
        .Property("tag", &GameObject::tag, &GameObject::set_tag)
        .Method("SetActive", &GameObject::SetActive)
        .Method("AddComponent", [](GameObject& go, std::string_view type) { return go.AddComponent(type); })
        .Method("GetComponent", [](GameObject& go, std::string_view type) { return go.GetComponent(type); })
        .StaticMethod("Find", [](std::string_view name) { return GameObject::Find(name); });
    reg.Class<Component>("VessaEngine.Component")
        .Property("gameObject", &Component::gameObject)
        .Property("transform", &Component::transform);
    reg.Class<Behaviour>("VessaEngine.Behaviour")
        .Property("enabled", &Behaviour::enabled, &Behaviour::set_enabled);
    reg.Class<Transform>("VessaEngine.Transform")
        .Property("position", &Transform::position, &Transform::set_position)
        .Property("localPosition", &Transform::localPosition, &Transform::set_localPosition)
        .Property("rotation", &Transform::rotation, &Transform::set_rotation)
        .Property("localScale", &Transform::localScale, &Transform::set_localScale)
        .Property("parent", &Transform::parent, &Transform::set_parent)
        .Property("childCount", &Transform::childCount)
        .Method("GetChild", &Transform::GetChild)
        .Method("SetParent", &Transform::SetParent, lua::Default(true))
        .Method("Find", &Transform::Find);
}

void RegisterServices(Registry& reg) {
    reg.Class<Debug>("VessaEngine.Debug")
        .StaticMethod("Log", [](std::string_view m) { Debug::Log(m); })
        .StaticMethod("LogWarning", [](std::string_view m) { Debug::LogWarning(m); })
        .StaticMethod("LogError", [](std::string_view m) { Debug::LogError(m); });
    reg.Class<Time>("VessaEngine.Time")
        .StaticProperty("time", [] { return Time::time(); })
        .StaticProperty("deltaTime", [] { return Time::deltaTime(); })
        .StaticProperty("unscaledTime", [] { return Time::unscaledTime(); })
        .StaticProperty("fixedDeltaTime", [] { return Time::fixedDeltaTime(); })
        .StaticProperty("frameCount", [] { return Time::frameCount(); })
        .StaticProperty("realtimeSinceStartup", [] { return Time::realtimeSinceStartup(); });
    reg.Class<Application>("VessaEngine.Application")
        .StaticProperty("dataPath", [] { return Application::dataPath(); })
        .StaticProperty("persistentDataPath", [] { return Application::persistentDataPath(); })
        .StaticProperty("version", [] { return Application::version(); })
        .StaticMethod("Quit", [] { Application::Quit(0); })
        .StaticMethod("Quit", [](int exitCode) { Application::Quit(exitCode); });
    reg.Class<PlayerPrefs>("VessaEngine.PlayerPrefs")
        .StaticMethod("GetInt", [](std::string_view k) { return PlayerPrefs::GetInt(k); })
        .StaticMethod("GetInt", [](std::string_view k, int d) { return PlayerPrefs::GetInt(k, d); })
        .StaticMethod("SetInt", [](std::string_view k, int v) { PlayerPrefs::SetInt(k, v); })
        .StaticMethod("GetString", [](std::string_view k) { return PlayerPrefs::GetString(k); })
        .StaticMethod("GetString",
                      [](std::string_view k, std::string_view d) { return PlayerPrefs::GetString(k, d); })
        .StaticMethod("SetString",
                      [](std::string_view k, std::string_view v) { PlayerPrefs::SetString(k, v); })
        .StaticMethod("HasKey", [](std::string_view k) { return PlayerPrefs::HasKey(k); })
        .StaticMethod("DeleteKey", [](std::string_view k) { PlayerPrefs::DeleteKey(k); })
        .StaticMethod("Save", [] { PlayerPrefs::Save(); });
}

}  // namespace

void RegisterEngine(Registry& reg) {
    RegisterSceneObjects(reg);
    RegisterServices(reg);
    RegisterEngineAnimation(reg);
    RegisterRenderClasses(reg);
    RegisterUIClasses(reg);
}

}  // namespace lua
