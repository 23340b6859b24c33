#include "script_api/facade/FacadeRegistration.h"

#include <string>
#include <string_view>
#include "lua/Binding.h"
#include "script_api/facade/CSToLuaInterManager.h"
#include "script_api/facade/GameGlobal.h"

namespace Game::Vek {

namespace {

using vessa::GameObject;
using vessa::Transform;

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

void RegisterGameGlobal(lua::Registry& reg) {
    reg.Class<GameGlobal>("GameGlobal")
        .StaticMethod("SetRoleByID", &GameGlobal::SetRoleByID)
        .StaticMethod("SetRole", &GameGlobal::SetRole)
        .StaticProperty("roleObj", &GameGlobal::roleObj)
        .StaticProperty("roleTrs", &GameGlobal::roleTrs)
        .StaticField("bDebugMode", &GameGlobal::bDebugMode);
}

}  // namespace

void RegisterScriptApiFacade(lua::Registry& reg) {
    RegisterFacade(reg);
    RegisterGameGlobal(reg);
}

}  // namespace Game::Vek
