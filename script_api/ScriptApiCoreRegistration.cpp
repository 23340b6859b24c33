#include "script_api/ScriptApiCoreRegistration.h"

#include <string>
#include <string_view>

#include "engine/core/TypeRegistry.h"
#include "lua/Binding.h"
#include "script_api/CSGameIDPool.h"
#include "script_api/CSToLuaInterManager.h"
#include "script_api/CsTools.h"
#include "script_api/CsToolsScene.h"
#include "script_api/GameGlobal.h"
#include "script_api/PoolCell.h"
#include "script_api/ScriptComponentType.h"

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

void RegisterFacadeFlags(lua::ClassBuilder<CSToLuaInterManager>& c) {
    using M = CSToLuaInterManager;
    c.StaticProperty("isAndroid", &M::isAndroid)
        .StaticProperty("isIOS", &M::isIOS)
        .StaticProperty("isWin", &M::isWin)
        .StaticProperty("isEditor", &M::isEditor)
        .StaticProperty("isWinPublish", &M::isWinPublish)
        .StaticProperty("isWinGSPublish", &M::isWinGSPublish)
        .StaticProperty("isWinDownloadDev", &M::isWinDownloadDev)
        .StaticField("isWinUseBundleLua", &M::isWinUseBundleLua)
        .StaticField("isEditorLoad", &M::isEditorLoad)
        .StaticField("isEditorLoadUI", &M::isEditorLoadUI)
        .StaticField("isEditorUseOptConfig", &M::isEditorUseOptConfig)
        .StaticField("isEditorShenHe", &M::isEditorShenHe)
        .StaticField("isEditorDownload", &M::isEditorDownload)
        .StaticField("isSupportRecordMP4Screen", &M::isSupportRecordMP4Screen)
        .StaticField("isUsePCSDK", &M::isUsePCSDK)
        .StaticField("isPCSDK_Tamvo", &M::isPCSDK_Tamvo)
        .StaticField("isPCSDK_TamvoGS", &M::isPCSDK_TamvoGS)
        .StaticField("isPCSDK_TamvoGA", &M::isPCSDK_TamvoGA)
        .StaticField("isPCSDK_QQGame", &M::isPCSDK_QQGame)
        .StaticField("isPCSDK_Steam", &M::isPCSDK_Steam)
        .StaticField("isPCSDK_YYGame", &M::isPCSDK_YYGame)
        .StaticField("isPCSDK_Qihoo", &M::isPCSDK_Qihoo)
        .StaticField("isPCSDK_SpringGame", &M::isPCSDK_SpringGame)
        .StaticField("isPCSDK_ShunWang", &M::isPCSDK_ShunWang)
        .StaticField("isPCSDK_Game2144", &M::isPCSDK_Game2144)
        .StaticProperty("isKelp", &M::isKelp)
        .StaticProperty("isDevelopBuild", &M::isDevelopBuild)
        .StaticProperty("isPad", &M::isPad)
        .StaticProperty("isScreenKeyboardSupport", &M::isScreenKeyboardSupport)
        .StaticProperty("getScreenKeyboardArea", &M::getScreenKeyboardArea)
        .StaticProperty("getScreenKeyboardHeight", &M::getScreenKeyboardHeight)
        .StaticProperty("isScreenKeyboardVisible", &M::isScreenKeyboardVisible)
        .StaticProperty("isScreenKeyboardHideInput", &M::isScreenKeyboardHideInput)
        .StaticField("isUseUint64Userdata", &M::isUseUint64Userdata);
}

void RegisterFacade(lua::Registry& reg) {
    using M = CSToLuaInterManager;
    auto c = reg.Class<M>("Game.Vek.CSToLuaInterManager");
    c.StaticMethod("ReStartLuaVm", &M::ReStartLuaVm)
        .StaticMethod("ReleaseLuaVM", &M::ReleaseLuaVM)
        .StaticMethod("SetPosition", &M::SetPosition, lua::Default(false))
        .StaticMethod("SetEulerRotation", &M::SetEulerRotation, lua::Default(false))
        .StaticMethod("SetRotation", &M::SetRotation, lua::Default(false))
        .StaticMethod("SetScale", &M::SetScale)
        .StaticMethod("SetGameObjectParent", &M::SetGameObjectParent)
        .StaticMethod("SetGameObjectTransformZero", &M::SetGameObjectTransformZero)
        .StaticMethod("SetGameObjectLocalTransformZero", &M::SetGameObjectLocalTransformZero)
        .StaticMethod("SetGameObjectLayer", &M::SetGameObjectLayer)
        // Transform first: nil then reaches the transform form, whose error names a transform.
        .StaticMethod("GetChild", lua::Overload<GameObject*(Transform*, std::string_view)>(&M::GetChild))
        .StaticMethod("GetChild", lua::Overload<GameObject*(GameObject*, std::string_view)>(&M::GetChild))
        .StaticMethod("AddChild", lua::Overload<GameObject*(GameObject*)>(&M::AddChild))
        .StaticMethod("AddChild", lua::Overload<GameObject*(GameObject*, GameObject*)>(&M::AddChild))
        .StaticMethod("GetZonePackageTag", &M::GetZonePackageTag)
        .StaticMethod("PlayMovie", &M::PlayMovie, lua::Default(3, 3))
        .StaticMethod("SelkGC", &M::SelkGC)
        .StaticMethod("AddFrameFPS", &M::AddFrameFPS)
        .StaticMethod("HideFrameFPS", &M::HideFrameFPS)
        .StaticMethod("ShowDebugNetDelay", &M::ShowDebugNetDelay)
        .StaticMethod("AdjustFrameFPSRect", &M::AdjustFrameFPSRect)
        .StaticMethod("SetKelpFPSShadow", &M::SetKelpFPSShadow)
        .StaticMethod("EnableDebugUWA", &M::EnableDebugUWA)
        .StaticProperty("intZonePackageTag", [] { return M::intZonePackageTag; });
    RegisterFacadeFlags(c);
}

void RegisterCsToolsScene(lua::Registry& reg) {
    using S = CsToolsScene;
    // The same script class as the text and time helpers: a second block of its members.
    reg.Class<CsTools>("Game.Vek.CsTools")
        .StaticMethod("AddChild", lua::Overload<GameObject*(GameObject*)>(&S::AddChild))
        .StaticMethod("AddChild", lua::Overload<GameObject*(GameObject*, GameObject*)>(&S::AddChild))
        .StaticMethod("SetParent", lua::Overload<void(GameObject*, GameObject*)>(&S::SetParent))
        .StaticMethod("SetParent", lua::Overload<void(Transform*, Transform*)>(&S::SetParent))
        .StaticMethod("SetLayer", &S::SetLayer);
}

void RegisterGameGlobal(lua::Registry& reg) {
    reg.Class<GameGlobal>("GameGlobal")
        .StaticMethod("SetRoleByID", &GameGlobal::SetRoleByID)
        .StaticMethod("SetRole", &GameGlobal::SetRole)
        .StaticProperty("roleObj", &GameGlobal::roleObj)
        .StaticProperty("roleTrs", &GameGlobal::roleTrs)
        .StaticField("bDebugMode", &GameGlobal::bDebugMode);
}

}  // namespace

void RegisterScriptApiCoreTypes() {
    vessa::TypeRegistry::Register<PoolCell>();
}

void RegisterScriptApiCore(lua::Registry& reg) {
    RegisterScriptApiCoreTypes();
    auto pool = reg.Class<Pool>("Game.Vek.CSGameIDPool");
    RegisterPoolRegistry(pool);
    RegisterPoolState(pool);
    RegisterPoolPose(pool);
    RegisterPoolComponents(pool);
    RegisterPoolObjects(pool);
    RegisterPoolCell(reg);
    RegisterFacade(reg);
    RegisterCsToolsScene(reg);
    RegisterGameGlobal(reg);
}

}  // namespace Game::Vek
