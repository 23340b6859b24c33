// Game.SDK.ZtPavoSDK: the component that hands the publisher SDK's answers to the scripts. It sits
// with its PavoSdkCallback on the persistent object "TamvoSdkCallback", subscribes one handler to
// each of the callback's sixteen events and turns each event into one compact JSON text for one of
// the seventeen script callbacks (the last two, for the desktop SDK, are never called here). A
// handler whose callback is unset builds nothing; a callback that fails is logged and the delivery
// goes on. Re-creating the component (after a destroy) reuses the callback component on the object
// and a destroyed component unsubscribes its handlers, so every message reaches the scripts once.
// Main thread only.
#pragma once

#include <array>
#include <string>

#include "bridges/OnSDKBackString.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class PavoSdkCallback;

namespace Game::SDK {

class ZtPavoSDK : public vessa::Behaviour {
    VESSA_OBJECT(ZtPavoSDK, vessa::Behaviour)
public:
    static inline const std::string Phone_SDK_Obj_Name = "TamvoSdkCallback";

    ZtPavoSDK() = default;
    // A copy starts without script callbacks and subscriptions, as a new component does.
    ZtPavoSDK(const ZtPavoSDK& o) : vessa::Behaviour(o) {}

    // The live component; created on first read on "TamvoSdkCallback" (found or made, kept across
    // scene loads). SDK messages are received only after it was read once.
    static ZtPavoSDK* Instance();
    // Enters the component types and the receivers into the engine's type registry (once).
    static void RegisterTypes();

    // Web-SDK builds only; nothing on Android.
    void DoWebSDKInit() {}

    OnSDKBackString onInitSuccess, onInitFailed, onLoginSuccess, onLoginFailed, onLogout, onPaySuccess,
        onPayFailed, onInvokeMethod, onGetPushID, onGetUUID, onClickAndroidBack, onGameExit, onChannelExit,
        onGetUserWebSDKInitArgs, onMinSDKInvokeMethod, onGetPCSDKInitArgs, onPCSDKInvokeMethod;

    std::string emptyJsonString;
    std::string successJsonString;
    vessa::Ref<PavoSdkCallback> tamvoSdkCallback;

    // ---- the event handlers ----
    void initSucc();
    void initSucc_iOS(bool isVertify, const std::string& vertifyKey, const std::string& accessToken,
                      const std::string& tvAccessToken, const std::string& adv, const std::string& ad,
                      const std::string& fusionAppId, const std::string& fusionAppKey,
                      const std::string& oUrl);
    void initFailure(int32_t errorCode, const std::string& errorMsg);
    void loginSucc(const std::string& uid, const std::string& token, const std::string& userName);
    void loginFailure(int32_t errorCode, const std::string& errorMsg);
    void onLogoutSucc();
    void onGameExitBack();
    void onChannelExitBack();
    void paySucc();
    void payFailure(int32_t errorCode, const std::string& errorMsg);
    void onGetPushToken(const std::string& pushToken);
    void onCompatCallback(const std::string& jsonParams);
    void onClickAndroidBackKey();
    void onGetUUIDBack(const std::string& uuid);
    void onGetUserInitArgsBack(const std::string& jsonParams);
    void onMinSDKInvokeMethodBack(const std::string& jsonParams);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    template <class Build>
    void Deliver(const OnSDKBackString& callback, const char* name, Build&& build);
    void Subscribe();
    void Unsubscribe();

    static vessa::Ref<ZtPavoSDK> m_instance;
    std::array<int, 16> subscriptions_{};
    bool subscribed_ = false;
};

}  // namespace Game::SDK
