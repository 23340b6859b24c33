#include "bridges/SdkRegistration.h"

#include "bridges/PavoSdkCallback.h"
#include "bridges/TamvoSdkBridgeStandIn.h"
#include "bridges/ZtPavoSDK.h"
#include "bridges/ZtSDKInterface.h"
#include "bridges/ZtSDKInterface_PCSDK.h"
#include "bridges/ZtSDKJsonDefine.h"
#include "lua/Binding.h"

namespace Game::SDK {

namespace {

void RegisterFacade(lua::Registry& reg) {
    using I = ZtSDKInterface;
    reg.Class<I>("Game.SDK.ZtSDKInterface")
        .Constructor<>()
        .StaticProperty("Instance", &I::Instance)
        .Method("Init", &I::Init)
        .Method("Login", &I::Login)
        .Method("Logout", &I::Logout)
        .Method("SetRoleInfo", &I::SetRoleInfo)
        .Method("Pay", &I::Pay)
        .Method("InvokeSDKMethod", &I::InvokeSDKMethod)
        .Method("GetPushId", &I::GetPushId)
        .Method("GetUUID", &I::GetUUID)
        .Method("isEmulator", &I::isEmulator)
        .Method("Scan", &I::Scan)
        .Method("Escape", &I::Escape)
        .Method("RecordPointEvent", &I::RecordPointEvent)
        .Method("PlayVideo", &I::PlayVideo)
        .Method("openWeb", &I::openWeb)
        .Method("CommonFunction1", &I::CommonFunction1)
        .Method("CommonFunction2", &I::CommonFunction2)
        .Method("CommonFunction3", &I::CommonFunction3)
        .Method("GetWebSDKInitArgs", &I::GetWebSDKInitArgs)
        .Method("GetIsShowPrivateUserInfo", &I::GetIsShowPrivateUserInfo)
        .Method("WebSDK_Common_Func1", &I::WebSDK_Common_Func1)
        .Method("GetPCSDKInitArgs", &I::GetPCSDKInitArgs);
}

void RegisterComponents(lua::Registry& reg) {
    // Internal, but scripts read it through ZtPavoSDK.tamvoSdkCallback.
    reg.Class<PavoSdkCallback>("PavoSdkCallback");
    using Z = ZtPavoSDK;
    reg.Class<Z>("Game.SDK.ZtPavoSDK")
        .StaticProperty("Instance", &Z::Instance)
        .StaticProperty("Phone_SDK_Obj_Name", [] { return Z::Phone_SDK_Obj_Name; })
        .Method("DoWebSDKInit", &Z::DoWebSDKInit)
        .Field("onInitSuccess", &Z::onInitSuccess)
        .Field("onInitFailed", &Z::onInitFailed)
        .Field("onLoginSuccess", &Z::onLoginSuccess)
        .Field("onLoginFailed", &Z::onLoginFailed)
        .Field("onLogout", &Z::onLogout)
        .Field("onPaySuccess", &Z::onPaySuccess)
        .Field("onPayFailed", &Z::onPayFailed)
        .Field("onInvokeMethod", &Z::onInvokeMethod)
        .Field("onGetPushID", &Z::onGetPushID)
        .Field("onGetUUID", &Z::onGetUUID)
        .Field("onClickAndroidBack", &Z::onClickAndroidBack)
        .Field("onGameExit", &Z::onGameExit)
        .Field("onChannelExit", &Z::onChannelExit)
        .Field("onGetUserWebSDKInitArgs", &Z::onGetUserWebSDKInitArgs)
        .Field("onMinSDKInvokeMethod", &Z::onMinSDKInvokeMethod)
        .Field("onGetPCSDKInitArgs", &Z::onGetPCSDKInitArgs)
        .Field("onPCSDKInvokeMethod", &Z::onPCSDKInvokeMethod)
        // Read-only: the handlers are subscribed to this component; replacing it would orphan them.
        .Property("tamvoSdkCallback", [](const Z& z) { return z.tamvoSdkCallback.Get(); });
}

void RegisterDesktopFacade(lua::Registry& reg) {
    using P = ZtSDKInterface_PCSDK;
    reg.Class<P>("Game.SDK.ZtSDKInterface_PCSDK")
        .StaticProperty("Instance", &P::Instance)
        .Method("InitCallback", &P::InitCallback)
        .Method("RemoveCallback", &P::RemoveCallback)
        .Method("Init", &P::Init)
        .Method("Login", &P::Login)
        .Method("SetRoleInfo", &P::SetRoleInfo)
        .Method("Pay", &P::Pay)
        .Method("RecordPointEvent_PC", &P::RecordPointEvent_PC)
        .Method("Logout", &P::Logout)
        .Method("GetPushId", &P::GetPushId)
        .Method("Scan", &P::Scan)
        .Method("Escape", &P::Escape)
        .Method("PlayVideo", &P::PlayVideo)
        .Method("openWeb", &P::openWeb)
        .Method("CommonFunction1", &P::CommonFunction1)
        .Method("CommonFunction2", &P::CommonFunction2)
        .Method("CommonFunction3", &P::CommonFunction3)
        .Method("GetWebSDKInitArgs", &P::GetWebSDKInitArgs)
        .Method("GetIsShowPrivateUserInfo", &P::GetIsShowPrivateUserInfo)
        .Method("WebSDK_Common_Func1", &P::WebSDK_Common_Func1)
        .Method("GetPCSDKInitArgs", &P::GetPCSDKInitArgs)
        .Method("PCSDK_OnSdkCallbackHandle", &P::PCSDK_OnSdkCallbackHandle)
        .Method("InvokeSDKMethod_PC", &P::InvokeSDKMethod_PC)
        .Method("IsSupportOneTapPay", &P::IsSupportOneTapPay)
        .Method("isEmulator", &P::isEmulator)
        .Method("GetUUID", &P::GetUUID);

    auto keys = reg.Class<ZtSDKJsonDefine>("Game.SDK.ZtSDKJsonDefine");
#define VESSA_ZT_SDK_JSON_KEY_PROPERTY(name, text) \
    keys.StaticProperty(#name, [] { return std::string(ZtSDKJsonDefine::name); });
    VESSA_ZT_SDK_JSON_KEYS(VESSA_ZT_SDK_JSON_KEY_PROPERTY)
#undef VESSA_ZT_SDK_JSON_KEY_PROPERTY
}

}  // namespace

void RegisterSdk(lua::Registry& reg) {
    ZtPavoSDK::RegisterTypes();
    TamvoSdkBridgeStandIn& standIn = TamvoSdkBridgeStandIn::Instance();
    if (!standIn.installed()) standIn.Install();
    RegisterFacade(reg);
    RegisterComponents(reg);
    RegisterDesktopFacade(reg);
}

}  // namespace Game::SDK
