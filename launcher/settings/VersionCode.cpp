#include "launcher/settings/VersionCode.h"

#include <array>
#include <charconv>
#include <optional>

namespace {

constexpr std::array<std::string_view, 42> kNames = {
    "Default",
    "WeTestAPM",
    "DownloadRecordFile",
    "IOSEncrypt_V1",
    "LockFileHandle",
    "MiKuLuaProfileAndUWASupport",
    "ExportToLua_SpriteRender",
    "SelkLuaProtoDataInt8Fixed",
    "WindowsCropImageSupport",
    "ExportMeshFilter",
    "AddPolyImage",
    "ModelLodVolumeDisableForce",
    "RunTimeSaveStreamDecodeAssets",
    "AddBuildAssetOnlineEngineCode",
    "AddPackageLoginVideo",
    "HttpDownloadFlushLimit",
    "WinResourceLookEditor",
    "WaterAddUseMipMap",
    "SimpleAnimationFixed",
    "ExportUIGradient",
    "ApplicationStart_Add_Attr_V1",
    "ExportToLua_AnimationCurve",
    "Enable_IOS_GAME_WEB_SDK",
    "Add_IOS_NEW_AES_CBC_Encode_Decode",
    "QarvoExport_Simple",
    "IOSCSMiniGameConfuse_1",
    "UpdateResUpdateNoReboot",
    "WindowsRecordScreenMP4",
    "GameSettingEngineCode",
    "AndroidSingleThreadRender",
    "EditorRestartNoCSGameIDPoolLog",
    "WindowsSelectCustomPhoto",
    "WindowsPCHelperPublish",
    "AndroidPermissionTools",
    "IOSCSMiniGameConfuse_2",
    "AddDiskErrorRecordUpload",
    "AddAdjustFrameFPSRect",
    "AddWebSDKInitArgs_ASAID",
    "FixAppStateHelperBug",
    "ChangeOCVessaFixName_V1",
    "KelpFPSAddShadowText",
    "UpdateLuaVMTo54",
};
static_assert(kNames.size() == static_cast<size_t>(VersionCode::VersionCodeEnum::UpdateLuaVMTo54) + 1);

// The value a text names: an exact value name, or the decimal number of a defined value.
std::optional<int> ParseValue(std::string_view text) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == text) return static_cast<int>(i);
    if (text.empty()) return std::nullopt;
    std::string_view digits = text;
    if (digits.front() == '+') digits.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
    if (!VersionCode::hasVersionCode(value)) return std::nullopt;
    return value;
}

}  // namespace

bool VersionCode::hasVersionCode(int code) {
    return code >= 0 && code < static_cast<int>(kNames.size());
}

bool VersionCode::isVersionCode(int code, std::string_view name) {
    std::optional<int> value = ParseValue(name);
    return value && *value == code;
}

int VersionCode::GetVersionCodeMaxValues() {
    return static_cast<int>(kNames.size());
}

std::vector<std::string> VersionCode::GetVersionCodeNames() {
    return {kNames.begin(), kNames.end()};
}
