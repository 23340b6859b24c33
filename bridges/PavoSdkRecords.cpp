#include "bridges/PavoSdkRecords.h"

#include <stdexcept>

#include "bridges/NumericCast.h"

namespace {

using Json = nlohmann::ordered_json;

// Texts come from scripts and the SDK; a stray invalid byte must not make the writer throw.
std::string Dump(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string AppInfo::ToJson() const {
    Json j;
    j["appId"] = appId;
    j["appSecret"] = appSecret;
    return Dump(j);
}

std::string GameRoleInfo::ToJson() const {
    Json j;
    j["balance"] = balance;
    j["role_level"] = role_level;
    j["role_id"] = role_id;
    j["role_name"] = role_name;
    j["server_id"] = server_id;
    j["server_name"] = server_name;
    j["type"] = type;
    j["vip"] = vip;
    j["role_create_time"] = role_create_time;
    j["sword"] = sword;
    j["channel"] = channel;
    return Dump(j);
}

std::string OrderInfo::ToJson() const {
    Json j;
    j["order_id"] = order_id;
    j["good_name"] = good_name;
    j["amount"] = amount;
    j["server_id"] = server_id;
    j["role_name"] = role_name;
    j["role_level"] = role_level;
    j["extension"] = extension;
    j["p_callback"] = p_callback;
    j["flag"] = flag;
    return Dump(j);
}

PavoSdkMessage PavoSdkMessage::Parse(const std::string& text) {
    PavoSdkMessage m;
    m.object = nlohmann::json::parse(text, nullptr, false);
    if (!m.object.is_object()) throw std::invalid_argument("the SDK message is not a JSON object");
    return m;
}

int32_t PavoSdkMessage::Int(const char* key) const {
    auto it = object.find(key);
    if (it == object.end()) return 0;
    if (it->is_number_integer() && !it->is_number_unsigned()) {
        int64_t v = it->get<int64_t>();
        return v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v));
    }
    if (it->is_number_unsigned()) {
        uint64_t v = it->get<uint64_t>();
        return v > static_cast<uint64_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(v);
    }
    if (it->is_number_float()) return Game::Vek::SaturatingCast<int32_t>(it->get<double>());
    return 0;
}

std::string PavoSdkMessage::Text(const char* key) const {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

CallbackMsgVo CallbackMsgVo::From(const PavoSdkMessage& m) {
    return {m.Int("action_code"), m.Int("result_code")};
}

ErrorMsgVo ErrorMsgVo::From(const PavoSdkMessage& m) {
    return {m.Int("error_code"), m.Text("error_msg")};
}

LoginUserInfoVo LoginUserInfoVo::From(const PavoSdkMessage& m) {
    return {m.Text("union_id"), m.Text("token"), m.Text("account")};
}

ExitMsgVo ExitMsgVo::From(const PavoSdkMessage& m) {
    return {m.Int("exit_type")};
}

CompatCallbackVo CompatCallbackVo::From(const PavoSdkMessage& m) {
    return {m.Text("campat_callback_key")};
}

PushToken PushToken::From(const PavoSdkMessage& m) {
    return {m.Text("push_token")};
}

UUID_RES UUID_RES::From(const PavoSdkMessage& m) {
    return {m.Text("uuid")};
}

VertifyVo VertifyVo::From(const PavoSdkMessage& m) {
    return {m.Text("is_vertify"), m.Text("vertify_key"), m.Text("access_token"),  m.Text("tv_access_token"),
            m.Text("adv"),        m.Text("ad"),          m.Text("fusion_app_id"), m.Text("fusion_app_key"),
            m.Text("o_url")};
}
