#include "bridges/ZtPavoSDK.h"

#include <exception>
#include <mutex>

#include <nlohmann/json.hpp>

#include "bridges/PavoSdkAgent.h"
#include "bridges/PavoSdkCallback.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Debug.h"
#include "lua/Exception.h"

namespace Game::SDK {

vessa::Ref<ZtPavoSDK> ZtPavoSDK::m_instance;

namespace {

using Json = nlohmann::ordered_json;

std::string Dump(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string ErrorText(int32_t errorCode, const std::string& errorMsg) {
    Json j;
    j["errorCode"] = errorCode;
    j["errorMsg"] = errorMsg;
    return Dump(j);
}

std::string OneMember(const char* key, const std::string& value) {
    Json j;
    j[key] = value;
    return Dump(j);
}

}  // namespace

void ZtPavoSDK::RegisterTypes() {
    static std::once_flag once;
    std::call_once(once, [] { vessa::TypeRegistry::Register<ZtPavoSDK>(); });
    PavoSdkCallback::RegisterTypes();
}

ZtPavoSDK* ZtPavoSDK::Instance() {
    if (ZtPavoSDK* live = m_instance.Get()) return live;
    RegisterTypes();
    vessa::GameObject* host = vessa::GameObject::Find(Phone_SDK_Obj_Name);
    if (!host) host = vessa::GameObject::Create(Phone_SDK_Obj_Name);
    vessa::Object::DontDestroyOnLoad(host);
    ZtPavoSDK* sdk = host->AddComponent<ZtPavoSDK>();
    m_instance = sdk;
    return sdk;
}

void ZtPavoSDK::Awake() {
    // Get or add: a component made again on the same object must not add a second receiver, which
    // would deliver every message twice.
    PavoSdkCallback* callback = GetComponent<PavoSdkCallback>();
    if (!callback && gameObject()) callback = gameObject()->AddComponent<PavoSdkCallback>();
    tamvoSdkCallback = callback;
    Subscribe();
    emptyJsonString.clear();  // the JSON writer's text of a value without type
    successJsonString = OneMember("msg", "success");
}

void ZtPavoSDK::OnDestroy() {
    Unsubscribe();
    for (OnSDKBackString* cb : {&onInitSuccess, &onInitFailed, &onLoginSuccess, &onLoginFailed, &onLogout,
                                &onPaySuccess, &onPayFailed, &onInvokeMethod, &onGetPushID, &onGetUUID,
                                &onClickAndroidBack, &onGameExit, &onChannelExit, &onGetUserWebSDKInitArgs,
                                &onMinSDKInvokeMethod, &onGetPCSDKInitArgs, &onPCSDKInvokeMethod})
        cb->Dispose();
    if (m_instance.Get() == this) m_instance = nullptr;
}

void ZtPavoSDK::Subscribe() {
    PavoSdkCallback* c = tamvoSdkCallback.Get();
    if (!c || subscribed_) return;
    subscriptions_ = {
        c->InitSuccEvent.Add([this] { initSucc(); }),
        c->InitSuccEvent_IOS.Add([this](bool v, std::string a, std::string b, std::string d, std::string e,
                                        std::string f, std::string g, std::string h,
                                        std::string i) { initSucc_iOS(v, a, b, d, e, f, g, h, i); }),
        c->InitFailureEvent.Add([this](int32_t code, std::string msg) { initFailure(code, msg); }),
        c->LoginSuccEvent.Add(
            [this](std::string uid, std::string token, std::string name) { loginSucc(uid, token, name); }),
        c->LoginFailureEvent.Add([this](int32_t code, std::string msg) { loginFailure(code, msg); }),
        c->LogoutEvent.Add([this] { onLogoutSucc(); }),
        c->GameExitEvent.Add([this] { onGameExitBack(); }),
        c->ChannelExitEvent.Add([this] { onChannelExitBack(); }),
        c->PaySuccEvent.Add([this] { paySucc(); }),
        c->PayFailureEvent.Add([this](int32_t code, std::string msg) { payFailure(code, msg); }),
        c->GetPushTokenEvent.Add([this](std::string token) { onGetPushToken(token); }),
        c->CompatCallbackEvent.Add([this](std::string json) { onCompatCallback(json); }),
        c->BackKeyEvent.Add([this] { onClickAndroidBackKey(); }),
        c->GetUUIDEvent.Add([this](std::string uuid) { onGetUUIDBack(uuid); }),
        c->GetWebSDKUserInitArgsBackEvent.Add([this](std::string json) { onGetUserInitArgsBack(json); }),
        c->MinSDKInvokeBackEvent.Add([this](std::string json) { onMinSDKInvokeMethodBack(json); }),
    };
    subscribed_ = true;
}

void ZtPavoSDK::Unsubscribe() {
    PavoSdkCallback* c = tamvoSdkCallback.Get();
    if (!subscribed_) return;
    subscribed_ = false;
    if (!c) return;  // the callback component went first; its events went with it
    const auto& s = subscriptions_;
    c->InitSuccEvent.Remove(s[0]);
    c->InitSuccEvent_IOS.Remove(s[1]);
    c->InitFailureEvent.Remove(s[2]);
    c->LoginSuccEvent.Remove(s[3]);
    c->LoginFailureEvent.Remove(s[4]);
    c->LogoutEvent.Remove(s[5]);
    c->GameExitEvent.Remove(s[6]);
    c->ChannelExitEvent.Remove(s[7]);
    c->PaySuccEvent.Remove(s[8]);
    c->PayFailureEvent.Remove(s[9]);
    c->GetPushTokenEvent.Remove(s[10]);
    c->CompatCallbackEvent.Remove(s[11]);
    c->BackKeyEvent.Remove(s[12]);
    c->GetUUIDEvent.Remove(s[13]);
    c->GetWebSDKUserInitArgsBackEvent.Remove(s[14]);
    c->MinSDKInvokeBackEvent.Remove(s[15]);
}

template <class Build>
void ZtPavoSDK::Deliver(const OnSDKBackString& callback, const char* name, Build&& build) {
    // A copy: the callback may replace itself, or destroy this component, while it runs.
    OnSDKBackString cb = callback;
    if (!cb.IsAlive()) return;
    std::string text = build();
    try {
        cb.Call(text);
    } catch (const std::exception& e) {
        vessa::Debug::LogError(std::string("ZtPavoSDK: script callback ") + name + " failed: " + e.what());
    }
}

void ZtPavoSDK::initSucc() {
    Deliver(onInitSuccess, "onInitSuccess", [&] { return successJsonString; });
}

void ZtPavoSDK::initSucc_iOS(bool isVertify, const std::string& vertifyKey, const std::string& accessToken,
                             const std::string& tvAccessToken, const std::string& adv, const std::string& ad,
                             const std::string& fusionAppId, const std::string& fusionAppKey,
                             const std::string& oUrl) {
    Deliver(onInitSuccess, "onInitSuccess", [&] {
        Json j;
        j["msg"] = "success";
        j["isVertify"] = isVertify ? "true" : "false";
        j["vertifyKey"] = vertifyKey;
        j["accessToken"] = accessToken;
        j["tvAccessToken"] = tvAccessToken;
        j["adv"] = adv;
        j["ad"] = ad;
        j["fusion_app_id"] = fusionAppId;
        j["fusion_app_key"] = fusionAppKey;
        j["o_url"] = oUrl;
        return Dump(j);
    });
}

void ZtPavoSDK::initFailure(int32_t errorCode, const std::string& errorMsg) {
    Deliver(onInitFailed, "onInitFailed", [&] { return ErrorText(errorCode, errorMsg); });
}

void ZtPavoSDK::loginSucc(const std::string& uid, const std::string& token, const std::string& userName) {
    Deliver(onLoginSuccess, "onLoginSuccess", [&] {
        Json j;
        j["account"] = userName;
        j["uid"] = uid;
        j["token"] = token;
        return Dump(j);
    });
}

void ZtPavoSDK::loginFailure(int32_t errorCode, const std::string& errorMsg) {
    Deliver(onLoginFailed, "onLoginFailed", [&] { return ErrorText(errorCode, errorMsg); });
}

void ZtPavoSDK::onLogoutSucc() {
    Deliver(onLogout, "onLogout", [&] { return successJsonString; });
}

void ZtPavoSDK::onGameExitBack() {
    Deliver(onGameExit, "onGameExit", [&] { return emptyJsonString; });
}

void ZtPavoSDK::onChannelExitBack() {
    Deliver(onChannelExit, "onChannelExit", [&] { return emptyJsonString; });
}

void ZtPavoSDK::paySucc() {
    Deliver(onPaySuccess, "onPaySuccess", [&] { return successJsonString; });
}

void ZtPavoSDK::payFailure(int32_t errorCode, const std::string& errorMsg) {
    Deliver(onPayFailed, "onPayFailed", [&] { return ErrorText(errorCode, errorMsg); });
}

void ZtPavoSDK::onGetPushToken(const std::string& pushToken) {
    Deliver(onGetPushID, "onGetPushID", [&] { return OneMember("pushToken", pushToken); });
}

void ZtPavoSDK::onCompatCallback(const std::string& jsonParams) {
    Deliver(onInvokeMethod, "onInvokeMethod", [&] { return OneMember("InvokeBackJson", jsonParams); });
}

void ZtPavoSDK::onClickAndroidBackKey() {
    Deliver(onClickAndroidBack, "onClickAndroidBack", [&] { return emptyJsonString; });
}

void ZtPavoSDK::onGetUUIDBack(const std::string& uuid) {
    Deliver(onGetUUID, "onGetUUID", [&] { return OneMember("uuid", uuid); });
}

void ZtPavoSDK::onGetUserInitArgsBack(const std::string& jsonParams) {
    // The agent keeps the arguments whether or not a script listens; unreadable ones throw here and
    // the receiver logs the message as dropped.
    PavoSdkAgent::GetInstance()->SetWebSDKInitArgs(jsonParams);
    Deliver(onGetUserWebSDKInitArgs, "onGetUserWebSDKInitArgs", [&] { return jsonParams; });
}

void ZtPavoSDK::onMinSDKInvokeMethodBack(const std::string& jsonParams) {
    Deliver(onMinSDKInvokeMethod, "onMinSDKInvokeMethod",
            [&] { return OneMember("InvokeBackJson", jsonParams); });
}

}  // namespace Game::SDK
