// PavoSdkAgent: the one object that talks to the publisher SDK's Android bridge class. It turns the
// scripts' JSON texts into the SDK's records (role reports, orders), calls the static bridge
// methods by name, keeps the web-SDK start arguments that the review-build event report needs,
// and offers that report. Bridge calls catch nothing: a missing class or method, or an exception
// on the Java side, reaches the caller (a script error for script calls); so do invalid JSON from
// the scripts and a payment amount that is not an integer, before anything is sent. Off Android
// the bridge calls do nothing and give defaults.
//
// One instance for the whole run, made on first use. Creation is guarded by a lock and published
// through an atomic, so concurrent first uses make exactly one agent; everything else is main
// thread only.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "bridges/PavoSdkRecords.h"

class PavoSdkAgent {
public:
    static constexpr const char* kBridgeClass = "com.tamvo.vessaplugins.TamvoSdkBridge";
    static constexpr const char* app_id = "2";
    // The build's application secret (VESSA_SDK_APP_SECRET). Never log it.
    static std::string app_secret();

    // Role-report types the scripts put under "type"; the agent itself never reads them.
    static inline const std::string CREATE_ROLE = "1";
    static inline const std::string LEVEL_UP = "2";
    static inline const std::string ENTRY_SERVER = "3";

    static PavoSdkAgent* GetInstance();

    // The web-SDK start arguments have arrived; the device id they carried.
    bool pavo_sdk_agent_isGetCsSDKInitInfo = false;
    std::string pavo_sdk_agent_ios_webSdkUUID;

    // ---- bridge calls ----
    void Init();
    void Login();
    void Logout();
    void SetRoleInfo(const std::string& jsonData);
    void Pay(const std::string& jsonData);
    void InvokeSDKMethod(const std::string& methodName, const std::string& param);
    void GetPushId();
    std::string GetUUID();
    bool isEmulator();
    bool isRoot();
    void Scan(const std::string& ext);
    void Escape();

    // Stores the web-SDK start arguments: sets the arrived flag first, then reads "websdkint_uuid".
    // Throws std::invalid_argument for a text that is not valid JSON (the flag stays set).
    void SetWebSDKInitArgs(const std::string& jsonParams);

    // The review-build event report (PavoSdkReport): builds the body and starts its upload.
    void _MyIOSWrap_PAVOSDKAGENT_WebSDKCSReportEvent(const std::string& content);

    // ---- the scripts' JSON ----
    // The value under `key` as text (strings as they are, numbers in decimal, booleans "True" or
    // "False", "JsonData object", "JsonData array"); `def` when it cannot be read (no object, no
    // such key, null). The one reader of script JSON keys in the bridges.
    static std::string TryGetJson(const nlohmann::json& jData, std::string_view key, std::string def);
    // Throw std::invalid_argument for invalid JSON (and, for orders, a non-integer amount).
    static GameRoleInfo BuildRoleInfo(const std::string& jsonData);
    static OrderInfo BuildOrderInfo(const std::string& jsonData);

    PavoSdkAgent(const PavoSdkAgent&) = delete;
    PavoSdkAgent& operator=(const PavoSdkAgent&) = delete;

private:
    PavoSdkAgent() = default;

    static std::atomic<PavoSdkAgent*> instance;
    static std::mutex _lock;
};
