// Game.SDK.ZtSDKInterface_PCSDK: the desktop SDK facade. Its operations belong to the desktop
// build and do nothing in this client: the texts it gives are empty, the tests false, and GetUUID
// gives the stored id when one is set, else the engine's unique device identifier. One instance
// made on first use. Main thread only.
#pragma once

#include <optional>
#include <string>

namespace Game::SDK {

class ZtSDKInterface_PCSDK {
public:
    static ZtSDKInterface_PCSDK* Instance();

    // Nothing in this client sets it.
    std::optional<std::string> m_uuid;

    void InitCallback() {}
    void RemoveCallback() {}
    void Init() {}
    void Login() {}
    void SetRoleInfo(const std::string& jsonData) {}
    void Pay(const std::string& jsonData) {}
    void RecordPointEvent_PC(const std::string& content, const std::string& type) {}
    void Logout() {}
    void GetPushId() {}
    void Scan(const std::string& ext) {}
    void Escape() {}
    void PlayVideo(const std::string& videoName, const std::string& suffix) {}
    void openWeb(const std::string& jsonData) {}
    void CommonFunction1(const std::string& jsonData) {}
    void CommonFunction2(const std::string& jsonData) {}
    void CommonFunction3(const std::string& jsonData) {}
    void GetWebSDKInitArgs() {}
    void GetIsShowPrivateUserInfo(const std::string& proto, const std::string& url) {}
    void WebSDK_Common_Func1(const std::string& productId, const std::string& orderId) {}
    void GetPCSDKInitArgs() {}
    void PCSDK_OnSdkCallbackHandle(const std::string& jsonParam) {}
    std::string InvokeSDKMethod_PC(const std::string& jsonParams) { return {}; }
    bool IsSupportOneTapPay() { return false; }
    bool isEmulator() { return false; }
    std::string GetUUID();
};

}  // namespace Game::SDK
