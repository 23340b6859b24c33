// DeviceStandIns: the in-house utility library, com.kesbrio.genericutil.ScreenAdaptUtil, GenericUtil
// and SystemInfoUtil, and com.kesbrio.recordutil.RecordUtil, as static methods answering from the
// device state.
#include <algorithm>
#include <cmath>

#include "bridges/DeviceStandIns.h"
#include "bridges/GenericUtil.h"
#include "bridges/RecordUtil.h"
#include "bridges/ZtFixPhoneNameDefine.h"
#include "engine/platform/AndroidInterop.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"

namespace Game::Vek {

namespace {

using vessa::JavaArgs;
using vessa::JavaValue;
using Z = ZtFixPhoneNameDefine;

}  // namespace

void DeviceStandIns::AddUtilityClasses() {
    auto getInt = [this](int State::*field) {
        return [this, field](const JavaArgs& a) -> JavaValue {
            a.ExpectCount(0);
            return state().*field;
        };
    };
    auto getText = [this](std::string State::*field) {
        return [this, field](const JavaArgs& a) -> JavaValue {
            a.ExpectCount(0);
            return state().*field;
        };
    };
    auto setListener = [this](std::optional<Listener> State::*field) {
        return [this, field](const JavaArgs& a) -> JavaValue {
            a.ExpectCount(2);
            Listener to{a.String(0), a.String(1)};
            std::lock_guard lock(mu_);
            state_.*field = std::move(to);
            return {};
        };
    };
    auto removeListener = [this](std::optional<Listener> State::*field) {
        return [this, field](const JavaArgs& a) -> JavaValue {
            a.ExpectCount(0);
            std::lock_guard lock(mu_);
            (state_.*field).reset();
            return {};
        };
    };
    auto addGallery = [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        std::lock_guard lock(mu_);
        state_.galleryFiles.push_back(a.String(0));
        return {};
    };
    auto restart = [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        a.Int(0);
        std::lock_guard lock(mu_);
        ++state_.restarts;
        return {};
    };

    // ---- ScreenAdaptUtil ----
    auto screen = std::make_shared<vessa::JavaClass>();
    AddStatic(*screen, "SetFullScreen", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        std::lock_guard lock(mu_);
        state_.fullScreen = true;
        return {};
    });
    AddStatic(*screen, "IsHideNotch", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        return state().hideNotch;
    });
    AddStatic(*screen, "GetNotchSize", getInt(&State::notchSize));

    // ---- GenericUtil ----
    auto generic = std::make_shared<vessa::JavaClass>();
    AddStatic(*generic, "GetScreenWidth", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        int w = state().screenWidth;
        return w >= 0 ? w : vessa::Screen::width();
    });
    AddStatic(*generic, "GetScreenHeight", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        int h = state().screenHeight;
        return h >= 0 ? h : vessa::Screen::height();
    });
    AddStatic(*generic, "RestartApp_Alarm", restart);
    AddStatic(*generic, "RestartApp_Service", restart);
    AddStatic(*generic, "SetListenerOnBrightness", setListener(&State::brightnessListener));
    AddStatic(*generic, "RemoveListenerOnBrightness", removeListener(&State::brightnessListener));
    AddStatic(*generic, "SetListenerOnVolume", setListener(&State::volumeListener));
    AddStatic(*generic, "RemoveListenerOnVolume", removeListener(&State::volumeListener));
    AddStatic(*generic, "SetAppScreenBrightness", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        const float percent = a.Float(0);
        if (std::isnan(percent)) return {};  // the window keeps its setting
        std::lock_guard lock(mu_);
        state_.appBrightness = std::clamp(percent, 0.0f, 1.0f);
        return {};
    });
    AddStatic(*generic, "GetAppScreenBrightness", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        return state().appBrightness;
    });
    AddStatic(*generic, "ResetAppScreenBrightness", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        std::lock_guard lock(mu_);
        state_.appBrightness = -1;
        return {};
    });
    AddStatic(*generic, "RefreshGallery", addGallery);
    AddStatic(*generic, "AddImageGallery", addGallery);
    AddStatic(*generic, "CheckIsRoot", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        return state().rooted;
    });

    // ---- SystemInfoUtil ----
    auto system = std::make_shared<vessa::JavaClass>();
    AddStatic(*system, "GetSystemLanguage", getText(&State::language));
    AddStatic(*system, "GetSystemVersion", getText(&State::systemVersion));
    AddStatic(*system, "GetDeviceModel", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        std::string model = state().deviceModel;
        return model.empty() ? vessa::SystemInfo::deviceModel() : model;
    });
    AddStatic(*system, "GetDeviceBrand", getText(&State::deviceBrand));
    AddStatic(*system, "GetDeviceIMEI", getText(&State::imei));
    AddStatic(*system, "SetListenerOnOrientation", setListener(&State::orientationListener));
    AddStatic(*system, "RemoveListenerOnOrientation", removeListener(&State::orientationListener));
    AddStatic(*system, "GetScreenOrientation", getInt(&State::orientation));
    AddStatic(*system, "GetSdkVersion", getInt(&State::sdkVersion));
    AddStatic(*system, "GetCpuInfo", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        std::string cpu = state().cpuInfo;
        return cpu.empty() ? vessa::SystemInfo::processorType() : cpu;
    });

    // ---- RecordUtil (MP3) ----
    auto record = std::make_shared<vessa::JavaClass>();
    AddStatic(*record, "StartRecord", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        std::lock_guard lock(mu_);
        state_.mp3Recording = a.String(0);
        return {};
    });
    AddStatic(*record, "StopRecord", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        std::optional<std::string> path;
        int seconds;
        {
            std::lock_guard lock(mu_);
            path.swap(state_.mp3Recording);
            seconds = state_.recordSeconds;
        }
        if (path) PostResult(Z::OnRecordVoiceEndMP3, {{Z::path, *path}, {Z::time, seconds}});
        return {};
    });
    AddStatic(*record, "CancelRecord", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        std::lock_guard lock(mu_);
        state_.mp3Recording.reset();
        return {};
    });
    AddStatic(*record, "StartPlay", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        std::lock_guard lock(mu_);
        state_.mp3Playing = a.String(0);
        return {};
    });
    AddStatic(*record, "StopPlay", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(0);
        std::lock_guard lock(mu_);
        state_.mp3Playing.reset();
        return {};
    });
    AddStatic(*record, "SetParams", [this](const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        std::lock_guard lock(mu_);
        state_.mp3Params = a.String(0);
        return {};
    });
    AddStatic(*record, "GetParams", getText(&State::mp3Params));

    const std::pair<const char*, std::shared_ptr<vessa::JavaClass>> classes[] = {
        {GenericUtil::kScreenAdaptUtilClass, screen},
        {GenericUtil::kGenericUtilClass, generic},
        {GenericUtil::kSystemInfoUtilClass, system},
        {RecordUtil::kRecordUtilClass, record},
    };
    for (const auto& [name, cls] : classes) {
        vessa::AndroidInterop::RegisterClass(name, cls);
        classNames_.push_back(name);
    }
}

}  // namespace Game::Vek
