// PavoSdkCallback: receives the publisher SDK's answers, posted by the native side as messages to
// the persistent object "TamvoSdkCallback", and sorts them by action code into events (init,
// login, logout, payment, exit, push token, named-call answer, back key, device id) that ZtPavoSDK
// turns into script callbacks. Failures of actions that report nothing on failure, unknown action
// codes and unknown exit types are dropped quietly. A message that cannot be read is logged and
// dropped, and whatever a listener throws is logged: one bad message never stops the ones after it.
// The message texts may carry account tokens, so they are never logged. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "lua/Event.h"

class PavoSdkCallback : public vessa::Behaviour {
    VESSA_OBJECT(PavoSdkCallback, vessa::Behaviour)
public:
    static constexpr int32_t INIT = 1;
    static constexpr int32_t LOGIN = 2;
    static constexpr int32_t LOGOUT = 3;
    static constexpr int32_t PAY = 4;
    static constexpr int32_t EXIT = 5;
    static constexpr int32_t PUSH = 6;
    static constexpr int32_t COMPAT_CALLBACK = 7;
    static constexpr int32_t BACK = 8;
    static constexpr int32_t UUID = 16;
    static constexpr int32_t CODE_SUCC = 0;
    static constexpr int32_t EXIT_TYPE_GAME = 1;
    static constexpr int32_t EXIT_TYPE_CHANNEL = 2;

    PavoSdkCallback() = default;
    // A copy starts without listeners: they belong to the components of the original's object.
    PavoSdkCallback(const PavoSdkCallback& o) : vessa::Behaviour(o) {}

    lua::Event<> InitSuccEvent;
    // isVertify, vertifyKey, accessToken, tv_access_token, adv, ad, fusion_app_id, fusion_app_key,
    // o_url. Raised by the iOS SDK only.
    lua::Event<bool, std::string, std::string, std::string, std::string, std::string, std::string,
               std::string, std::string>
        InitSuccEvent_IOS;
    lua::Event<int32_t, std::string> InitFailureEvent;                 // errorCode, errorMsg
    lua::Event<std::string, std::string, std::string> LoginSuccEvent;  // uid, token, userName
    lua::Event<int32_t, std::string> LoginFailureEvent;
    lua::Event<> LogoutEvent;
    lua::Event<> PaySuccEvent;
    lua::Event<int32_t, std::string> PayFailureEvent;
    lua::Event<> GameExitEvent;
    lua::Event<> ChannelExitEvent;
    lua::Event<std::string> GetPushTokenEvent;
    lua::Event<std::string> CompatCallbackEvent;
    lua::Event<> BackKeyEvent;
    lua::Event<std::string> GetUUIDEvent;
    lua::Event<std::string> GetWebSDKUserInitArgsBackEvent;
    lua::Event<std::string> MinSDKInvokeBackEvent;

    // ---- message receivers (method names the native side posts to) ----
    void onTamvoMessageCallback(const std::string& data);
    void _MyIOS_FIELD_Wrap_SDK_TamvoMessageCallback(const std::string& data);
    void _MyIOS_FIELD_Wrap_SDK_GetUserInitArgsCallback(const std::string& data);
    void _MyIOS_FIELD_Wrap_SDK_MinSDKInvokeCallback(const std::string& data);

    // The dispatch itself: throws for a text that is not a JSON object.
    void Dispatch(const std::string& data);

    // Enters the type and its four receivers into the engine's type registry (once).
    static void RegisterTypes();

protected:
    void OnDestroy() override;
};
