// Game.SDK.ZtSDKInterface: the scripts' facade of the publisher SDK: start, login, logout, role
// report, payment, named SDK calls, push token, device id, emulator test, scan and exit, plus the
// point events of the launcher and the script runtime and the web-SDK and desktop calls, which do
// nothing in this client. Every operation but GetPCSDKInitArgs makes the SDK agent exist and
// forwards to it; answers come later as SDK messages (ZtPavoSDK). Bridge failures and bad JSON
// from the scripts reach the calling script as errors; RecordPointEvent and GetWebSDKInitArgs
// return at once and never fail, which the launcher relies on. One instance made on first use;
// scripts may construct more, and every instance forwards to the one agent. Main thread only.
#pragma once

#include <string>

namespace Game::SDK {

class ZtSDKInterface {
public:
    static ZtSDKInterface* Instance();
    // Points the launcher's SDK hooks (point events of the launcher and the main component, web-SDK
    // start-up calls) at this facade; the client calls it at start-up, before the launcher runs.
    static void InstallLauncherHooks();

    void Init();
    void Login();
    void Logout();
    void SetRoleInfo(const std::string& jsonData);
    void Pay(const std::string& jsonData);
    void InvokeSDKMethod(const std::string& methodName, const std::string& param);
    void GetPushId();
    std::string GetUUID();
    bool isEmulator();
    void Scan(const std::string& ext);
    void Escape();
    // Point events from the launcher and the script runtime: nothing is recorded or sent here.
    void RecordPointEvent(const std::string& content) noexcept;
    void PlayVideo(const std::string& videoName, const std::string& suffix);
    // Parse jsonData (invalid JSON is an error) and do nothing further in this client.
    void openWeb(const std::string& jsonData);
    void CommonFunction1(const std::string& jsonData);
    void CommonFunction2(const std::string& jsonData);
    void CommonFunction3(const std::string& jsonData);
    void GetWebSDKInitArgs() noexcept;
    void GetIsShowPrivateUserInfo(const std::string& proto, const std::string& url);
    void WebSDK_Common_Func1(const std::string& productId, const std::string& orderId);
    void GetPCSDKInitArgs() {}
};

}  // namespace Game::SDK
