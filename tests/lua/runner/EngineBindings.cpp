#include "tests/lua/runner/EngineBindings.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "lua/Registry.h"

namespace luatest {

using namespace vessa;

void RegisterTestEngine(lua::Registry& reg) {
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

}  // namespace luatest
