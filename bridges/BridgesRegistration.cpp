#include "bridges/BridgesRegistration.h"

#include <cstdint>
#include <limits>

#include "bridges/AndroidHelper.h"
#include "bridges/AndroidTools.h"
#include "bridges/DeviceStandIns.h"
#include "bridges/GenericUtil.h"
#include "bridges/PhoneTools.h"
#include "bridges/SdkRegistration.h"
#include "bridges/WindowsHelper.h"
#include "bridges/WindowsTools.h"
#include "bridges/ZtFixPhoneNameDefine.h"
#include "bridges/iOSHelper.h"
#include "bridges/iOSTools.h"
#include "engine/ui/RectTransform.h"
#include "lua/Binding.h"
#include "script_api/base/ScriptError.h"
#include "script_api/cstools/CsTools.h"

namespace Game::Vek {

namespace {

using Text = PhoneTools::Text;

void RegisterFacade(lua::Registry& reg) {
    using P = PhoneTools;
    reg.Class<PhoneTools>("Game.Vek.PhoneTools")
        .StaticProperty("Instance", &P::Instance)
        .StaticProperty("PhoneObjName", [] { return P::PhoneObjName; })
        .Property(
            "onMethodCallBack", [](const P& p) { return p.onMethodCallBack; },
            [](P& p, lua::FunctionHandle fn) { p.onMethodCallBack = std::move(fn); })
        .Method("OnInvokeMethodCallback", &P::OnInvokeMethodCallback)
        .Method("OnOrientationChange", &P::OnOrientationChange)
        .Method("OnBrightnessChange", &P::OnBrightnessChange)
        .Method("OnVolumeChange", &P::OnVolumeChange)
        .Method("InvokeCustomExtendMethod", &P::InvokeCustomExtendMethod)
        .Method("Init", &P::Init)
        .Method("RequestReadWriteExternal", &P::RequestReadWriteExternal)
        .Method("GetOccupyMemory", &P::GetOccupyMemory)
        .Method("GetBatteryStatus", &P::GetBatteryStatus)
        .Method("GetWifiStatus", &P::GetWifiStatus)
        .Method("TakeHeadPhoto", &P::TakeHeadPhoto)
        .Method("SelectHeadPhoto", &P::SelectHeadPhoto)
        .Method("TakeCustomPhoto", &P::TakeCustomPhoto)
        .Method("SelectCustomPhoto", &P::SelectCustomPhoto)
        .Method("CutSmallCustomImage", &P::CutSmallCustomImage)
        .Method("SetPhotoParams", &P::SetPhotoParams)
        .Method("GetPhotoParams", &P::GetPhotoParams)
        .Method("SetPhotoCropParams", &P::SetPhotoCropParams)
        .Method("GetPhotoCropParams", &P::GetPhotoCropParams)
        .Method("StartRecordVoiceAMR", &P::StartRecordVoiceAMR)
        .Method("StopRecordVoiceAMR", &P::StopRecordVoiceAMR)
        .Method("CancelRecordVoiceAMR", &P::CancelRecordVoiceAMR)
        .Method("PlayVoiceAMR", &P::PlayVoiceAMR)
        .Method("StopVoiceAMR", &P::StopVoiceAMR)
        .Method("SetRecordParamsAMR", &P::SetRecordParamsAMR)
        .Method("GetRecordParamsAMR", &P::GetRecordParamsAMR)
        .Method("GetPackageInfo", lua::Overload<Text()>(&P::GetPackageInfo))
        .Method("GetPackageInfo", lua::Overload<Text(const Text&)>(&P::GetPackageInfo))
        .Method("GetPackageName", &P::GetPackageName)
        .Method("SetMediaVolume", &P::SetMediaVolume)
        .Method("GetMediaVolume", &P::GetMediaVolume)
        .Method("GetMaxMediaVolume", &P::GetMaxMediaVolume)
        .Method("SetScreenBrightness", &P::SetScreenBrightness)
        .Method("GetScreenBrightness", &P::GetScreenBrightness)
        .Method("GetMaxScreenBrightness", &P::GetMaxScreenBrightness)
        .Method("CopyTextToClipboard", &P::CopyTextToClipboard)
        .Method("MakeToast", &P::MakeToast)
        .Method("ReStartApplication", &P::ReStartApplication)
        .Method("ReinstallApplication", &P::ReinstallApplication)
        .Method("GetNotchSize", &P::GetNotchSize)
        .Method("GetSideSize", &P::GetSideSize)
        .Method("GetDeviceModel", &P::GetDeviceModel)
        .Method("SetOrientationListener", &P::SetOrientationListener)
        .Method("RemoveOrientationListener", &P::RemoveOrientationListener)
        .Method("GetScreenOrientation", &P::GetScreenOrientation)
        .Method("GetSdkVersion", &P::GetSdkVersion)
        .Method("GetCpuInfo", &P::GetCpuInfo)
        .Method("ShakePhone", &P::ShakePhone)
        .Method("ListenShake", &P::ListenShake)
        .Method("SetListenShakeParams", &P::SetListenShakeParams)
        .Method("StartRecordMp3", &P::StartRecordMp3)
        .Method("StopRecordMp3", &P::StopRecordMp3)
        .Method("CancelRecordMp3", &P::CancelRecordMp3)
        .Method("StartPlayMp3", &P::StartPlayMp3)
        .Method("StopPlayMp3", &P::StopPlayMp3)
        .Method("SetRecordParamsMp3", &P::SetRecordParamsMp3)
        .Method("GetRecordParamsMp3", &P::GetRecordParamsMp3)
        .Method("SetBrightnessListener", &P::SetBrightnessListener)
        .Method("RemoveBrightnessListener", &P::RemoveBrightnessListener)
        .Method("SetVolumeListener", &P::SetVolumeListener)
        .Method("RemoveVolumeListener", &P::RemoveVolumeListener)
        .Method("RefreshGallery", &P::RefreshGallery)
        .Method("AddImageGallery", &P::AddImageGallery)
        .Method("IsRoot", &P::IsRoot)
        .Method("ReadApkFileBytes", &P::ReadApkFileBytes)
        .Method("ReadApkFileText", &P::ReadApkFileText)
        .Method("IsApkFileExist", &P::IsApkFileExist)
        .Method("ListApkDirFiles", &P::ListApkDirFiles);

    reg.Class<AndroidTools>("Game.Vek.AndroidTools").Property("getStreamPath", &AndroidTools::getStreamPath);
    reg.Class<iOSTools>("Game.Vek.iOSTools")
        .Method("_MyIOSWrap_OnCusomInvokeMethodBack", &iOSTools::_MyIOSWrap_OnCusomInvokeMethodBack);
    reg.Class<WindowsTools>("Game.Vek.WindowsTools")
        .Field("cropX", &WindowsTools::cropX)
        .Field("cropY", &WindowsTools::cropY)
        .Field("cutSmallX", &WindowsTools::cutSmallX)
        .Field("cutSmallY", &WindowsTools::cutSmallY)
        .Method("CropImage", &WindowsTools::CropImage);

    auto names = reg.Class<ZtFixPhoneNameDefine>("ZtFixPhoneNameDefine");
    for (const auto& [name, text] : ZtFixPhoneNameDefine::All()) names.StaticField(name, text);
}

// A script value as one Java argument of AndroidHelper.AndroidCall.
vessa::JavaValue ToJava(lua_State* L, int idx) {
    switch (lua_type(L, idx)) {
        case LUA_TNONE:
        case LUA_TNIL:
            return {};
        case LUA_TBOOLEAN:
            return static_cast<bool>(lua_toboolean(L, idx));
        case LUA_TNUMBER:
            if (lua_isinteger(L, idx)) {
                const lua_Integer v = lua_tointeger(L, idx);
                // Up to 32 bits a Java int, as the typed calls box it; wider a long.
                if (v >= std::numeric_limits<std::int32_t>::min() &&
                    v <= std::numeric_limits<std::int32_t>::max())
                    return static_cast<std::int32_t>(v);
                return static_cast<std::int64_t>(v);
            }
            return static_cast<double>(lua_tonumber(L, idx));
        case LUA_TSTRING: {
            size_t len = 0;
            const char* s = lua_tolstring(L, idx, &len);
            return std::string(s, len);
        }
        case LUA_TTABLE:
            if (!lua::Stack<std::vector<std::string>>::Is(L, idx)) break;
            return lua::Stack<std::vector<std::string>>::Get(L, idx);
        default:
            if (lua::ByteArray::IsByteArray(L, idx)) return lua::ByteArray::From(L, idx)->bytes();
            break;
    }
    lua::ArgError(L, idx, "nil, boolean, number, string, text list or byte array");
}

int AndroidCallRaw(lua_State* L) {
    if (lua_type(L, 1) != LUA_TSTRING) lua::ArgError(L, 1, "string");
    std::string method = lua_tostring(L, 1);
    std::vector<vessa::JavaValue> args;
    for (int i = 2, top = lua_gettop(L); i <= top; ++i) args.push_back(ToJava(L, i));
    AndroidHelper::AndroidCall(method, std::move(args));
    return 0;
}

void RegisterHelpers(lua::Registry& reg) {
    using A = AndroidHelper;
    reg.Class<AndroidHelper>("Game.Vek.AndroidHelper")
        .RawStaticMethod("AndroidCall", &AndroidCallRaw)
        .StaticMethod("HasPermission", &A::HasPermission)
        .StaticMethod("RequestPermission", &A::RequestPermission)
        .StaticMethod("ListenBatteryChange", &A::ListenBatteryChange)
        .StaticMethod("SetBatteryAutoNotify", &A::SetBatteryAutoNotify)
        .StaticMethod("HasPermission2", &A::HasPermission2)
        .StaticMethod("HasMultiPermission", &A::HasMultiPermission)
        .StaticMethod("ShouldShowRequestPermissionRationale", &A::ShouldShowRequestPermissionRationale)
        .StaticMethod("ShouldShowRequestMultiPermissionRationale",
                      &A::ShouldShowRequestMultiPermissionRationale)
        .StaticMethod("RequestPermission2", &A::RequestPermission2)
        .StaticMethod("RequestMultiPermission", &A::RequestMultiPermission)
        .StaticMethod("ShowDialog", &A::ShowDialog);

    using G = GenericUtil;
    reg.Class<GenericUtil>("Game.Vek.GenericUtil")
        .StaticMethod("SetFullScreen", &G::SetFullScreen)
        .StaticMethod("IsHideNotch", &G::IsHideNotch)
        .StaticMethod("GetNotchSize", &G::GetNotchSize)
        .StaticMethod("GetScreenWidth", &G::GetScreenWidth)
        .StaticMethod("GetScreenHeight", &G::GetScreenHeight)
        .StaticMethod("GetSideOffsetSize", &G::GetSideOffsetSize)
        .StaticMethod("RestartApp_Alarm", &G::RestartApp_Alarm)
        .StaticMethod("RestartApp_Service", &G::RestartApp_Service)
        .StaticMethod("GetSystemLanguage", &G::GetSystemLanguage)
        .StaticMethod("GetSystemVersion", &G::GetSystemVersion)
        .StaticMethod("GetDeviceModel", &G::GetDeviceModel)
        .StaticMethod("GetDeviceBrand", &G::GetDeviceBrand)
        .StaticMethod("GetDeviceIMEI", &G::GetDeviceIMEI)
        .StaticMethod("SetListenerOnOrientation", &G::SetListenerOnOrientation)
        .StaticMethod("RemoveListenerOnOrientation", &G::RemoveListenerOnOrientation)
        .StaticMethod("GetScreenOrientation", &G::GetScreenOrientation)
        .StaticMethod("GetSdkVersion", &G::GetSdkVersion)
        .StaticMethod("GetCpuInfo", &G::GetCpuInfo)
        .StaticMethod("SetListenerOnBrightness", &G::SetListenerOnBrightness)
        .StaticMethod("RemoveListenerOnBrightness", &G::RemoveListenerOnBrightness)
        .StaticMethod("SetAppScreenBrightness", &G::SetAppScreenBrightness)
        .StaticMethod("GetAppScreenBrightness", &G::GetAppScreenBrightness)
        .StaticMethod("ResetAppScreenBrightness", &G::ResetAppScreenBrightness)
        .StaticMethod("SetListenerOnVolume", &G::SetListenerOnVolume)
        .StaticMethod("RemoveListenerOnVolume", &G::RemoveListenerOnVolume)
        .StaticMethod("RefreshGallery", &G::RefreshGallery)
        .StaticMethod("AddImageGallery", &G::AddImageGallery)
        .StaticMethod("CheckIsRoot", &G::CheckIsRoot);

    using I = iOSHelper;
    reg.Class<iOSHelper>("Game.Vek.iOSHelper")
        .StaticProperty("generation", &I::generation)
        .StaticProperty("systemVersion", &I::systemVersion)
        .StaticProperty("vendorIdentifier", &I::vendorIdentifier)
        .StaticProperty("hideHomeButton", &I::hideHomeButton, &I::set_hideHomeButton)
        .StaticProperty("deferSystemGesturesMode", &I::deferSystemGesturesMode,
                        &I::set_deferSystemGesturesMode)
        .StaticMethod("hasCameraPermission", &I::hasCameraPermission)
        .StaticMethod("hasPhotoGraphPermission", &I::hasPhotoGraphPermission)
        .StaticMethod("hasMicrophonePermission", &I::hasMicrophonePermission)
        .StaticMethod("requestCameraPermission", &I::requestCameraPermission)
        .StaticMethod("requestPhotoGraphPermission", &I::requestPhotoGraphPermission)
        .StaticMethod("requestMicrophonePermission", &I::requestMicrophonePermission)
        .StaticMethod("InitIOSPhotoSavePath", &I::InitIOSPhotoSavePath);

    using W = WindowsHelper;
    reg.Class<WindowsHelper>("Game.Vek.WindowsHelper")
        .StaticMethod("GetMultiOpenGameCount", &W::GetMultiOpenGameCount)
        .StaticMethod("GetMultiOpenProcessCount", &W::GetMultiOpenProcessCount)
        .StaticMethod("GetCmdLineString", &W::GetCmdLineString)
        .StaticMethod("GetCmdArgs", &W::GetCmdArgs, lua::Default(WindowsHelper::Args()))
        .StaticMethod("GetBoolCmdArgs", &W::GetBoolCmdArgs, lua::Default(WindowsHelper::Args()))
        .StaticMethod("StartRecordMP4Screen", &W::StartRecordMP4Screen)
        .StaticMethod("StopRecordMP4Screen", &W::StopRecordMP4Screen);
}

}  // namespace

void RegisterBridges(lua::Registry& reg) {
    PhoneTools::RegisterTypes();
    DeviceStandIns::Instance().Install();
    // The script API reads packaged files through the facade (on Android the activity serves them).
    CsTools::SetPackagedFileReader([](const std::string& filePath) -> std::optional<CsTools::Bytes> {
        PhoneTools* tools = PhoneTools::Instance();
        if (!tools) return std::nullopt;
        try {
            return tools->ReadApkFileBytes(filePath);
        } catch (const ScriptError&) {
            return std::nullopt;  // a plain read of a missing file, off Android
        }
    });
    RegisterFacade(reg);
    RegisterHelpers(reg);
    Game::SDK::RegisterSdk(reg);
}

}  // namespace Game::Vek
