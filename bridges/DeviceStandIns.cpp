// DeviceStandIns: installation, state, call records, failure injection and result posting. The
// activity methods are in DeviceStandInsActivity.cpp, the utility classes in DeviceStandInsUtil.cpp.
#include "bridges/DeviceStandIns.h"

#include "bridges/RuntimePermission.h"
#include "bridges/ZtFixPhoneNameDefine.h"
#include "engine/platform/AndroidInterop.h"
#include "engine/platform/AndroidJavaException.h"
#include "engine/platform/GameActivity.h"

namespace Game::Vek {

DeviceStandIns& DeviceStandIns::Instance() {
    // Destroyed at exit, which joins the native thread.
    static DeviceStandIns instance;
    return instance;
}

DeviceStandIns::~DeviceStandIns() {
    native_.Stop();
}

void DeviceStandIns::Install() {
    {
        std::lock_guard lock(mu_);
        if (installed_) return;
        installed_ = true;
    }
    AddActivityMethods();
    AddUtilityClasses();
    RuntimePermission::SetBackend({
        [this](const std::string& permission) {
            std::lock_guard lock(mu_);
            return state_.grantedPermissions.count(permission) > 0;
        },
        [this](const std::string& permission) {
            std::lock_guard lock(mu_);
            state_.permissionRequests.push_back(permission);
            if (state_.grantOnRequest) state_.grantedPermissions.insert(permission);
        },
    });
}

void DeviceStandIns::Uninstall() {
    {
        std::lock_guard lock(mu_);
        if (!installed_) return;
        installed_ = false;
    }
    RuntimePermission::SetBackend({});
    auto activity = vessa::GameActivity::standIn();
    for (const std::string& name : activityMethods_) activity->RemoveMethod(name);
    for (auto& [name, original] : activityOriginals_) activity->AddMethod(name, *original);
    activityMethods_.clear();
    activityOriginals_.clear();
    for (const std::string& name : classNames_) vessa::AndroidInterop::UnregisterClass(name);
    classNames_.clear();
    native_.Stop();
}

bool DeviceStandIns::installed() const {
    std::lock_guard lock(mu_);
    return installed_;
}

void DeviceStandIns::Reset() {
    native_.WaitIdle(std::chrono::seconds(5));
    std::lock_guard lock(mu_);
    state_ = State{};
    calls_.clear();
    failures_.clear();
}

DeviceStandIns::State DeviceStandIns::state() const {
    std::lock_guard lock(mu_);
    return state_;
}

void DeviceStandIns::Edit(const std::function<void(State&)>& change) {
    std::lock_guard lock(mu_);
    change(state_);
}

void DeviceStandIns::AddActivity(const std::string& name, Handler handler) {
    AddActivityMethod(name, [handler = std::move(handler)](vessa::JavaInstance&, const vessa::JavaArgs& a) {
        return handler(a);
    });
}

void DeviceStandIns::AddActivityMethod(const std::string& name, vessa::JavaClass::Method method) {
    auto activity = vessa::GameActivity::standIn();
    // A method the activity already had (its packaged-file reads) is wrapped, and given back on
    // Uninstall.
    if (auto original = activity->FindMethod(name); original && !activityOriginals_.count(name)) {
        activityOriginals_[name] = original;
    }
    activity->AddMethod(
        name, [this, method = std::move(method)](vessa::JavaInstance& self, const vessa::JavaArgs& a) {
            return Invoke(a, [&](const vessa::JavaArgs& args) { return method(self, args); });
        });
    if (!activityOriginals_.count(name)) activityMethods_.push_back(name);
}

void DeviceStandIns::AddStatic(vessa::JavaClass& cls, const std::string& name, Handler handler) {
    cls.AddStaticMethod(
        name, [this, handler = std::move(handler)](const vessa::JavaArgs& a) { return Invoke(a, handler); });
}

vessa::JavaValue DeviceStandIns::Invoke(const vessa::JavaArgs& args, const Handler& handler) {
    {
        std::lock_guard lock(mu_);
        calls_.push_back({args.className(), args.method(), args.values()});
        for (const Failure& f : failures_) {
            if (f.method == args.method() && (f.className.empty() || f.className == args.className()))
                throw vessa::AndroidJavaException(f.exceptionClass, f.message);
        }
    }
    return handler(args);
}

std::vector<DeviceStandIns::Call> DeviceStandIns::calls() const {
    std::lock_guard lock(mu_);
    return calls_;
}

std::vector<DeviceStandIns::Call> DeviceStandIns::CallsOf(std::string_view method) const {
    std::lock_guard lock(mu_);
    std::vector<Call> out;
    for (const Call& c : calls_)
        if (c.method == method) out.push_back(c);
    return out;
}

void DeviceStandIns::ClearCalls() {
    std::lock_guard lock(mu_);
    calls_.clear();
}

void DeviceStandIns::Fail(std::string method, std::string exceptionClass, std::string message,
                          std::string className) {
    std::lock_guard lock(mu_);
    failures_.push_back(
        {std::move(className), std::move(method), std::move(exceptionClass), std::move(message)});
}

void DeviceStandIns::ClearFailures() {
    std::lock_guard lock(mu_);
    failures_.clear();
}

bool DeviceStandIns::WaitPosted(std::chrono::milliseconds deadline) {
    return native_.WaitIdle(deadline);
}

std::thread::id DeviceStandIns::nativeThreadId() const {
    return native_.id();
}

std::string DeviceStandIns::ResultText(const std::string& resultName, const nlohmann::json& params) {
    nlohmann::json envelope = nlohmann::json::object();
    envelope[ZtFixPhoneNameDefine::commonCall_methodName] = resultName;
    envelope[ZtFixPhoneNameDefine::commonCall_jsonParams] = params.dump();
    return envelope.dump();
}

void DeviceStandIns::PostResult(const std::string& resultName, const nlohmann::json& params) {
    native_.Post(kResultObject, kResultMethod, ResultText(resultName, params));
}

void DeviceStandIns::Notify(const std::optional<Listener>& listener, const std::string& resultName,
                            const nlohmann::json& params) {
    if (listener) native_.Post(listener->object, listener->method, ResultText(resultName, params));
}

void DeviceStandIns::ChangeOrientation(int degree) {
    std::optional<Listener> to;
    {
        std::lock_guard lock(mu_);
        state_.orientation = degree;
        to = state_.orientationListener;
    }
    Notify(to, ZtFixPhoneNameDefine::OnOrientationChange, {{ZtFixPhoneNameDefine::degree, degree}});
}

void DeviceStandIns::ChangeBrightness(float brightness) {
    std::optional<Listener> to;
    {
        std::lock_guard lock(mu_);
        state_.brightness = brightness;
        to = state_.brightnessListener;
    }
    Notify(to, ZtFixPhoneNameDefine::OnBrightnessChange, {{ZtFixPhoneNameDefine::brightness, brightness}});
}

void DeviceStandIns::ChangeVolume(int volume) {
    std::optional<Listener> to;
    {
        std::lock_guard lock(mu_);
        state_.volume = volume;
        to = state_.volumeListener;
    }
    Notify(to, ZtFixPhoneNameDefine::OnVolumeChange, {{ZtFixPhoneNameDefine::volume, volume}});
}

void DeviceStandIns::ChangeBattery(int level, bool charging) {
    bool listening;
    {
        std::lock_guard lock(mu_);
        state_.batteryLevel = level;
        state_.charging = charging;
        listening = state_.batteryListening;
    }
    if (listening) {
        PostResult(ZtFixPhoneNameDefine::OnBatteryChange, {{ZtFixPhoneNameDefine::total, 100},
                                                           {ZtFixPhoneNameDefine::current, level},
                                                           {ZtFixPhoneNameDefine::isCharging, charging}});
    }
}

void DeviceStandIns::Shake(float speed) {
    bool listening;
    {
        std::lock_guard lock(mu_);
        listening = state_.shakeListening;
    }
    if (listening) PostResult(ZtFixPhoneNameDefine::OnShake, {{ZtFixPhoneNameDefine::speed, speed}});
}

}  // namespace Game::Vek
