#include "bridges/PavoSdkAgent.h"

#include <charconv>
#include <limits>
#include <stdexcept>
#include <utility>

#include "bridges/PavoSdkReport.h"
#include "bridges/SdkBuildSettings.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/platform/Application.h"

std::atomic<PavoSdkAgent*> PavoSdkAgent::instance{nullptr};
std::mutex PavoSdkAgent::_lock;

namespace {

bool OnAndroid() {
    return vessa::Application::platform() == vessa::RuntimePlatform::Android;
}

// A static bridge call by method name. Nothing is caught: a missing class or method, or a Java
// exception, goes to the caller as it would from the SDK's own bridge.
template <class R = void, class... A>
R CallBridge(std::string_view method, A&&... args) {
    if (!OnAndroid()) {
        if constexpr (std::is_void_v<R>)
            return;
        else
            return R{};
    }
    vessa::AndroidJavaClass bridge(PavoSdkAgent::kBridgeClass);
    return bridge.CallStatic<R>(method, std::forward<A>(args)...);
}

nlohmann::json ParseScriptJson(const std::string& jsonData, const char* operation) {
    nlohmann::json j = nlohmann::json::parse(jsonData, nullptr, false);
    if (j.is_discarded())
        throw std::invalid_argument(std::string(operation) + ": jsonData is not valid JSON");
    return j;
}

// The amount as a signed 64-bit decimal integer: optional spaces around, an optional sign, digits.
int64_t ParseAmount(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    std::string_view digits(text.data() + b, e - b);
    bool plus = !digits.empty() && digits.front() == '+';
    if (plus) digits.remove_prefix(1);
    int64_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
        (plus && digits.front() == '-'))
        throw std::invalid_argument("Pay: amount is not an integer: " + text);
    return value;
}

}  // namespace

std::string PavoSdkAgent::app_secret() {
    return Game::SDK::BuildSettings::Text(Game::SDK::BuildSettings::kAppSecret);
}

PavoSdkAgent* PavoSdkAgent::GetInstance() {
    // Acquire pairs with the release below: a thread that sees the pointer sees a whole agent.
    if (PavoSdkAgent* a = instance.load(std::memory_order_acquire)) return a;
    std::lock_guard lock(_lock);
    PavoSdkAgent* a = instance.load(std::memory_order_relaxed);
    if (!a) {
        a = new PavoSdkAgent();  // lives for the whole run
        instance.store(a, std::memory_order_release);
    }
    return a;
}

// ---- bridge calls ----

void PavoSdkAgent::Init() {
    AppInfo info{app_id, app_secret()};
    CallBridge("init", info.ToJson());
}

void PavoSdkAgent::Login() {
    CallBridge("login");
}

void PavoSdkAgent::Logout() {
    CallBridge("logout");
}

void PavoSdkAgent::SetRoleInfo(const std::string& jsonData) {
    GameRoleInfo info = BuildRoleInfo(jsonData);
    CallBridge("setRoleData", info.ToJson());
}

void PavoSdkAgent::Pay(const std::string& jsonData) {
    OrderInfo order = BuildOrderInfo(jsonData);
    CallBridge("pay", order.ToJson());
}

void PavoSdkAgent::InvokeSDKMethod(const std::string& methodName, const std::string& param) {
    CallBridge("tamvoInvokeMethod", methodName, param);
}

void PavoSdkAgent::GetPushId() {
    CallBridge("getPushToken");
}

std::string PavoSdkAgent::GetUUID() {
    return CallBridge<std::string>("getUuid");
}

bool PavoSdkAgent::isEmulator() {
    return CallBridge<bool>("isEmulator");
}

bool PavoSdkAgent::isRoot() {
    return CallBridge<bool>("isRoot");
}

void PavoSdkAgent::Scan(const std::string& ext) {
    CallBridge("scan", ext);
}

void PavoSdkAgent::Escape() {
    CallBridge("exit");
}

void PavoSdkAgent::SetWebSDKInitArgs(const std::string& jsonParams) {
    pavo_sdk_agent_isGetCsSDKInitInfo = true;
    nlohmann::json j = nlohmann::json::parse(jsonParams, nullptr, false);
    if (j.is_discarded())
        throw std::invalid_argument("SetWebSDKInitArgs: the start arguments are not valid JSON");
    pavo_sdk_agent_ios_webSdkUUID = TryGetJson(j, "websdkint_uuid", "");
    // "websdkint_caid", "websdkint_idfa", "websdkint_model", "websdkint_screen" and
    // "websdkint_version" come along too; nothing here needs them.
}

void PavoSdkAgent::_MyIOSWrap_PAVOSDKAGENT_WebSDKCSReportEvent(const std::string& content) {
    PavoSdkReport::ReportEvent(*this, content);
}

// ---- the scripts' JSON ----

std::string PavoSdkAgent::TryGetJson(const nlohmann::json& jData, std::string_view key, std::string def) {
    if (!jData.is_object()) return def;
    auto it = jData.find(key);
    if (it == jData.end()) return def;
    const nlohmann::json& v = *it;
    switch (v.type()) {
        case nlohmann::json::value_t::string:
            return v.get<std::string>();
        case nlohmann::json::value_t::number_integer:
            return std::to_string(v.get<int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return std::to_string(v.get<uint64_t>());
        case nlohmann::json::value_t::number_float: {
            // Shortest text that reads back as the same number ("12.5", "600").
            char buf[64];
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v.get<double>());
            return ec == std::errc() ? std::string(buf, end) : def;
        }
        case nlohmann::json::value_t::boolean:
            return v.get<bool>() ? "True" : "False";
        case nlohmann::json::value_t::object:
            return "JsonData object";
        case nlohmann::json::value_t::array:
            return "JsonData array";
        default:
            return def;  // null
    }
}

GameRoleInfo PavoSdkAgent::BuildRoleInfo(const std::string& jsonData) {
    nlohmann::json j = ParseScriptJson(jsonData, "SetRoleInfo");
    GameRoleInfo info;
    info.type = TryGetJson(j, "type", "0");
    info.role_id = TryGetJson(j, "roleId", "0");
    info.role_name = TryGetJson(j, "roleName", "");
    info.role_level = TryGetJson(j, "roleLevel", "0");
    info.vip = TryGetJson(j, "roleVip", "0");
    info.role_create_time = TryGetJson(j, "roleCreateTime", "0");
    info.balance = TryGetJson(j, "balance", "0");
    info.channel = TryGetJson(j, "channel", "");
    info.server_id = TryGetJson(j, "serverId", "0");
    info.server_name = TryGetJson(j, "serverName", "");
    info.sword = TryGetJson(j, "sword", "0");
    return info;
}

OrderInfo PavoSdkAgent::BuildOrderInfo(const std::string& jsonData) {
    nlohmann::json j = ParseScriptJson(jsonData, "Pay");
    OrderInfo order;
    order.order_id = TryGetJson(j, "orderId", "");
    order.good_name = TryGetJson(j, "goodName", "");
    order.amount = ParseAmount(TryGetJson(j, "amount", "0"));
    order.server_id = TryGetJson(j, "serverId", "0");
    order.role_name = TryGetJson(j, "roleName", "");
    order.role_level = TryGetJson(j, "roleLevel", "0");
    order.extension = TryGetJson(j, "extension", "");
    order.p_callback = TryGetJson(j, "payCallback", "");
    order.flag = TryGetJson(j, "flag", "");
    return order;  // "productID" may come along; the SDK takes no product here
}
