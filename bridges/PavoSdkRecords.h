// PavoSdkRecords: the plain records exchanged with the publisher SDK. The records sent (AppInfo,
// GameRoleInfo, OrderInfo) are written as compact JSON objects with exactly their fields, in
// declaration order. The records read from an SDK message (CallbackMsgVo and the per-action
// records) all come from the same JSON object: a field that is missing, or of another JSON type,
// reads as 0 or the empty text; integers out of the int32 range saturate. Data only, no state.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// ---- sent to the SDK ----

struct AppInfo {
    std::string appId;
    std::string appSecret;

    std::string ToJson() const;
};

struct GameRoleInfo {
    std::string balance, role_level, role_id, role_name, server_id, server_name, type, vip, role_create_time,
        sword, channel;

    std::string ToJson() const;
};

struct OrderInfo {
    std::string order_id;
    std::string good_name;
    int64_t amount = 0;  // a JSON number
    std::string server_id, role_name, role_level, extension, p_callback, flag;

    std::string ToJson() const;
};

// ---- read from an SDK message ----

// An SDK message: one JSON object. Parse throws std::invalid_argument for a text that is not one.
struct PavoSdkMessage {
    nlohmann::json object;

    static PavoSdkMessage Parse(const std::string& text);
    int32_t Int(const char* key) const;
    std::string Text(const char* key) const;
};

struct CallbackMsgVo {
    int32_t action_code = 0;
    int32_t result_code = 0;
    static CallbackMsgVo From(const PavoSdkMessage& m);
};

struct ErrorMsgVo {
    int32_t error_code = 0;
    std::string error_msg;
    static ErrorMsgVo From(const PavoSdkMessage& m);
};

struct LoginUserInfoVo {
    std::string union_id, token, account;
    static LoginUserInfoVo From(const PavoSdkMessage& m);
};

struct ExitMsgVo {
    int32_t exit_type = 0;
    static ExitMsgVo From(const PavoSdkMessage& m);
};

struct CompatCallbackVo {
    std::string campat_callback_key;
    static CompatCallbackVo From(const PavoSdkMessage& m);
};

struct PushToken {
    std::string push_token;
    static PushToken From(const PavoSdkMessage& m);
};

struct UUID_RES {
    std::string uuid;
    static UUID_RES From(const PavoSdkMessage& m);
};

// The iOS SDK's verification values; the Android client never reads them.
struct VertifyVo {
    std::string is_vertify, vertify_key, access_token, tv_access_token, adv, ad, fusion_app_id,
        fusion_app_key, o_url;
    static VertifyVo From(const PavoSdkMessage& m);
};
