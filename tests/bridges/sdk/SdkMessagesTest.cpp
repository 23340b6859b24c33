// SDK messages as the native side posts them (from another thread) to "TamvoSdkCallback": the
// dispatch by action code, the texts handed to the scripts, bad messages and failing callbacks, and
// re-creation of the SDK component.
#include <gtest/gtest.h>

#include <thread>

#include "bridges/PavoSdkAgent.h"
#include "bridges/PavoSdkCallback.h"
#include "bridges/ZtPavoSDK.h"
#include "engine/core/GameObject.h"
#include "engine/platform/NativeMessages.h"
#include "tests/bridges/sdk/SdkTestSupport.h"

namespace Game::SDK::Testing {
namespace {

constexpr const char* kMain = "onTamvoMessageCallback";

class SdkMessagesTest : public SdkTest {
protected:
    // Posts from a thread of its own, then runs one frame: everything posted is delivered.
    void PostFromThread(const std::vector<std::pair<std::string, std::string>>& messages) {
        std::thread poster([&] {
            for (auto& [method, text] : messages)
                vessa::NativeMessages::Post("TamvoSdkCallback", method, text);
        });
        poster.join();
        player_->Step(1.0 / 30.0);
    }
    void Post(const std::string& text, const std::string& method = kMain) {
        PostFromThread({{method, text}});
    }
};

struct DispatchCase {
    std::string method;
    std::string message;
    std::vector<std::string> expected;
};

// Guards against a wrong action mapping, a failure reported as success (or the reverse), ignored
// failures leaking to the scripts, and callback texts with wrong members, order or types.
TEST_F(SdkMessagesTest, DispatchByActionCode) {
    const std::vector<DispatchCase> cases = {
        {kMain,
         R"({"action_code":2,"result_code":0,"union_id":"u1","token":"t1","account":"a1"})",
         {R"(onLoginSuccess={"account":"a1","uid":"u1","token":"t1"})"}},
        {kMain,
         R"({"action_code":1,"result_code":5,"error_code":3,"error_msg":"x"})",
         {R"(onInitFailed={"errorCode":3,"errorMsg":"x"})"}},
        {kMain, R"({"action_code":1})", {R"(onInitSuccess={"msg":"success"})"}},  // no result_code: success
        {kMain,
         R"({"action_code":2,"result_code":4,"error_code":12,"error_msg":"bad"})",
         {R"(onLoginFailed={"errorCode":12,"errorMsg":"bad"})"}},
        {kMain, R"({"action_code":3,"result_code":1})", {}},
        {kMain, R"({"action_code":3})", {R"(onLogout={"msg":"success"})"}},
        {kMain, R"({"action_code":4,"result_code":0})", {R"(onPaySuccess={"msg":"success"})"}},
        {kMain,
         R"({"action_code":4,"result_code":2,"error_code":-5,"error_msg":"no"})",
         {R"(onPayFailed={"errorCode":-5,"errorMsg":"no"})"}},
        {kMain, R"({"action_code":5,"result_code":0,"exit_type":1})", {"onGameExit="}},
        {kMain, R"({"action_code":5,"result_code":0,"exit_type":2})", {"onChannelExit="}},
        {kMain, R"({"action_code":5,"exit_type":3})", {}},
        {kMain, R"({"action_code":5,"result_code":1,"exit_type":1})", {}},
        {kMain,
         R"({"action_code":6,"result_code":0,"push_token":"pt"})",
         {R"(onGetPushID={"pushToken":"pt"})"}},
        {kMain, R"({"action_code":6,"result_code":1,"push_token":"pt"})", {}},
        {kMain,
         R"({"action_code":7,"campat_callback_key":"{\"k\":1}"})",
         {R"(onInvokeMethod={"InvokeBackJson":"{\"k\":1}"})"}},
        {kMain, R"({"action_code":7,"result_code":3})", {}},
        {kMain, R"({"action_code":8})", {"onClickAndroidBack="}},
        {kMain, R"({"action_code":8,"result_code":1})", {}},
        {kMain, R"({"action_code":16,"uuid":"d1"})", {R"(onGetUUID={"uuid":"d1"})"}},
        {kMain, R"({"action_code":16,"result_code":1,"uuid":"d1"})", {}},
        {kMain, R"({"action_code":9})", {}},
        {kMain, R"({"action_code":0})", {}},
        {kMain, R"({"action_code":17})", {}},
        // Fields of the wrong type read as their defaults.
        {kMain,
         R"({"action_code":2,"union_id":5,"token":null})",
         {R"(onLoginSuccess={"account":"","uid":"","token":""})"}},
        {"_MyIOS_FIELD_Wrap_SDK_TamvoMessageCallback",
         R"({"action_code":6,"push_token":"p2"})",
         {R"(onGetPushID={"pushToken":"p2"})"}},
        {"_MyIOS_FIELD_Wrap_SDK_MinSDKInvokeCallback",
         "raw text",
         {R"(onMinSDKInvokeMethod={"InvokeBackJson":"raw text"})"}},
        {"_MyIOS_FIELD_Wrap_SDK_GetUserInitArgsCallback",
         R"({"websdkint_uuid":"w1","websdkint_idfa":"i"})",
         {R"(onGetUserWebSDKInitArgs={"websdkint_uuid":"w1","websdkint_idfa":"i"})"}},
    };
    Vm();
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.method + " " + c.message);
        Run("got = {}");
        Post(c.message, c.method);
        EXPECT_EQ(Got(), c.expected);
    }
    EXPECT_EQ(log_->Count(vessa::LogType::Error, ""), 0u);
    PavoSdkAgent* agent = PavoSdkAgent::GetInstance();
    EXPECT_TRUE(agent->pavo_sdk_agent_isGetCsSDKInitInfo);
    EXPECT_EQ(agent->pavo_sdk_agent_ios_webSdkUUID, "w1");
}

// Guards against a bad message crashing the client or stopping the messages behind it, and against
// a message's text (which may hold a token) reaching the log.
TEST_F(SdkMessagesTest, UnreadableMessagesAreLoggedAndDropped) {
    Vm();
    PostFromThread({{kMain, "not json token=secret"},
                    {kMain, "[1,2]"},
                    {kMain, ""},
                    {"_MyIOS_FIELD_Wrap_SDK_GetUserInitArgsCallback", "{broken"},
                    {kMain, R"({"action_code":4})"}});
    EXPECT_EQ(Got(), std::vector<std::string>{R"(onPaySuccess={"msg":"success"})"});
    EXPECT_EQ(log_->Count(vessa::LogType::Error, "PavoSdkCallback.onTamvoMessageCallback: SDK message of"),
              3u);
    EXPECT_EQ(
        log_->Count(vessa::LogType::Error, "PavoSdkCallback._MyIOS_FIELD_Wrap_SDK_GetUserInitArgsCallback"),
        1u);
    EXPECT_EQ(log_->Count(vessa::LogType::Error, "secret"), 0u);
    // Unreadable start arguments still count as arrived, as the agent marks them before reading.
    EXPECT_TRUE(PavoSdkAgent::GetInstance()->pavo_sdk_agent_isGetCsSDKInitInfo);
}

// Guards against one failing script callback ending the delivery of the messages after it.
TEST_F(SdkMessagesTest, FailingCallbackIsLoggedAndDeliveryGoesOn) {
    Vm();
    Run("Game.SDK.ZtPavoSDK.Instance.onLoginSuccess = function() error('boom in script') end");
    PostFromThread({{kMain, R"({"action_code":2})"}, {kMain, R"({"action_code":4})"}});
    EXPECT_EQ(Got(), std::vector<std::string>{R"(onPaySuccess={"msg":"success"})"});
    EXPECT_EQ(log_->Count(vessa::LogType::Error, "ZtPavoSDK: script callback onLoginSuccess failed"), 1u);
    EXPECT_EQ(log_->Count(vessa::LogType::Error, "boom in script"), 1u);
}

// Guards against calling unset callbacks, or callbacks whose VM is gone.
TEST_F(SdkMessagesTest, UnsetOrDeadCallbacksAreSkipped) {
    Vm(false);
    Run("Game.SDK.ZtPavoSDK.Instance.onPaySuccess = function(t) got[#got + 1] = t end");
    Post(R"({"action_code":2})");
    EXPECT_TRUE(Got().empty());
    Post(R"({"action_code":4})");
    EXPECT_EQ(Got(), std::vector<std::string>{R"({"msg":"success"})"});
    state_.reset();  // the VM goes; the component keeps its handle
    Post(R"({"action_code":4})");
    EXPECT_EQ(log_->Count(vessa::LogType::Error, ""), 0u);
    EXPECT_EQ(log_->Count(vessa::LogType::Exception, ""), 0u);
}

size_t CountOn(vessa::GameObject* go, const vessa::TypeInfo& type) {
    std::vector<vessa::Component*> all;
    go->GetComponents(type, all);
    return all.size();
}

// Guards against a re-created SDK component adding a second receiver (every message twice) or
// leaving the destroyed component's handlers subscribed.
TEST_F(SdkMessagesTest, RecreatedComponentDeliversEachMessageOnce) {
    Vm();
    ZtPavoSDK* first = ZtPavoSDK::Instance();
    vessa::GameObject* host = first->gameObject();
    int firstId = first->GetInstanceID();
    vessa::Object::DestroyImmediate(first);
    Vm();  // a new VM reads Instance again: a new component on the same object
    ZtPavoSDK* second = ZtPavoSDK::Instance();
    EXPECT_NE(second->GetInstanceID(), firstId);
    EXPECT_EQ(second->gameObject(), host);
    // Deferred destroy too.
    vessa::Object::Destroy(second);
    player_->Step(1.0 / 30.0);
    Vm();
    ZtPavoSDK* third = ZtPavoSDK::Instance();
    EXPECT_EQ(third->gameObject(), host);
    EXPECT_EQ(CountOn(host, PavoSdkCallback::StaticType()), 1u);
    EXPECT_EQ(CountOn(host, ZtPavoSDK::StaticType()), 1u);
    EXPECT_EQ(third->tamvoSdkCallback->LoginSuccEvent.size(), 1u);

    // A second component added by hand shares the receiver; the scripts still hear each message once.
    host->AddComponent<ZtPavoSDK>();
    EXPECT_EQ(CountOn(host, PavoSdkCallback::StaticType()), 1u);
    PostFromThread({{kMain, R"({"action_code":2,"union_id":"u"})"}, {kMain, R"({"action_code":8})"}});
    EXPECT_EQ(Got(), (std::vector<std::string>{R"(onLoginSuccess={"account":"","uid":"u","token":""})",
                                               "onClickAndroidBack="}));
}

// Guards against Instance making a second object, or not finding one that exists already.
TEST_F(SdkMessagesTest, InstanceUsesTheNamedPersistentObject) {
    vessa::GameObject* existing = vessa::GameObject::Create("TamvoSdkCallback");
    ZtPavoSDK* sdk = ZtPavoSDK::Instance();
    EXPECT_EQ(sdk->gameObject(), existing);
    EXPECT_EQ(ZtPavoSDK::Instance(), sdk);
    vessa::Object::DestroyImmediate(existing);
    ZtPavoSDK* again = ZtPavoSDK::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->gameObject()->name(), "TamvoSdkCallback");
    EXPECT_EQ(vessa::GameObject::Find("TamvoSdkCallback"), again->gameObject());
}

}  // namespace
}  // namespace Game::SDK::Testing
