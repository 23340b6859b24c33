#include "tests/bridges/sdk/SdkTestSupport.h"

#include <chrono>

#include "bridges/PavoSdkAgent.h"
#include "bridges/PavoSdkReport.h"
#include "bridges/SdkRegistration.h"
#include "bridges/TamvoSdkBridgeStandIn.h"
#include "engine/platform/Application.h"
#include "engine/platform/NativeMessages.h"
#include "launcher/log/CustomLog.h"
#include "tests/lua/runner/EngineBindings.h"
#include "tests/support/FrameWait.h"

namespace Game::SDK::Testing {

namespace {

void RegisterStandInControl(lua::Registry& reg) {
    TamvoSdkBridgeStandIn& s = TamvoSdkBridgeStandIn::Instance();
    using State = TamvoSdkBridgeStandIn::State;
    reg.Function("SdkStandIn.Install", [&s] { s.Install(); });
    reg.Function("SdkStandIn.Uninstall", [&s] { s.Uninstall(); });
    reg.Function("SdkStandIn.Fail", [&s](std::string method, std::string cls, std::string msg) {
        s.Fail(std::move(method), std::move(cls), std::move(msg));
    });
    reg.Function("SdkStandIn.FailAnswer", [&s](std::string method, int code, std::string msg) {
        s.FailAnswer(std::move(method), code, std::move(msg));
    });
    reg.Function("SdkStandIn.ClearFailures", [&s] { s.ClearFailures(); });
    reg.Function("SdkStandIn.PressBackKey", [&s] { s.PressBackKey(); });
    reg.Function("SdkStandIn.AnnounceUuid", [&s] { s.AnnounceUuid(); });
    reg.Function("SdkStandIn.SetExitType", [&s](int t) { s.Edit([&](State& st) { st.exitType = t; }); });
    reg.Function("SdkStandIn.SetEmulator", [&s](bool on) { s.Edit([&](State& st) { st.emulator = on; }); });
    reg.Function("SdkStandIn.SetAppSecret",
                 [&s](std::string v) { s.Edit([&](State& st) { st.appSecret = v; }); });
    reg.Function("SdkStandIn.CallCount",
                 [&s](std::string m) { return static_cast<int>(s.CallsOf(m).size()); });
    reg.Function("SdkStandIn.RoleReports", [&s] { return s.state().roleReports; });
    reg.Function("SdkStandIn.Orders", [&s] { return s.state().orders; });
    reg.Function("SdkStandIn.Scans", [&s] { return s.state().scans; });
    // The text arguments of the last call of `method`.
    reg.Function("SdkStandIn.LastArgs", [&s](std::string m) {
        std::vector<std::string> out;
        auto calls = s.CallsOf(m);
        if (!calls.empty())
            for (auto& v : calls.back().args)
                if (auto* t = v.GetIf<std::string>()) out.push_back(*t);
        return out;
    });
}

}  // namespace

const std::vector<std::string>& CallbackNames() {
    static const std::vector<std::string> names = {"onInitSuccess",
                                                   "onInitFailed",
                                                   "onLoginSuccess",
                                                   "onLoginFailed",
                                                   "onLogout",
                                                   "onPaySuccess",
                                                   "onPayFailed",
                                                   "onInvokeMethod",
                                                   "onGetPushID",
                                                   "onGetUUID",
                                                   "onClickAndroidBack",
                                                   "onGameExit",
                                                   "onChannelExit",
                                                   "onGetUserWebSDKInitArgs",
                                                   "onMinSDKInvokeMethod",
                                                   "onGetPCSDKInitArgs",
                                                   "onPCSDKInvokeMethod"};
    return names;
}

void SdkTest::SetUp() {
    vessa::Application::ResetForTests();
    CustomLog::ResetForTests();
    vessa::NativeMessages::Clear();
    player_ = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
    vessa::NativeMessages::Attach();
    TamvoSdkBridgeStandIn::Instance().Reset();
    TamvoSdkBridgeStandIn::Instance().Install();
    PavoSdkAgent* agent = PavoSdkAgent::GetInstance();
    agent->pavo_sdk_agent_isGetCsSDKInitInfo = false;
    agent->pavo_sdk_agent_ios_webSdkUUID.clear();
    PavoSdkReport::uploadHost = nullptr;
    log_ = std::make_unique<vessa::test::LogCapture>();
}

void SdkTest::TearDown() {
    state_.reset();
    TamvoSdkBridgeStandIn::Instance().WaitPosted(std::chrono::seconds(5));
    player_.reset();
    vessa::NativeMessages::Clear();
    TamvoSdkBridgeStandIn::Instance().Reset();
    PavoSdkReport::uploadHost = nullptr;
    log_.reset();
    vessa::Application::ResetForTests();
}

lua::State& SdkTest::Vm(bool record) {
    state_ = std::make_unique<lua::State>();
    lua::Registry reg(*state_);
    luatest::RegisterTestEngine(reg);
    RegisterSdk(reg);
    RegisterStandInControl(reg);
    state_->Start();
    Run("got = {}");
    if (record) {
        std::string names;
        for (auto& n : CallbackNames()) names += "'" + n + "',";
        Run("local sdk = Game.SDK.ZtPavoSDK.Instance\n"
            "for _, name in ipairs({" +
            names +
            "}) do\n"
            "  sdk[name] = function(json) got[#got + 1] = name .. '=' .. json end\n"
            "end");
    }
    return *state_;
}

void SdkTest::Run(const std::string& code) {
    try {
        state_->DoString(code, "@test.lua");
    } catch (const lua::Exception& e) {
        ADD_FAILURE() << e.what();
    }
}

std::string SdkTest::ErrorOf(const std::string& code) {
    try {
        state_->DoString(code, "@test.lua");
    } catch (const lua::Exception& e) {
        return e.message();
    }
    return {};
}

std::string SdkTest::EvalText(const std::string& expr) {
    auto r = state_->DoString("return tostring(" + expr + ")", "@test.lua");
    return r.empty() ? std::string() : r.front().AsString();
}

std::vector<std::string> SdkTest::Got() {
    std::vector<std::string> out;
    for (auto& v : state_->DoString("return table.unpack(got)", "@test.lua")) out.push_back(v.AsString());
    return out;
}

bool SdkTest::WaitForCallbacks(size_t n) {
    return vessa::test::StepUntil(
        *player_, [&] { return Got().size() >= n; }, std::chrono::seconds(10));
}

void SdkTest::DeliverAll() {
    EXPECT_TRUE(TamvoSdkBridgeStandIn::Instance().WaitPosted(std::chrono::seconds(5)));
    player_->Step(1.0 / 30.0);
}

}  // namespace Game::SDK::Testing
