// Every operation of the publisher-SDK facade driven from scripts against the SDK stand-in: the
// answers travel from the stand-in's native thread as SDK messages and reach the script callbacks
// as JSON texts.
#include <gtest/gtest.h>

#include <thread>

#include "bridges/PavoSdkCallback.h"
#include "bridges/SdkBuildSettings.h"
#include "bridges/TamvoSdkBridgeStandIn.h"
#include "bridges/ZtPavoSDK.h"
#include "bridges/ZtSDKInterface.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/SystemInfo.h"
#include "launcher/hooks/LauncherSdkHooks.h"
#include "tests/bridges/sdk/SdkTestSupport.h"

namespace Game::SDK::Testing {
namespace {

const char* kSdk = "local sdk = Game.SDK.ZtSDKInterface.Instance\n";

struct OperationCase {
    const char* name;
    const char* script;  // run after `sdk` is bound to the facade
    std::vector<std::string> expected;
};

const char* kInitText = R"(onInitSuccess={"msg":"success"})";
const char* kLoginText =
    R"(onLoginSuccess={"account":"player10001","uid":"10001","token":"stand-in-token-10001"})";

const std::vector<OperationCase>& OperationCases() {
    static const std::vector<OperationCase> cases = {
        {"Init", "sdk:Init()", {kInitText}},
        {"InitFromScriptInstance", "Game.SDK.ZtSDKInterface.New():Init()", {kInitText}},
        {"Login", "sdk:Init() sdk:Login()", {kInitText, kLoginText}},
        {"Logout",
         "sdk:Init() sdk:Login() sdk:Logout()",
         {kInitText, kLoginText, R"(onLogout={"msg":"success"})"}},
        {"Pay",
         R"(sdk:Init() sdk:Login() sdk:Pay('{"orderId":"o1","goodName":"gem","amount":"600"}'))",
         {kInitText, kLoginText, R"(onPaySuccess={"msg":"success"})"}},
        {"InvokeSDKMethod",
         "sdk:InvokeSDKMethod('share', 'p1')",
         {R"(onInvokeMethod={"InvokeBackJson":"{\"methodName\":\"share\",\"param\":\"p1\"}"})"}},
        {"GetPushId", "sdk:GetPushId()", {R"(onGetPushID={"pushToken":"stand-in-push-token"})"}},
        {"EscapeGameExit", "sdk:Escape()", {"onGameExit="}},
        {"EscapeChannelExit", "SdkStandIn.SetExitType(2) sdk:Escape()", {"onChannelExit="}},
        {"BackKey", "SdkStandIn.PressBackKey()", {"onClickAndroidBack="}},
        {"DeviceId", "SdkStandIn.AnnounceUuid()", {R"(onGetUUID={"uuid":"stand-in-device-0001"})"}},
        {"InitWrongSecret",
         "SdkStandIn.SetAppSecret('other!') sdk:Init()",
         {R"(onInitFailed={"errorCode":1001,"errorMsg":"invalid app id or secret"})"}},
        {"InitFailure",
         "SdkStandIn.FailAnswer('init', 7, 'sdk down') sdk:Init()",
         {R"(onInitFailed={"errorCode":7,"errorMsg":"sdk down"})"}},
        {"LoginBeforeInit",
         "sdk:Login()",
         {R"(onLoginFailed={"errorCode":1002,"errorMsg":"sdk not initialized"})"}},
        {"PayBeforeLogin",
         R"(sdk:Init() sdk:Pay('{"orderId":"o1","amount":1}'))",
         {kInitText, R"(onPayFailed={"errorCode":1003,"errorMsg":"not logged in"})"}},
        {"PayFailure",
         R"(SdkStandIn.FailAnswer('pay', 42, 'card refused') sdk:Init() sdk:Login() sdk:Pay('{}'))",
         {kInitText, kLoginText, R"(onPayFailed={"errorCode":42,"errorMsg":"card refused"})"}},
        // A failed logout, exit or push answer reports nothing; the push token after it still arrives.
        {"FailedLogoutIsSilent",
         "SdkStandIn.FailAnswer('logout', 9, 'x') sdk:Logout() sdk:GetPushId()",
         {R"(onGetPushID={"pushToken":"stand-in-push-token"})"}},
    };
    return cases;
}

class SdkOperation : public SdkTest, public ::testing::WithParamInterface<OperationCase> {};

// Guards against an operation not reaching the bridge, an answer lost or delivered twice on its way
// back, or a callback text built wrongly (members, order, number versus text).
TEST_P(SdkOperation, AnswerReachesTheScriptCallbackOnce) {
    const OperationCase& c = GetParam();
    Vm();
    Run(std::string(kSdk) + c.script);
    ASSERT_TRUE(WaitForCallbacks(c.expected.size())) << c.name;
    DeliverAll();  // anything posted later than expected would arrive now
    EXPECT_EQ(Got(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Sdk, SdkOperation, ::testing::ValuesIn(OperationCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Guards against the answers being handed to the receivers on the thread that posted them.
TEST_F(SdkTest, AnswersArePostedFromTheNativeThreadAndDeliveredOnTheMainThread) {
    Vm();
    std::vector<std::thread::id> seen;
    ZtPavoSDK::Instance()->tamvoSdkCallback->InitSuccEvent.Add(
        [&] { seen.push_back(std::this_thread::get_id()); });
    Run(std::string(kSdk) + "sdk:Init()");
    ASSERT_TRUE(WaitForCallbacks(1));
    std::thread::id native = TamvoSdkBridgeStandIn::Instance().nativeThreadId();
    EXPECT_NE(native, std::thread::id());
    EXPECT_NE(native, std::this_thread::get_id());
    EXPECT_EQ(seen, std::vector<std::thread::id>{std::this_thread::get_id()});
}

// Guards against the secret or the records being sent in another shape than the SDK reads.
TEST_F(SdkTest, RecordsSentToTheBridge) {
    Vm();
    Run(std::string(kSdk) + R"(
        sdk:Init()
        sdk:SetRoleInfo('{}')
        sdk:SetRoleInfo('{"type":"1","roleId":"77","roleName":"Ann","roleLevel":12,"roleVip":true,' ..
                        '"roleCreateTime":1700000000,"balance":"5","channel":"c","serverId":3,' ..
                        '"serverName":"S3","sword":{"a":1},"roleSex":"f"}')
        sdk:Login()
        sdk:Scan('qr')
    )");
    ASSERT_TRUE(WaitForCallbacks(2));
    Run(std::string(kSdk) + R"(sdk:Pay('{"orderId":"o1","goodName":"gem","amount":600,"productID":"p"}'))");
    ASSERT_TRUE(WaitForCallbacks(3));
    std::string secret = BuildSettings::Text(BuildSettings::kAppSecret);
    EXPECT_EQ(EvalText("SdkStandIn.LastArgs('init')[1]"), R"({"appId":"2","appSecret":")" + secret + R"("})");
    EXPECT_EQ(
        EvalText("SdkStandIn.RoleReports()[1]"),
        R"({"balance":"0","role_level":"0","role_id":"0","role_name":"","server_id":"0","server_name":"",)"
        R"("type":"0","vip":"0","role_create_time":"0","sword":"0","channel":""})");
    EXPECT_EQ(EvalText("SdkStandIn.RoleReports()[2]"),
              R"({"balance":"5","role_level":"12","role_id":"77","role_name":"Ann","server_id":"3",)"
              R"("server_name":"S3","type":"1","vip":"True","role_create_time":"1700000000",)"
              R"("sword":"JsonData object","channel":"c"})");
    EXPECT_EQ(EvalText("SdkStandIn.Orders()[1]"),
              R"({"order_id":"o1","good_name":"gem","amount":600,"server_id":"0","role_name":"",)"
              R"("role_level":"0","extension":"","p_callback":"","flag":""})");
    EXPECT_EQ(EvalText("SdkStandIn.Scans()[1]"), "qr");
}

// Guards against the direct answers (device id, emulator test) being lost or mistyped.
TEST_F(SdkTest, DirectAnswers) {
    Vm();
    EXPECT_EQ(EvalText("Game.SDK.ZtSDKInterface.Instance:GetUUID()"), "stand-in-device-0001");
    EXPECT_EQ(EvalText("Game.SDK.ZtSDKInterface.Instance:isEmulator()"), "false");
    Run("SdkStandIn.SetEmulator(true)");
    EXPECT_EQ(EvalText("Game.SDK.ZtSDKInterface.Instance:isEmulator()"), "true");
}

// Guards against bridge failures or bad script input being swallowed, or half-sent.
TEST_F(SdkTest, FailuresBecomeScriptErrorsBeforeAnythingIsSent) {
    Vm();
    Run("SdkStandIn.Fail('login', 'java.lang.IllegalStateException', 'activity gone')");
    EXPECT_NE(
        ErrorOf(std::string(kSdk) + "sdk:Login()").find("java.lang.IllegalStateException: activity gone"),
        std::string::npos);

    EXPECT_NE(ErrorOf(std::string(kSdk) + R"(sdk:Pay('{"amount":"6.5"}'))").find("amount is not an integer"),
              std::string::npos);
    EXPECT_NE(ErrorOf(std::string(kSdk) + R"(sdk:Pay('{"amount":"ten"}'))").find("amount is not an integer"),
              std::string::npos);
    EXPECT_FALSE(ErrorOf(std::string(kSdk) + "sdk:SetRoleInfo('{broken')").empty());
    EXPECT_FALSE(ErrorOf(std::string(kSdk) + "sdk:openWeb('not json')").empty());
    EXPECT_EQ(EvalText("SdkStandIn.CallCount('pay')"), "0");
    EXPECT_EQ(EvalText("SdkStandIn.CallCount('setRoleData')"), "0");

    // Without the bridge class Init fails, and works once the class is back.
    Run("SdkStandIn.Uninstall()");
    EXPECT_NE(ErrorOf(std::string(kSdk) + "sdk:Init()")
                  .find("java.lang.ClassNotFoundException: com.tamvo.vessaplugins.TamvoSdkBridge"),
              std::string::npos);
    Run("SdkStandIn.Install()");
    Run(std::string(kSdk) + "sdk:Init()");
    ASSERT_TRUE(WaitForCallbacks(1));
    EXPECT_EQ(Got(), std::vector<std::string>{kInitText});
}

// Guards against the point events and the web-SDK calls touching the bridge or failing: the
// launcher calls them before anything else and relies on them returning.
TEST_F(SdkTest, PointEventsAndOtherBuildsCallsDoNothing) {
    Vm();
    Run(std::string(kSdk) + R"(
        sdk:RecordPointEvent('Game Application Start')
        sdk:GetWebSDKInitArgs() sdk:GetPCSDKInitArgs() sdk:PlayVideo('v', 'mp4')
        sdk:GetIsShowPrivateUserInfo('p', 'u') sdk:WebSDK_Common_Func1('p', 'o')
        sdk:openWeb('{"url":"u","js":"","config":""}') sdk:CommonFunction1('{}')
        sdk:CommonFunction2('{}') sdk:CommonFunction3('{}')
        Game.SDK.ZtPavoSDK.Instance:DoWebSDKInit()
    )");
    EXPECT_TRUE(TamvoSdkBridgeStandIn::Instance().calls().empty());
}

// Guards against the launcher's hooks not reaching the facade, or the point events touching the
// bridge: the launcher sends them before any script runs.
TEST_F(SdkTest, LauncherHooksReachTheFacade) {
    ZtSDKInterface::InstallLauncherHooks();
    LauncherSdkHooks::RecordPointEvent("Game Application Start");
    LauncherSdkHooks::RecordPointEvent("CS Main Logic Start");
    EXPECT_EQ(vessa::GameObject::Find("TamvoSdkCallback"), nullptr);
    LauncherSdkHooks::DoWebSDKInit();  // reads ZtPavoSDK.Instance first, as the launcher does
    LauncherSdkHooks::GetWebSDKInitArgs();
    EXPECT_NE(vessa::GameObject::Find("TamvoSdkCallback"), nullptr);
    EXPECT_TRUE(TamvoSdkBridgeStandIn::Instance().calls().empty());
    LauncherSdkHooks::Set({});
}

// Guards against bridge calls on platforms that have no Android side.
TEST_F(SdkTest, OffAndroidTheBridgeIsNotCalled) {
    vessa::Application::set_platform(vessa::RuntimePlatform::WindowsPlayer);
    Vm();
    Run(std::string(kSdk) + "sdk:Init() sdk:Login() sdk:SetRoleInfo('{}')");
    EXPECT_EQ(EvalText("Game.SDK.ZtSDKInterface.Instance:GetUUID()"), "");
    EXPECT_TRUE(TamvoSdkBridgeStandIn::Instance().calls().empty());
}

// Guards against the script surface drifting: key names, read-only constants, field access.
TEST_F(SdkTest, ScriptSurface) {
    Vm(false);
    Run(R"(
        local n = 0
        for _, k in ipairs({'msg','isVertify','vertifyKey','accessToken','tvAccessToken','adv','ad',
            'fusion_app_id','fusion_app_key','o_url','errorCode','errorMsg','account','uid','token',
            'pushToken','uuid','type','roleId','roleName','roleLevel','roleVip','roleCreateTime','roleSex',
            'serverId','serverName','balance','sword','channel','orderId','goodName','amount','extension',
            'payCallback','flag','sdkOrderId','productID','productName','money','url','config','js',
            'IsShowPrivateUserInfo','WebSDK_Common_Func1_CallBack','websdkint_caid','websdkint_idfa',
            'websdkint_uuid','websdkint_model','websdkint_version','websdkint_screen','websdkint_asaid'}) do
          assert(Game.SDK.ZtSDKJsonDefine[k] == k, k)
          n = n + 1
        end
        assert(Game.SDK.ZtSDKJsonDefine.invokeBackJson == 'InvokeBackJson')
        assert(n + 1 == 52)
        local sdk = Game.SDK.ZtPavoSDK.Instance
        assert(sdk == Game.SDK.ZtPavoSDK.Instance)
        assert(sdk.tamvoSdkCallback ~= nil)
        assert(Game.SDK.ZtPavoSDK.Phone_SDK_Obj_Name == 'TamvoSdkCallback')
        local f = function() end
        sdk.onLogout = f
        assert(rawequal(sdk.onLogout, f))
        sdk.onLogout = nil
        assert(sdk.onLogout == nil)
        local pc = Game.SDK.ZtSDKInterface_PCSDK.Instance
        assert(pc:InvokeSDKMethod_PC('{}') == '' and pc:isEmulator() == false)
        assert(pc:IsSupportOneTapPay() == false)
    )");
    EXPECT_FALSE(ErrorOf("Game.SDK.ZtSDKJsonDefine.msg = 'x'").empty());
    EXPECT_FALSE(ErrorOf("Game.SDK.ZtPavoSDK.Instance.tamvoSdkCallback = nil").empty());
    EXPECT_EQ(EvalText("Game.SDK.ZtSDKInterface_PCSDK.Instance:GetUUID()"),
              vessa::SystemInfo::deviceUniqueIdentifier());
}

}  // namespace
}  // namespace Game::SDK::Testing
