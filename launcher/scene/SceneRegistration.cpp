#include "launcher/scene/SceneRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "launcher/scene/GameObjectExtend.h"
#include "launcher/scene/UtilsGameObj.h"
#include "lua/Binding.h"

namespace {

using vessa::GameObject;
using vessa::Quaternion;
using vessa::Transform;
using vessa::Vector3;
using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

// The script path an engine class is registered under, or `fallback` when it is not registered yet.
template <class T>
std::string PathOf(lua::Registry& reg, const char* fallback) {
    const lua::ClassInfo* cls = reg.ClassOf<T>();
    return cls ? cls->name : fallback;
}

// GameObjectExtend reaches scripts as methods of scene objects and their transforms.
void RegisterSceneHelpers(lua::Registry& reg) {
    auto go = reg.Class<GameObject>(PathOf<GameObject>(reg, "VessaEngine.GameObject"));
    go.Method("AddChild",
              [](GameObject* self, GameObject* child) { return GameObjectExtend::AddChild(self, child); })
        .Method("GetChild", [](GameObject* self,
                               std::string_view path) { return GameObjectExtend::GetChild(self, path); })
        .Method("SetLocalPosition", [](GameObject* self, float x, float y,
                                       float z) { GameObjectExtend::SetLocalPosition(self, x, y, z); })
        .Method("SetLocalPosition",
                [](GameObject* self, const Vector3& v) { GameObjectExtend::SetLocalPosition(self, v); })
        .Method("SetPosition", [](GameObject* self, float x, float y,
                                  float z) { GameObjectExtend::SetPosition(self, x, y, z); })
        .Method("SetPosition",
                [](GameObject* self, const Vector3& v) { GameObjectExtend::SetPosition(self, v); })
        .Method("SetRotation",
                [](GameObject* self, const Quaternion& q) { GameObjectExtend::SetRotation(self, q); })
        .Method(
            "SetGameObjectParent",
            [](GameObject* self, GameObject* parent) { GameObjectExtend::SetGameObjectParent(self, parent); })
        .Method("Hide", [](GameObject* self) { GameObjectExtend::Hide(self); })
        .Method("SetGameObjectLayer",
                [](GameObject* self, int layer) { GameObjectExtend::SetGameObjectLayer(self, layer); })
        .Method("SetChildLayer",
                [](GameObject* self, int layer) { GameObjectExtend::SetChildLayer(self, layer); });

    auto tr = reg.Class<Transform>(PathOf<Transform>(reg, "VessaEngine.Transform"));
    tr.Method("GetChild",
              [](Transform* self, std::string_view path) { return GameObjectExtend::GetChild(self, path); })
        .Method("SetLocalPosition", [](Transform* self, float x, float y,
                                       float z) { GameObjectExtend::SetLocalPosition(self, x, y, z); })
        .Method("SetLocalPosition",
                [](Transform* self, const Vector3& v) { GameObjectExtend::SetLocalPosition(self, v); })
        .Method("SetPosition", [](Transform* self, float x, float y,
                                  float z) { GameObjectExtend::SetPosition(self, x, y, z); })
        .Method("SetPosition",
                [](Transform* self, const Vector3& v) { GameObjectExtend::SetPosition(self, v); })
        .Method("SetRotation",
                [](Transform* self, const Quaternion& q) { GameObjectExtend::SetRotation(self, q); })
        .Method("SetChildLayer",
                [](Transform* self, int layer) { GameObjectExtend::SetChildLayer(self, layer); });

    reg.Class<UtilsGameObj>("UtilsGameObj")
        .StaticMethod(
            "CheckComponent",
            [](GameObject* obj, std::string_view typeName) -> vessa::Component* {
                const vessa::TypeInfo* type = vessa::TypeRegistry::Find(typeName);
                if (!type)
                    throw std::invalid_argument("CheckComponent: unknown type " + std::string(typeName));
                return UtilsGameObj::CheckComponent(obj, *type);
            })
        .StaticMethod("GetGameObjChild", &UtilsGameObj::GetGameObjChild);
}

}  // namespace

void RegisterLauncherScene(lua::Registry& reg) {
    RegisterSceneHelpers(reg);
}
