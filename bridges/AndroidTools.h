// Game.Vek.AndroidTools: the facade variant the Android client creates. Most operations call the
// game's Android activity by method name (boxed arguments, a failure logged as "----AndroidCall
// Exception----: " plus the Java exception's text and answered with the result type's default);
// notch, screen, system-fact, listener, gallery and root operations go to GenericUtil, the MP3
// operations to RecordUtil, with those classes' own defaults and failure handling. The activity is
// the engine's current activity, fetched once by the constructor and kept; packaged-file paths go
// to it relative to the packaged root. Main thread only.
#pragma once

#include <string>

#include "bridges/PhoneTools.h"
#include "engine/platform/AndroidJavaObject.h"

namespace Game::Vek {

class AndroidTools : public PhoneTools {
    VESSA_OBJECT(AndroidTools, PhoneTools)
public:
    // Reads the engine's current activity; a failure of that read (vessa::AndroidJavaException)
    // propagates to whoever creates the component.
    AndroidTools();
    AndroidTools(const AndroidTools&) = default;

    // The packaged root with "/" separators, followed by "/"; empty while the engine has no
    // packaged-files path. Computed on the first read that finds one, then kept.
    const std::string& getStreamPath();
    // The path as the activity gets it: "\" turned into "/", every occurrence of getStreamPath cut.
    std::string PackagedPath(const std::string& filePath);
    const vessa::AndroidJavaObject& activity() const { return m_jo; }

    bool InvokeCustomExtendMethod(const Text& method, const Text& param, std::int32_t requestCode) override;
    void Init() override;
    void RequestReadWriteExternal() override;
    std::int32_t GetOccupyMemory() override;
    void GetBatteryStatus() override;
    void GetWifiStatus() override;
    void TakeHeadPhoto() override;
    void SelectHeadPhoto() override;
    void TakeCustomPhoto(const Text& jsonParams) override;
    void SelectCustomPhoto(const Text& jsonParams) override;
    void CutSmallCustomImage(const Text& jsonData) override;
    void SetPhotoParams(const Text& jsonParams) override;
    void GetPhotoParams() override;
    void SetPhotoCropParams(const Text& jsonParams) override;
    void GetPhotoCropParams() override;
    void StartRecordVoiceAMR(const Text& path) override;
    void StopRecordVoiceAMR() override;
    void CancelRecordVoiceAMR() override;
    void PlayVoiceAMR(const Text& path) override;
    void StopVoiceAMR() override;
    void SetRecordParamsAMR(const Text& jsonData) override;
    Text GetRecordParamsAMR() override;
    Text GetPackageInfo() override;
    Text GetPackageInfo(const Text& apkPath) override;
    Text GetPackageName() override;
    void SetMediaVolume(double volume) override;
    double GetMediaVolume() override;
    double GetMaxMediaVolume() override;
    void SetScreenBrightness(double brightness) override;
    double GetScreenBrightness() override;
    double GetMaxScreenBrightness() override;
    void CopyTextToClipboard(const Text& input) override;
    void MakeToast(const Text& jsonParams) override;
    void ReStartApplication(std::int32_t restartTime) override;
    void ReinstallApplication(const Text& path) override;
    std::int32_t GetNotchSize() override;
    std::int32_t GetSideSize(vessa::RectTransform* rect) override;
    Text GetDeviceModel() override;
    void SetOrientationListener() override;
    void RemoveOrientationListener() override;
    std::int32_t GetScreenOrientation() override;
    std::int32_t GetSdkVersion() override;
    Text GetCpuInfo() override;
    void ShakePhone(const Text& jsonData) override;
    void ListenShake(bool bListen) override;
    void SetListenShakeParams(const Text& jsonData) override;
    void StartRecordMp3(const Text& filePath) override;
    void StopRecordMp3() override;
    void CancelRecordMp3() override;
    void StartPlayMp3(const Text& filePath) override;
    void StopPlayMp3() override;
    void SetRecordParamsMp3(const Text& jsonData) override;
    Text GetRecordParamsMp3() override;
    void SetBrightnessListener() override;
    void RemoveBrightnessListener() override;
    void SetVolumeListener() override;
    void RemoveVolumeListener() override;
    void RefreshGallery(const Text& filePath) override;
    void AddImageGallery(const Text& filePath) override;
    bool IsRoot() override;
    std::optional<Bytes> ReadApkFileBytes(const std::string& filePath) override;
    Text ReadApkFileText(const std::string& filePath, const Text& encodeName) override;
    bool IsApkFileExist(const std::string& filePath) override;
    Names ListApkDirFiles(const std::string& dirPath) override;

private:
    template <class R = void, class... A>
    R AndroidCall(const char* method, A&&... args);

    vessa::AndroidJavaObject m_jo;
    std::string m_streamPath;
};

}  // namespace Game::Vek
