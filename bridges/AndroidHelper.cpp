#include "bridges/AndroidHelper.h"

#include <exception>

#include "bridges/AndroidBridge.h"
#include "bridges/RuntimePermission.h"
#include "engine/platform/AndroidInterop.h"
#include "engine/platform/AndroidJavaClass.h"

namespace Game::Vek {

namespace {

vessa::AndroidJavaObject& Activity() {
    static vessa::AndroidJavaObject* jo = new vessa::AndroidJavaObject();
    return *jo;
}

std::vector<vessa::JavaValue> Texts(const std::vector<std::string>& items) {
    return std::vector<vessa::JavaValue>(items.begin(), items.end());
}

}  // namespace

const vessa::AndroidJavaObject& AndroidHelper::GetStaticCall() {
    vessa::AndroidJavaObject& jo = Activity();
    if (jo.isNull()) {
        // A null activity is not kept either: the next call asks again.
        vessa::AndroidJavaClass player(vessa::AndroidInterop::kPlayerClass);
        jo = player.GetStatic<vessa::AndroidJavaObject>(vessa::AndroidInterop::kCurrentActivityField);
    }
    return jo;
}

template <class R>
R AndroidHelper::Call(const char* method, std::vector<vessa::JavaValue> args) {
    try {
        return CallWithArgs<R>(GetStaticCall(), method, std::move(args));
    } catch (const std::exception& e) {
        LogAndroidCallException(e);
    }
    if constexpr (!std::is_void_v<R>) return R{};
}

void AndroidHelper::AndroidCall(const std::string& method, std::vector<vessa::JavaValue> args) {
    Call<void>(method.c_str(), std::move(args));
}

bool AndroidHelper::HasPermission(const Text& permission) {
    return RuntimePermission::HasUserAuthorizedPermission(permission.value_or(std::string()));
}

void AndroidHelper::RequestPermission(const Text& permission) {
    RuntimePermission::RequestUserPermission(permission.value_or(std::string()));
}

void AndroidHelper::ListenBatteryChange(bool bListen) {
    Call<void>("ListenBattery", {bListen});
}

void AndroidHelper::SetBatteryAutoNotify(bool bAuto) {
    Call<void>("SetBatteryAutoNotify", {bAuto});
}

bool AndroidHelper::HasPermission2(const Text& permission) {
    return Call<bool>("HasPermission", {JavaText(permission)});
}

bool AndroidHelper::HasMultiPermission(const std::vector<std::string>& permissions) {
    return Call<bool>("HasMultiPermission", Texts(permissions));
}

bool AndroidHelper::ShouldShowRequestPermissionRationale(const Text& permission) {
    return Call<bool>("ShouldShowRequestPermissionRationale", {JavaText(permission)});
}

bool AndroidHelper::ShouldShowRequestMultiPermissionRationale(const std::vector<std::string>& permissions) {
    return Call<bool>("ShouldShowRequestMultiPermissionRationale", Texts(permissions));
}

void AndroidHelper::RequestPermission2(const Text& permission) {
    Call<void>("RequestPermission", {JavaText(permission)});
}

void AndroidHelper::RequestMultiPermission(const std::vector<std::string>& permissions) {
    Call<void>("RequestMultiPermission", Texts(permissions));
}

void AndroidHelper::ShowDialog(const Text& diaTag, const Text& title, const Text& msg, const Text& btnOk,
                               const Text& btnCalcel) {
    Call<void>("ShowDialog",
               {JavaText(diaTag), JavaText(title), JavaText(msg), JavaText(btnOk), JavaText(btnCalcel)});
}

void AndroidHelper::ResetForTests() {
    Activity() = vessa::AndroidJavaObject();
}

}  // namespace Game::Vek
