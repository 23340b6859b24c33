// Game.Vek.PhoneTools: the device-tools facade, the one door through which the scripts reach the
// phone's features (photos, voice recording, volume, brightness, clipboard, notch sizes, orientation,
// system facts, shaking, gallery, root state, packaged-file reads). It is a component on the
// persistent object "PhoneToolsObj", created on first read of Instance with the running platform's
// variant (AndroidTools, iOSTools, WindowsTools). The 64 virtual device operations here are the
// defaults every variant starts from: they do nothing and give the result type's default, except
// the four packaged-file reads, which read plain files. Results that arrive later come back as one
// text posted as a native message to OnInvokeMethodCallback of "PhoneToolsObj" (or to one of the
// three listener receivers) and are handed unchanged to the script callback onMethodCallBack.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "lua/FunctionHandle.h"

namespace vessa {
class GameObject;
class RectTransform;
}  // namespace vessa

namespace Game::Vek {

// The scripts' result callback: takes one text, gives nothing back.
using OnMethodCallbackHandle = lua::FunctionHandle;

class PhoneTools : public vessa::Behaviour {
    VESSA_OBJECT(PhoneTools, vessa::Behaviour)
public:
    // Texts cross as they are: a script nil stays a Java null, a Java null reaches scripts as nil.
    using Text = std::optional<std::string>;
    using Bytes = std::vector<std::uint8_t>;
    using Names = std::optional<std::vector<std::string>>;

    // The persistent object that carries the facade; the native side posts its results to it.
    static const std::string PhoneObjName;

    PhoneTools() = default;
    // A copy starts without a callback, as a new facade does.
    PhoneTools(const PhoneTools& o) : vessa::Behaviour(o) {}

    // The live facade, created when there is none (see docs/bridges.md). Null, with the failure
    // logged, when the platform variant cannot be made; the next read tries again.
    static PhoneTools* Instance();
    // Enters the facade types into the engine's type registry with their message receivers (once).
    static void RegisterTypes();

    // Every native result text; unset (or its VM gone): results are dropped quietly.
    OnMethodCallbackHandle onMethodCallBack;

    // ---- receivers of native messages ----
    virtual void OnInvokeMethodCallback(const std::string& content);
    // The receivers the listener registrations name; they forward like OnInvokeMethodCallback.
    void OnOrientationChange(const std::string& content);
    void OnBrightnessChange(const std::string& content);
    void OnVolumeChange(const std::string& content);

    // ---- the 64 device operations, in slot order ----
    virtual bool InvokeCustomExtendMethod(const Text& method, const Text& param, std::int32_t requestCode);
    virtual void Init();
    virtual void RequestReadWriteExternal();
    virtual std::int32_t GetOccupyMemory();
    virtual void GetBatteryStatus();
    virtual void GetWifiStatus();
    virtual void TakeHeadPhoto();
    virtual void SelectHeadPhoto();
    virtual void TakeCustomPhoto(const Text& jsonParams);
    virtual void SelectCustomPhoto(const Text& jsonParams);
    virtual void CutSmallCustomImage(const Text& jsonData);
    virtual void SetPhotoParams(const Text& jsonParams);
    virtual void GetPhotoParams();
    virtual void SetPhotoCropParams(const Text& jsonParams);
    virtual void GetPhotoCropParams();
    virtual void StartRecordVoiceAMR(const Text& path);
    virtual void StopRecordVoiceAMR();
    virtual void CancelRecordVoiceAMR();
    virtual void PlayVoiceAMR(const Text& path);
    virtual void StopVoiceAMR();
    virtual void SetRecordParamsAMR(const Text& jsonData);
    virtual Text GetRecordParamsAMR();
    virtual Text GetPackageInfo();
    virtual Text GetPackageInfo(const Text& apkPath);
    virtual Text GetPackageName();
    virtual void SetMediaVolume(double volume);
    virtual double GetMediaVolume();
    virtual double GetMaxMediaVolume();
    virtual void SetScreenBrightness(double brightness);
    virtual double GetScreenBrightness();
    virtual double GetMaxScreenBrightness();
    virtual void CopyTextToClipboard(const Text& input);
    virtual void MakeToast(const Text& jsonParams);
    virtual void ReStartApplication(std::int32_t restartTime);
    virtual void ReinstallApplication(const Text& path);
    virtual std::int32_t GetNotchSize();
    virtual std::int32_t GetSideSize(vessa::RectTransform* rect);
    virtual Text GetDeviceModel();
    virtual void SetOrientationListener();
    virtual void RemoveOrientationListener();
    virtual std::int32_t GetScreenOrientation();
    virtual std::int32_t GetSdkVersion();
    virtual Text GetCpuInfo();
    virtual void ShakePhone(const Text& jsonData);
    virtual void ListenShake(bool bListen);
    virtual void SetListenShakeParams(const Text& jsonData);
    virtual void StartRecordMp3(const Text& filePath);
    virtual void StopRecordMp3();
    virtual void CancelRecordMp3();
    virtual void StartPlayMp3(const Text& filePath);
    virtual void StopPlayMp3();
    virtual void SetRecordParamsMp3(const Text& jsonData);
    virtual Text GetRecordParamsMp3();
    virtual void SetBrightnessListener();
    virtual void RemoveBrightnessListener();
    virtual void SetVolumeListener();
    virtual void RemoveVolumeListener();
    virtual void RefreshGallery(const Text& filePath);
    virtual void AddImageGallery(const Text& filePath);
    virtual bool IsRoot();
    // Plain reads here: a missing file raises ScriptError (a script error for the scripts);
    // IsApkFileExist gives false and ListApkDirFiles none for what is missing.
    virtual std::optional<Bytes> ReadApkFileBytes(const std::string& filePath);
    virtual Text ReadApkFileText(const std::string& filePath, const Text& encodeName);
    virtual bool IsApkFileExist(const std::string& filePath);
    virtual Names ListApkDirFiles(const std::string& dirPath);

    void OnDestroy() override;

protected:
    // Hands a native result to the script callback; a failing callback is logged with its message
    // and traceback, and the message counts as delivered.
    void DeliverResult(const std::string& content);
    // The name of the object carrying this facade, which listener registrations hand out.
    std::string OwnObjectName() const;

private:
    static PhoneTools* AddVariant(vessa::GameObject* host);
};

}  // namespace Game::Vek
