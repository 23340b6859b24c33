#include "script_api/idpool/IdPoolRegistration.h"

#include <string>
#include <string_view>

#include "engine/core/TypeRegistry.h"
#include "lua/Binding.h"
#include "script_api/idpool/CSGameIDPool.h"
#include "script_api/idpool/PoolCell.h"
#include "script_api/idpool/ScriptComponentType.h"

namespace Game::Vek {

namespace {

using vessa::Component;
using vessa::GameObject;
using vessa::Object;
using vessa::Transform;
using Pool = CSGameIDPool;
using Type = ScriptComponentType;

void RegisterPoolRegistry(lua::ClassBuilder<Pool>& c) {
    c.StaticProperty("Instance", [] { return &Pool::Instance(); })
        .Method("GetGameObjectLazy", &Pool::GetGameObjectLazy)
        .Method("GetObjectLazy", &Pool::GetObjectLazy)
        .Method("AddGameObject", &Pool::AddGameObject)
        .Method("AddObject", &Pool::AddObject)
        .Method("GetSafeInstanceID", &Pool::GetSafeInstanceID)
        .Method("RemoveGameObject", &Pool::RemoveGameObject)
        .Method("RemoveObject", &Pool::RemoveObject)
        .Method("RemoveGameObjectByID", &Pool::RemoveGameObjectByID)
        .Method("RemoveObjectByID", &Pool::RemoveObjectByID)
        .Method("IsValid", &Pool::IsValid)
        .Method("ClearDirtyObject", &Pool::ClearDirtyObject)
        .Method("ClearAllObject", &Pool::ClearAllObject)
        .Method("AddTypeKey", [](Pool& p, std::string key, Type t) { p.AddTypeKey(std::move(key), t.type); })
        .Method("EnableEditorLog", &Pool::EnableEditorLog);
}

void RegisterPoolState(lua::ClassBuilder<Pool>& c) {
    c.Method("SetActive", &Pool::SetActive)
        .Method("SetCheckActive", &Pool::SetCheckActive)
        .Method("GetIsActive", &Pool::GetIsActive)
        .Method("GetIsActiveInHierarchy", &Pool::GetIsActiveInHierarchy)
        .Method("SetName", &Pool::SetName)
        .Method("SetTag", &Pool::SetTag)
        .Method("SetLayer", &Pool::SetLayer)
        .Method("SetLayerMask", &Pool::SetLayerMask)
        .Method("SetLayerByParent", &Pool::SetLayerByParent)
        .Method("Hide", &Pool::Hide)
        .Method("DontDestroyOnLoadGameObjectID", &Pool::DontDestroyOnLoadGameObjectID)
        .Method("SetLuaFilePath", &Pool::SetLuaFilePath);
}

void RegisterPoolPose(lua::ClassBuilder<Pool>& c) {
    c.Method("SetPosition", &Pool::SetPosition)
        .Method("SetLocalPosition", &Pool::SetLocalPosition)
        .Method("SetScale", &Pool::SetScale)
        .Method("SetRotation", &Pool::SetRotation)
        .Method("SetEulerRotation", &Pool::SetEulerRotation)
        .Method("SetLocalRotation", &Pool::SetLocalRotation)
        .Method("SetLocalEulerRotation", &Pool::SetLocalEulerRotation)
        .Method("SetForward", &Pool::SetForward)
        .Method("RotateUp", &Pool::RotateUp)
        .Method("LookAt", lua::Overload<void(int, int)>(&Pool::LookAt))
        .Method("LookAt", lua::Overload<void(int, float, float, float)>(&Pool::LookAt))
        .Method("LookAt", lua::Overload<void(int, float, float, float, float, float, float)>(&Pool::LookAt))
        .Method("BindPostion", &Pool::BindPostion)
        .Method("SetTransformZero", &Pool::SetTransformZero)
        .Method("SetLocalTransformZero", &Pool::SetLocalTransformZero)
        .Method("SetParent", &Pool::SetParent)
        .Method("SetUIPosition", &Pool::SetUIPosition)
        .Method("SetUIEffectOrder", &Pool::SetUIEffectOrder)
        .Method("GetSiblingIndex", &Pool::GetSiblingIndex)
        .Method("SetSiblingIndex", &Pool::SetSiblingIndex)
        .Method("SetAsFirstSibling", &Pool::SetAsFirstSibling)
        .Method("SetAsLastSibling", &Pool::SetAsLastSibling)
        .Method("GetPostion", &Pool::GetPostion)
        .Method("GetGameObjectPosition", &Pool::GetGameObjectPosition)
        .Method("GetGameObjectEulerAngles", &Pool::GetGameObjectEulerAngles)
        .Method("GetGameObjectScale", &Pool::GetGameObjectScale)
        .Method("GetGameObjectRotation", &Pool::GetGameObjectRotation);
}

void RegisterPoolComponents(lua::ClassBuilder<Pool>& c) {
    c.Method("GetComponent", [](Pool& p, int id, Type t) { return p.GetComponent(id, *t.type); })
        .Method("AddComponent", [](Pool& p, int id, Type t) { return p.AddComponent(id, *t.type); })
        .Method("TryGetComponent", [](Pool& p, int id, Type t) { return p.TryGetComponent(id, *t.type); })
        .Method("GetComponentInParent",
                [](Pool& p, int id, Type t) { return p.GetComponentInParent(id, *t.type); })
        .Method("GetComponentInParentUpOrder",
                [](Pool& p, int id, Type t, bool self) {
                    return p.GetComponentInParentUpOrder(id, *t.type, self);
                })
        .Method("GetComponentInParentDownOrder",
                [](Pool& p, int id, Type t) { return p.GetComponentInParentDownOrder(id, *t.type); })
        .Method("GetComponentsInParent",
                [](Pool& p, int id, Type t, bool inactive) {
                    return p.GetComponentsInParent(id, *t.type, inactive);
                })
        .Method("GetComponentsInParentUpOrder",
                [](Pool& p, int id, Type t) { return p.GetComponentsInParentUpOrder(id, *t.type); })
        .Method("GetComponentsInParentDownOrder",
                [](Pool& p, int id, Type t) { return p.GetComponentsInParentDownOrder(id, *t.type); })
        .Method("GetComponentInChildren",
                [](Pool& p, int id, Type t, bool inactive) {
                    return p.GetComponentInChildren(id, *t.type, inactive);
                })
        .Method("GetComponentsInChildren", [](Pool& p, int id, Type t, bool inactive) {
            return p.GetComponentsInChildren(id, *t.type, inactive);
        });
}

void RegisterPoolObjects(lua::ClassBuilder<Pool>& c) {
    c.Method("Find", &Pool::Find)
        .Method("FindChild", &Pool::FindChild)
        .Method("FindInChildByName", &Pool::FindInChildByName)
        .Method("FindInSceneByRootName", &Pool::FindInSceneByRootName)
        .Method("FindInSceneByRootID", &Pool::FindInSceneByRootID)
        .Method("CreateGameObject", &Pool::CreateGameObject)
        .Method("CreateGameObjectID", &Pool::CreateGameObjectID)
        .Method("CreateSceneGoByRootID", &Pool::CreateSceneGoByRootID)
        .Method("CreateSceneGoByRootName", &Pool::CreateSceneGoByRootName)
        .Method("CreateItemObject", &Pool::CreateItemObject)
        .Method("CreateItemObjectID", &Pool::CreateItemObjectID)
        .Method("AddChildByID", lua::Overload<int(int, int)>(&Pool::AddChildByID))
        .Method("AddChildByID", lua::Overload<int(int)>(&Pool::AddChildByID))
        .Method("DestroyGameObjectID", &Pool::DestroyGameObjectID)
        .Method("DestroyObjectID", &Pool::DestroyObjectID)
        .Method("DestroyUIGameObjectID", &Pool::DestroyUIGameObjectID);
}

void RegisterPoolCell(lua::Registry& reg) {
    using Call = PoolCell::DestroyCall;
    reg.Class<PoolCell>("Game.Vek.PoolCell")
        .Method("SetPath", &PoolCell::SetPath)
        .Method("GetPath", &PoolCell::GetPath)
        .Method("SetOwner", &PoolCell::SetOwner)
        // A script function given as a destroy callback keeps its identity for removal.
        .Method("AddOnDestroyCall", [](PoolCell& c, lua::FunctionHandle f) { c.AddOnDestroyCall(Call(f)); })
        .Method("RemoveOnDestroyCall",
                [](PoolCell& c, lua::FunctionHandle f) { c.RemoveOnDestroyCall(Call(f)); })
        .Method("AddOnDestroyLuaCall", &PoolCell::AddOnDestroyLuaCall)
        .Method("RemoveOnDestroyLuaCall", &PoolCell::RemoveOnDestroyLuaCall);
}

void RegisterPoolEvents(lua::Registry& reg) {
    reg.Class<Pool>("Game.Vek.CSGameIDPool")
        .Method("AddEventClick", &Pool::AddEventClick)
        .Method("AddEventLongClick", &Pool::AddEventLongClick)
        .Method("AddEventLongUpClick", &Pool::AddEventLongUpClick)
        .Method("AddEventPress", &Pool::AddEventPress)
        .Method("AddEventDrag", &Pool::AddEventDrag)
        .Method("AddEventDragStart", &Pool::AddEventDragStart)
        .Method("AddEventDragEnd", &Pool::AddEventDragEnd)
        .Method("AddEventDrop", &Pool::AddEventDrop)
        .Method("AddButtonEventClick", &Pool::AddButtonEventClick, lua::Default(false));
}

}  // namespace

void RegisterScriptApiIdPoolTypes() {
    vessa::TypeRegistry::Register<PoolCell>();
}

void RegisterScriptApiIdPool(lua::Registry& reg) {
    RegisterScriptApiIdPoolTypes();
    auto pool = reg.Class<Pool>("Game.Vek.CSGameIDPool");
    RegisterPoolRegistry(pool);
    RegisterPoolState(pool);
    RegisterPoolPose(pool);
    RegisterPoolComponents(pool);
    RegisterPoolObjects(pool);
    RegisterPoolCell(reg);
    RegisterPoolEvents(reg);
}

}  // namespace Game::Vek
