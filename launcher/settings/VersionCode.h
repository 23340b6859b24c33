// VersionCode: the framework's feature numbers. Scripts ask which framework features the running
// client has by the 42 codes of VersionCodeEnum (numbered 0 to 41 in declaration order) and read
// the engine codes of this build and of the online build. All static.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class VersionCode {
public:
    enum class VersionCodeEnum {
        Default,
        WeTestAPM,
        DownloadRecordFile,
        IOSEncrypt_V1,
        LockFileHandle,
        MiKuLuaProfileAndUWASupport,
        ExportToLua_SpriteRender,
        SelkLuaProtoDataInt8Fixed,
        WindowsCropImageSupport,
        ExportMeshFilter,
        AddPolyImage,
        ModelLodVolumeDisableForce,
        RunTimeSaveStreamDecodeAssets,
        AddBuildAssetOnlineEngineCode,
        AddPackageLoginVideo,
        HttpDownloadFlushLimit,
        WinResourceLookEditor,
        WaterAddUseMipMap,
        SimpleAnimationFixed,
        ExportUIGradient,
        ApplicationStart_Add_Attr_V1,
        ExportToLua_AnimationCurve,
        Enable_IOS_GAME_WEB_SDK,
        Add_IOS_NEW_AES_CBC_Encode_Decode,
        QarvoExport_Simple,
        IOSCSMiniGameConfuse_1,
        UpdateResUpdateNoReboot,
        WindowsRecordScreenMP4,
        GameSettingEngineCode,
        AndroidSingleThreadRender,
        EditorRestartNoCSGameIDPoolLog,
        WindowsSelectCustomPhoto,
        WindowsPCHelperPublish,
        AndroidPermissionTools,
        IOSCSMiniGameConfuse_2,
        AddDiskErrorRecordUpload,
        AddAdjustFrameFPSRect,
        AddWebSDKInitArgs_ASAID,
        FixAppStateHelperBug,
        ChangeOCVessaFixName_V1,
        KelpFPSAddShadowText,
        UpdateLuaVMTo54,
    };

    static constexpr int EngineVersion = 141;
    static constexpr int onlineEngineVersion = 126;

    static int getEngineVersionCode() { return EngineVersion; }
    static int getOnlineEngineVersionCode() { return onlineEngineVersion; }
    // Whether the integer is one of the enumeration's values.
    static bool hasVersionCode(int code);
    // Whether `name` parses as a value (a value name in exact case, or the value's decimal number)
    // and that value equals `code`.
    static bool isVersionCode(int code, std::string_view name);
    static int GetVersionCodeMaxValues();
    // The value names in value order.
    static std::vector<std::string> GetVersionCodeNames();
};
