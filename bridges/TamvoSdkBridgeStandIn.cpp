#include "bridges/TamvoSdkBridgeStandIn.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "bridges/PavoSdkCallback.h"
#include "bridges/SdkBuildSettings.h"
#include "engine/platform/AndroidInterop.h"
#include "engine/platform/AndroidJavaException.h"
#include "engine/platform/JavaClass.h"

namespace Game::SDK {

namespace {

// The stand-in's own error codes for answers a real SDK would refuse.
constexpr int32_t kBadAppInfo = 1001;
constexpr int32_t kNotInitialized = 1002;
constexpr int32_t kNotLoggedIn = 1003;
constexpr int32_t kBadOrder = 1004;

std::string Dump(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

TamvoSdkBridgeStandIn& TamvoSdkBridgeStandIn::Instance() {
    static TamvoSdkBridgeStandIn instance;
    return instance;
}

TamvoSdkBridgeStandIn::TamvoSdkBridgeStandIn() : state_(FreshState()) {}

TamvoSdkBridgeStandIn::~TamvoSdkBridgeStandIn() {
    native_.Stop();
}

TamvoSdkBridgeStandIn::State TamvoSdkBridgeStandIn::FreshState() {
    State s;
    s.appSecret = BuildSettings::Text(BuildSettings::kAppSecret);
    return s;
}

void TamvoSdkBridgeStandIn::Install() {
    auto cls = std::make_shared<vessa::JavaClass>();
    auto add = [&](const char* name, Handler h) {
        cls->AddStaticMethod(name,
                             [this, h = std::move(h)](const vessa::JavaArgs& a) { return Invoke(a, h); });
    };
    add("init", [this](const vessa::JavaArgs& a) { return OnInit(a); });
    add("login", [this](const vessa::JavaArgs& a) { return OnLogin(a); });
    add("logout", [this](const vessa::JavaArgs& a) {
        a.ExpectCount(0);
        {
            std::lock_guard lock(mu_);
            state_.loggedIn = false;
        }
        Answer(PavoSdkCallback::LOGOUT, "logout");
        return vessa::JavaValue();
    });
    add("setRoleData", [this](const vessa::JavaArgs& a) {
        a.ExpectCount(1);
        std::string role = a.String(0);
        std::lock_guard lock(mu_);
        state_.roleReports.push_back(std::move(role));
        return vessa::JavaValue();
    });
    add("pay", [this](const vessa::JavaArgs& a) { return OnPay(a); });
    add("tamvoInvokeMethod", [this](const vessa::JavaArgs& a) {
        a.ExpectCount(2);
        nlohmann::json answer = {{"methodName", a.String(0)}, {"param", a.String(1)}};
        Answer(PavoSdkCallback::COMPAT_CALLBACK, "tamvoInvokeMethod",
               {{"campat_callback_key", Dump(answer)}});
        return vessa::JavaValue();
    });
    add("getPushToken", [this](const vessa::JavaArgs& a) {
        a.ExpectCount(0);
        std::string token = state().pushToken;
        Answer(PavoSdkCallback::PUSH, "getPushToken", {{"push_token", token}});
        return vessa::JavaValue();
    });
    add("getUuid", [this](const vessa::JavaArgs& a) {
        a.ExpectCount(0);
        return vessa::JavaValue(state().uuid);
    });
    add("isEmulator", [this](const vessa::JavaArgs& a) {
        a.ExpectCount(0);
        return vessa::JavaValue(state().emulator);
    });
    add("isRoot", [this](const vessa::JavaArgs& a) {
        a.ExpectCount(0);
        return vessa::JavaValue(state().rooted);
    });
    add("scan", [this](const vessa::JavaArgs& a) {
        a.ExpectCount(1);
        std::string ext = a.String(0);
        std::lock_guard lock(mu_);
        state_.scans.push_back(std::move(ext));
        return vessa::JavaValue();
    });
    add("exit", [this](const vessa::JavaArgs& a) {
        a.ExpectCount(0);
        int type = state().exitType;
        Answer(PavoSdkCallback::EXIT, "exit", {{"exit_type", type}});
        return vessa::JavaValue();
    });
    vessa::AndroidInterop::RegisterClass(kClassName, std::move(cls));
    std::lock_guard lock(mu_);
    installed_ = true;
}

void TamvoSdkBridgeStandIn::Uninstall() {
    vessa::AndroidInterop::UnregisterClass(kClassName);
    {
        std::lock_guard lock(mu_);
        installed_ = false;
    }
    native_.Stop();
}

bool TamvoSdkBridgeStandIn::installed() const {
    std::lock_guard lock(mu_);
    return installed_;
}

void TamvoSdkBridgeStandIn::Reset() {
    native_.WaitIdle(std::chrono::seconds(5));
    std::lock_guard lock(mu_);
    state_ = FreshState();
    calls_.clear();
    failures_.clear();
    answerFailures_.clear();
}

TamvoSdkBridgeStandIn::State TamvoSdkBridgeStandIn::state() const {
    std::lock_guard lock(mu_);
    return state_;
}

void TamvoSdkBridgeStandIn::Edit(const std::function<void(State&)>& change) {
    std::lock_guard lock(mu_);
    change(state_);
}

void TamvoSdkBridgeStandIn::Fail(std::string method, std::string exceptionClass, std::string message) {
    std::lock_guard lock(mu_);
    failures_.push_back({std::move(method), std::move(exceptionClass), std::move(message)});
}

void TamvoSdkBridgeStandIn::FailAnswer(std::string method, int32_t errorCode, std::string errorMsg) {
    std::lock_guard lock(mu_);
    answerFailures_.push_back({std::move(method), errorCode, std::move(errorMsg)});
}

void TamvoSdkBridgeStandIn::ClearFailures() {
    std::lock_guard lock(mu_);
    failures_.clear();
    answerFailures_.clear();
}

void TamvoSdkBridgeStandIn::PressBackKey() {
    Answer(PavoSdkCallback::BACK, "back");
}

void TamvoSdkBridgeStandIn::AnnounceUuid() {
    Answer(PavoSdkCallback::UUID, "uuid", {{"uuid", state().uuid}});
}

void TamvoSdkBridgeStandIn::PostRaw(std::string method, std::string text) {
    native_.Post(kResultObject, std::move(method), std::move(text));
}

std::vector<TamvoSdkBridgeStandIn::Call> TamvoSdkBridgeStandIn::calls() const {
    std::lock_guard lock(mu_);
    return calls_;
}

std::vector<TamvoSdkBridgeStandIn::Call> TamvoSdkBridgeStandIn::CallsOf(std::string_view method) const {
    std::lock_guard lock(mu_);
    std::vector<Call> out;
    for (auto& c : calls_)
        if (c.method == method) out.push_back(c);
    return out;
}

bool TamvoSdkBridgeStandIn::WaitPosted(std::chrono::milliseconds deadline) {
    return native_.WaitIdle(deadline);
}

std::thread::id TamvoSdkBridgeStandIn::nativeThreadId() const {
    return native_.id();
}

vessa::JavaValue TamvoSdkBridgeStandIn::Invoke(const vessa::JavaArgs& args, const Handler& handler) {
    std::optional<Failure> failure;
    {
        std::lock_guard lock(mu_);
        calls_.push_back({args.method(), args.values()});
        auto it = std::find_if(failures_.begin(), failures_.end(),
                               [&](const Failure& f) { return f.method == args.method(); });
        if (it != failures_.end()) failure = *it;
    }
    if (failure) throw vessa::AndroidJavaException(failure->exceptionClass, failure->message);
    return handler(args);
}

bool TamvoSdkBridgeStandIn::AnswerFailed(const std::string& method, nlohmann::json& answer) const {
    auto it = std::find_if(answerFailures_.begin(), answerFailures_.end(),
                           [&](const AnswerFailure& f) { return f.method == method; });
    if (it == answerFailures_.end()) return false;
    answer["result_code"] = 1;
    answer["error_code"] = it->errorCode;
    answer["error_msg"] = it->errorMsg;
    return true;
}

void TamvoSdkBridgeStandIn::Answer(int32_t action, const std::string& method, nlohmann::json fields) {
    nlohmann::json answer = {{"action_code", action}, {"result_code", PavoSdkCallback::CODE_SUCC}};
    bool failed;
    {
        std::lock_guard lock(mu_);
        failed = AnswerFailed(method, answer);
    }
    if (!failed)
        for (auto& [k, v] : fields.items()) answer[k] = v;
    native_.Post(kResultObject, kResultMethod, Dump(answer));
}

void TamvoSdkBridgeStandIn::AnswerError(int32_t action, int32_t errorCode, const std::string& errorMsg) {
    nlohmann::json answer = {
        {"action_code", action}, {"result_code", 1}, {"error_code", errorCode}, {"error_msg", errorMsg}};
    native_.Post(kResultObject, kResultMethod, Dump(answer));
}

vessa::JavaValue TamvoSdkBridgeStandIn::OnInit(const vessa::JavaArgs& args) {
    args.ExpectCount(1);
    nlohmann::json info = nlohmann::json::parse(args.String(0), nullptr, false);
    bool accepted;
    {
        std::lock_guard lock(mu_);
        accepted = info.is_object() && info.value("appId", "") == state_.appId &&
                   info.value("appSecret", "") == state_.appSecret;
        if (accepted) state_.initialized = true;
    }
    if (accepted)
        Answer(PavoSdkCallback::INIT, "init");
    else
        AnswerError(PavoSdkCallback::INIT, kBadAppInfo, "invalid app id or secret");
    return {};
}

vessa::JavaValue TamvoSdkBridgeStandIn::OnLogin(const vessa::JavaArgs& args) {
    args.ExpectCount(0);
    std::optional<State> s;
    {
        std::lock_guard lock(mu_);
        if (state_.initialized) {
            state_.loggedIn = true;
            s = state_;
        }
    }
    if (!s) {
        AnswerError(PavoSdkCallback::LOGIN, kNotInitialized, "sdk not initialized");
        return {};
    }
    Answer(PavoSdkCallback::LOGIN, "login",
           {{"union_id", s->uid}, {"token", s->token}, {"account", s->account}});
    return {};
}

vessa::JavaValue TamvoSdkBridgeStandIn::OnPay(const vessa::JavaArgs& args) {
    args.ExpectCount(1);
    std::string text = args.String(0);
    nlohmann::json order = nlohmann::json::parse(text, nullptr, false);
    int32_t refusal = 0;
    {
        std::lock_guard lock(mu_);
        if (!state_.loggedIn)
            refusal = kNotLoggedIn;
        else if (!order.is_object() || !order.contains("order_id") || !order["amount"].is_number_integer())
            refusal = kBadOrder;
        else
            state_.orders.push_back(text);
    }
    if (refusal == kNotLoggedIn)
        AnswerError(PavoSdkCallback::PAY, refusal, "not logged in");
    else if (refusal == kBadOrder)
        AnswerError(PavoSdkCallback::PAY, refusal, "invalid order");
    else
        Answer(PavoSdkCallback::PAY, "pay");
    return {};
}

}  // namespace Game::SDK
