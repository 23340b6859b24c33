#include "bridges/ZtSDKInterface.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "bridges/PavoSdkAgent.h"
#include "bridges/ZtPavoSDK.h"
#include "launcher/hooks/LauncherSdkHooks.h"

namespace Game::SDK {

namespace {

PavoSdkAgent& Agent() {
    return *PavoSdkAgent::GetInstance();
}

// The web-page and store texts are read for their keys ("url", "js", "config", "productID", ...)
// by other builds; here only their validity counts.
void ParseOnly(const std::string& jsonData, const char* operation) {
    if (nlohmann::json::parse(jsonData, nullptr, false).is_discarded())
        throw std::invalid_argument(std::string(operation) + ": jsonData is not valid JSON");
}

}  // namespace

ZtSDKInterface* ZtSDKInterface::Instance() {
    static ZtSDKInterface* m_instance = new ZtSDKInterface();  // outlives every VM
    return m_instance;
}

void ZtSDKInterface::InstallLauncherHooks() {
    LauncherSdkHooks::Set({
        [](const std::string& content) { Instance()->RecordPointEvent(content); },
        [] { ZtPavoSDK::Instance()->DoWebSDKInit(); },
        [] { Instance()->GetWebSDKInitArgs(); },
    });
}

void ZtSDKInterface::Init() {
    Agent().Init();
}
void ZtSDKInterface::Login() {
    Agent().Login();
}
void ZtSDKInterface::Logout() {
    Agent().Logout();
}
void ZtSDKInterface::SetRoleInfo(const std::string& jsonData) {
    Agent().SetRoleInfo(jsonData);
}
void ZtSDKInterface::Pay(const std::string& jsonData) {
    Agent().Pay(jsonData);
}
void ZtSDKInterface::InvokeSDKMethod(const std::string& methodName, const std::string& param) {
    Agent().InvokeSDKMethod(methodName, param);
}
void ZtSDKInterface::GetPushId() {
    Agent().GetPushId();
}
std::string ZtSDKInterface::GetUUID() {
    return Agent().GetUUID();
}
bool ZtSDKInterface::isEmulator() {
    return Agent().isEmulator();
}
void ZtSDKInterface::Scan(const std::string& ext) {
    Agent().Scan(ext);
}
void ZtSDKInterface::Escape() {
    Agent().Escape();
}

void ZtSDKInterface::RecordPointEvent(const std::string& content) noexcept {
    try {
        Agent();
    } catch (...) {
        // Out of memory at most; the callers go on regardless.
    }
}

void ZtSDKInterface::PlayVideo(const std::string& videoName, const std::string& suffix) {
    Agent();
}
void ZtSDKInterface::openWeb(const std::string& jsonData) {
    Agent();
    ParseOnly(jsonData, "openWeb");
}
void ZtSDKInterface::CommonFunction1(const std::string& jsonData) {
    Agent();
    ParseOnly(jsonData, "CommonFunction1");
}
void ZtSDKInterface::CommonFunction2(const std::string& jsonData) {
    Agent();
    ParseOnly(jsonData, "CommonFunction2");
}
void ZtSDKInterface::CommonFunction3(const std::string& jsonData) {
    Agent();
    ParseOnly(jsonData, "CommonFunction3");
}

void ZtSDKInterface::GetWebSDKInitArgs() noexcept {
    try {
        Agent();
    } catch (...) {
    }
}

void ZtSDKInterface::GetIsShowPrivateUserInfo(const std::string& proto, const std::string& url) {
    Agent();
}
void ZtSDKInterface::WebSDK_Common_Func1(const std::string& productId, const std::string& orderId) {
    Agent();
}

}  // namespace Game::SDK
