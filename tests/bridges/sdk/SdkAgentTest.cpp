// The agent's reading of the scripts' JSON: the text form of each value kind and the payment
// amount rule.
#include <gtest/gtest.h>

#include <stdexcept>

#include "bridges/PavoSdkAgent.h"

namespace {

// Guards against a value kind turning into another text than the SDK records expect.
TEST(PavoSdkAgentJson, TryGetJsonTextForms) {
    auto j = nlohmann::json::parse(R"({"s":"text","i":12,"n":-3,"u":18446744073709551615,"f":12.5,
        "t":true,"b":false,"o":{"a":1},"a":[1],"z":null,"e":""})");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"s", "text"},           {"i", "12"},   {"n", "-3"},    {"u", "18446744073709551615"},
        {"f", "12.5"},           {"t", "True"}, {"b", "False"}, {"o", "JsonData object"},
        {"a", "JsonData array"}, {"z", "def"},  {"e", ""},      {"missing", "def"},
    };
    for (auto& [key, expected] : cases) EXPECT_EQ(PavoSdkAgent::TryGetJson(j, key, "def"), expected) << key;
    EXPECT_EQ(PavoSdkAgent::TryGetJson(nlohmann::json::parse("[1]"), "s", "def"), "def");
    EXPECT_EQ(PavoSdkAgent::TryGetJson(nlohmann::json::parse("7"), "s", "def"), "def");
}

// Guards against a fractional or malformed amount being sent (or a valid one refused).
TEST(PavoSdkAgentJson, PaymentAmount) {
    const std::vector<std::pair<std::string, int64_t>> valid = {
        {R"({"amount":"600"})", 600},
        {R"({"amount":600})", 600},
        {R"({"amount":600.0})", 600},
        {R"({"amount":" -7 "})", -7},
        {R"({"amount":"+8"})", 8},
        {R"({"amount":"9223372036854775807"})", INT64_MAX},
        {R"({})", 0},
        {R"({"amount":null})", 0},
        {R"([])", 0},
    };
    for (auto& [json, amount] : valid) EXPECT_EQ(PavoSdkAgent::BuildOrderInfo(json).amount, amount) << json;
    for (const char* json : {R"({"amount":"6.5"})", R"({"amount":6.5})", R"({"amount":"ten"})",
                             R"({"amount":"9223372036854775808"})", R"({"amount":""})", R"({"amount":"+-1"})",
                             R"({"amount":true})", "{not json"})
        EXPECT_THROW(PavoSdkAgent::BuildOrderInfo(json), std::invalid_argument) << json;
}

// Guards against the start arguments' flag or device id not being kept for the event report.
TEST(PavoSdkAgentJson, WebSdkStartArguments) {
    PavoSdkAgent* agent = PavoSdkAgent::GetInstance();
    agent->pavo_sdk_agent_isGetCsSDKInitInfo = false;
    agent->SetWebSDKInitArgs(R"({"websdkint_uuid":"dev-1","websdkint_caid":"c"})");
    EXPECT_TRUE(agent->pavo_sdk_agent_isGetCsSDKInitInfo);
    EXPECT_EQ(agent->pavo_sdk_agent_ios_webSdkUUID, "dev-1");
    agent->SetWebSDKInitArgs("{}");
    EXPECT_EQ(agent->pavo_sdk_agent_ios_webSdkUUID, "");
    agent->pavo_sdk_agent_isGetCsSDKInitInfo = false;
    EXPECT_THROW(agent->SetWebSDKInitArgs("{bad"), std::invalid_argument);
    EXPECT_TRUE(agent->pavo_sdk_agent_isGetCsSDKInitInfo);
    agent->pavo_sdk_agent_isGetCsSDKInitInfo = false;
}

}  // namespace
