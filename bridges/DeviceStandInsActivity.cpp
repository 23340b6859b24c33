// DeviceStandIns: the game activity's methods. Each checks its Java signature (argument count and
// types, so a wrong call fails as a JNI lookup would), answers from the device state and queues the
// results that come back later.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "bridges/DeviceStandIns.h"
#include "bridges/NumericCast.h"
#include "bridges/ZtFixPhoneNameDefine.h"
#include "engine/platform/Application.h"
#include "engine/platform/GameActivity.h"
#include "engine/platform/SystemInfo.h"

namespace Game::Vek {

namespace {

using vessa::JavaArgs;
using vessa::JavaValue;
using Z = ZtFixPhoneNameDefine;

std::string Model(const DeviceStandIns::State& s) {
    return s.deviceModel.empty() ? vessa::SystemInfo::deviceModel() : s.deviceModel;
}

nlohmann::json PackageInfo(const DeviceStandIns::State& s) {
    return {{Z::packageName, vessa::Application::identifier()},
            {Z::appName, vessa::Application::productName()},
            {Z::versionName, vessa::Application::version()},
            {Z::codeName, "1"},
            {Z::versionShortName, vessa::Application::version()},
            {Z::deviceName, vessa::SystemInfo::deviceName()},
            {Z::systemName, "Android"},
            {Z::systemVersion, s.systemVersion},
            {Z::model, Model(s)}};
}

std::vector<std::string> AllTexts(const JavaArgs& a) {
    std::vector<std::string> out;
    for (size_t i = 0; i < a.size(); ++i) out.push_back(a.String(i));
    return out;
}

std::string PhotoPath(const DeviceStandIns::State& s, const char* file) {
    std::string root =
        s.persistentDataPath.empty() ? vessa::Application::persistentDataPath() : s.persistentDataPath;
    return root + "/photo/" + file;
}

}  // namespace

void DeviceStandIns::AddActivityMethods() {
    // ---- custom methods, paths, memory ----
    AddActivity("InvokeCustomExtendMethod", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(3);
        const std::string method = a.String(0);
        const int requestCode = a.Int(2);
        a.String(1);
        std::optional<std::string> data;
        {
            std::lock_guard lock(mu_);
            if (auto it = state_.customMethods.find(method); it != state_.customMethods.end())
                data = it->second;
        }
        PostResult(Z::OnInvokeCustomExtendMethod, {{Z::method, method},
                                                   {Z::methodExist, data.has_value()},
                                                   {Z::requestCode, requestCode},
                                                   {Z::retData, data.value_or(std::string())}});
        return data.has_value();
    });
    AddActivity("SetPersistentDataPath", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        std::lock_guard lock(mu_);
        state_.persistentDataPath = a.String(0);
        return {};
    });
    AddActivity("RequestReadWriteExternal", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        std::lock_guard lock(mu_);
        if (state_.grantOnRequest) state_.allowReadWrite = true;
        return {};
    });
    AddActivity("isAllowPermission", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        std::lock_guard lock(mu_);
        return state_.allowReadWrite;
    });
    AddActivity("GetOccupyMemory", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        std::lock_guard lock(mu_);
        return state_.occupyMemory;
    });

    // ---- battery and network ----
    AddActivity("getBatteryStatus", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        State s = state();
        PostResult(Z::OnBatteryChange,
                   {{Z::total, 100}, {Z::current, s.batteryLevel}, {Z::isCharging, s.charging}});
        return {};
    });
    AddActivity("getWifiStatus", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        State s = state();
        PostResult(Z::OnWifiChange, {{Z::isConnect, s.networkConnected},
                                     {Z::isConnectWifi, s.wifiConnected},
                                     {Z::strength, s.wifiStrength}});
        return {};
    });
    AddActivity("ListenBattery", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        std::lock_guard lock(mu_);
        state_.batteryListening = a.Bool(0);
        return {};
    });
    AddActivity("SetBatteryAutoNotify", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        std::lock_guard lock(mu_);
        state_.batteryAutoNotify = a.Bool(0);
        return {};
    });

    // ---- photos ----
    auto headPhoto = [this](int actionType) {
        return [this, actionType](const JavaArgs& a) -> JavaValue {
            a.ExpectCount(0);
            State s = state();
            bool ok = s.photoSucceeds;
            PostResult(Z::OnHeadPhotoFinish, {{Z::bSuccess, ok},
                                              {Z::actionType, actionType},
                                              {Z::rawPath, ok ? PhotoPath(s, "head_raw.jpg") : ""},
                                              {Z::cropPath, ok ? PhotoPath(s, "head_crop.jpg") : ""}});
            return {};
        };
    };
    AddActivity("TakeHeadPhoto", headPhoto(0));
    AddActivity("SelecHeadPhoto", headPhoto(1));
    auto customPhoto = [this](int actionType) {
        return [this, actionType](const JavaArgs& a) -> JavaValue {
            a.ExpectCount(1);
            const std::string params = a.String(0);
            State s = state();
            bool ok = s.photoSucceeds;
            PostResult(Z::OnCustomPhotoFinish, {{Z::bSuccess, ok},
                                                {Z::actionType, actionType},
                                                {Z::rawPath, ok ? PhotoPath(s, "custom_raw.jpg") : ""},
                                                {Z::content, params}});
            return {};
        };
    };
    AddActivity("TakeCustomPhoto", customPhoto(0));
    AddActivity("SelectCustomPhoto", customPhoto(1));
    AddActivity("CutSmallImage", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        const std::string params = a.String(0);
        State s = state();
        PostResult(Z::OnCustomPhotoFinish,
                   {{Z::bSuccess, s.photoSucceeds},
                    {Z::bCut, true},
                    {Z::cutPath, s.photoSucceeds ? PhotoPath(s, "custom_cut.jpg") : ""},
                    {Z::content, params}});
        return {};
    });
    auto setText = [this](std::string State::*field) {
        return [this, field](const JavaArgs& a) -> JavaValue {
            a.ExpectCount(1);
            std::lock_guard lock(mu_);
            state_.*field = a.String(0);
            return {};
        };
    };
    auto postText = [this](std::string State::*field, const std::string& resultName) {
        return [this, field, resultName](const JavaArgs& a) -> JavaValue {
            a.ExpectCount(0);
            std::string text = state().*field;
            PostResult(resultName, {{Z::content, text}});
            return {};
        };
    };
    AddActivity("SetPhotoParams", setText(&State::photoParams));
    AddActivity("GetPhotoParams", postText(&State::photoParams, Z::OnGetPhotoParams));
    AddActivity("SetPhotoCropParams", setText(&State::photoCropParams));
    AddActivity("GetPhotoCropParams", postText(&State::photoCropParams, Z::OnGetPhotoCropParams));

    // ---- AMR voice ----
    AddActivity("StartRecordVoiceAMR", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        std::lock_guard lock(mu_);
        state_.amrRecording = a.String(0);
        return {};
    });
    AddActivity("StopRecordVoiceAMR", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        std::optional<std::string> path;
        int seconds;
        {
            std::lock_guard lock(mu_);
            path.swap(state_.amrRecording);
            seconds = state_.recordSeconds;
        }
        if (path) PostResult(Z::OnRecordVoiceEndAMR, {{Z::path, *path}, {Z::time, seconds}});
        return {};
    });
    AddActivity("CancelRecordVoiceAMR", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        std::lock_guard lock(mu_);
        state_.amrRecording.reset();
        return {};
    });
    AddActivity("PlayVoiceAMR", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        std::lock_guard lock(mu_);
        state_.amrPlaying = a.String(0);
        return {};
    });
    AddActivity("StopVoiceAMR", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        std::lock_guard lock(mu_);
        state_.amrPlaying.reset();
        return {};
    });
    AddActivity("SetRecordParamsAMR", setText(&State::amrParams));
    AddActivity("GetRecordParamsAMR", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        return state().amrParams;
    });

    // ---- package ----
    AddActivity("GetPackageInfo", [this](const JavaArgs& a) -> JavaValue {
        if (a.size() == 0) return PackageInfo(state()).dump();
        a.ExpectCount(1);
        std::error_code ec;
        // Another package file: its facts when it exists, else null (as the package manager).
        if (!std::filesystem::is_regular_file(a.String(0), ec)) return {};
        return PackageInfo(state()).dump();
    });
    AddActivity("getPackageName", [](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        return vessa::Application::identifier();
    });

    // ---- volume and brightness ----
    AddActivity("SetMediaVolume", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        const double v = a.Double(0);
        int volume;
        std::optional<Listener> to;
        {
            std::lock_guard lock(mu_);
            state_.volume = std::clamp(SaturatingCast<int>(v), 0, std::max(0, state_.maxVolume));
            volume = state_.volume;
            to = state_.volumeListener;
        }
        Notify(to, Z::OnVolumeChange, {{Z::volume, volume}});
        return {};
    });
    AddActivity("GetMediaVolume", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        return state().volume;
    });
    AddActivity("GetMaxMediaVolume", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        return state().maxVolume;
    });
    AddActivity("SetScreenBrightness", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        const double v = a.Double(0);
        if (std::isnan(v)) return {};  // the system keeps its setting
        float brightness;
        std::optional<Listener> to;
        {
            std::lock_guard lock(mu_);
            state_.brightness =
                static_cast<float>(std::clamp(v, 0.0, static_cast<double>(state_.maxBrightness)));
            brightness = state_.brightness;
            to = state_.brightnessListener;
        }
        Notify(to, Z::OnBrightnessChange, {{Z::brightness, brightness}});
        return {};
    });
    AddActivity("GetScreenBrightness", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        return state().brightness;
    });
    AddActivity("GetMaxScreenBrightness", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        return state().maxBrightness;
    });

    // ---- clipboard, toasts, dialogs, restarts ----
    AddActivity("CopyTextToClipboard", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        const std::string text = a.String(0);
        Edit([&](State& s) { s.clipboard = text; });
        PostResult(Z::OnCopyTextToClipboard, {{Z::content, text}});
        return {};
    });
    AddActivity("MakeToast", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        std::lock_guard lock(mu_);
        state_.toasts.push_back(a.String(0));
        return {};
    });
    AddActivity("ShowDialog", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(5);
        std::lock_guard lock(mu_);
        state_.dialogs.push_back(AllTexts(a));
        return {};
    });
    AddActivity("RestartApp", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        std::lock_guard lock(mu_);
        ++state_.restarts;
        return {};
    });
    AddActivity("ReinstallApplication", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        std::lock_guard lock(mu_);
        state_.reinstalls.push_back(a.String(0));
        return {};
    });

    // ---- shaking ----
    AddActivity("ShakePhone", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        a.String(0);
        std::lock_guard lock(mu_);
        ++state_.vibrations;
        return {};
    });
    AddActivity("ListenShake", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        std::lock_guard lock(mu_);
        state_.shakeListening = a.Bool(0);
        return {};
    });
    AddActivity("SetListenShakeParams", setText(&State::shakeParams));

    // ---- permissions ----
    AddActivity("HasPermission", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        std::lock_guard lock(mu_);
        return state_.grantedPermissions.count(a.String(0)) > 0;
    });
    AddActivity("HasMultiPermission", [this](const JavaArgs& a) -> JavaValue {
        std::vector<std::string> wanted = AllTexts(a);
        std::lock_guard lock(mu_);
        return std::all_of(wanted.begin(), wanted.end(),
                           [&](const std::string& p) { return state_.grantedPermissions.count(p) > 0; });
    });
    AddActivity("ShouldShowRequestPermissionRationale", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        std::lock_guard lock(mu_);
        return state_.rationalePermissions.count(a.String(0)) > 0;
    });
    AddActivity("ShouldShowRequestMultiPermissionRationale", [this](const JavaArgs& a) -> JavaValue {
        std::vector<std::string> wanted = AllTexts(a);
        std::lock_guard lock(mu_);
        return std::any_of(wanted.begin(), wanted.end(),
                           [&](const std::string& p) { return state_.rationalePermissions.count(p) > 0; });
    });
    auto request = [this](const JavaArgs& a) -> JavaValue {
        std::vector<std::string> wanted = AllTexts(a);
        std::lock_guard lock(mu_);
        for (const std::string& p : wanted) {
            state_.permissionRequests.push_back(p);
            if (state_.grantOnRequest) state_.grantedPermissions.insert(p);
        }
        return {};
    };
    AddActivity("RequestPermission", [request](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        return request(a);
    });
    AddActivity("RequestMultiPermission", request);

    // ---- the activity's own packaged-file methods, wrapped so they are recorded and can fail ----
    auto activity = vessa::GameActivity::standIn();
    for (const char* name : {"ReadApkFileBytes", "ReadApkFileText", "IsApkFileExist", "ListApkDirFiles"}) {
        if (auto original = activity->FindMethod(name)) AddActivityMethod(name, *original);
    }
}

}  // namespace Game::Vek
