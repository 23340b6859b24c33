#include "launcher/settings/SettingsRegistration.h"

#include "launcher/settings/GameSetting.h"
#include "launcher/settings/PluginNameDefine.h"
#include "launcher/settings/VersionCode.h"
#include "lua/Binding.h"

namespace {

using vessa::GameObject;
using vessa::Quaternion;
using vessa::Transform;
using vessa::Vector3;
using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

void RegisterSettings(lua::Registry& reg) {
    using Game::Plugin::GameSetting;
    reg.Class<GameSetting>("Game.Plugin.GameSetting")
        .StaticProperty("isShenheBuild", [] { return GameSetting::isShenheBuild; })
        .StaticProperty("gameSettingPath", [] { return GameSetting::gameSettingPath; })
        .StaticProperty("real_gameSettingPath", [] { return GameSetting::real_gameSettingPath; })
        .StaticProperty("isGameSettingEncrypt", [] { return GameSetting::isGameSettingEncrypt; })
        .StaticProperty("isCodeMass", [] { return GameSetting::isCodeMass; })
        .StaticProperty("codeMassFileName", [] { return GameSetting::codeMassFileName; })
        .StaticProperty("isUseZip", [] { return GameSetting::isUseZip; })
        .StaticProperty("zipPass", [] { return GameSetting::zipPass; })
        .StaticProperty("zipFileCount", [] { return GameSetting::zipFileCount; })
        .StaticProperty("zipFileNames", [] { return GameSetting::zipFileNames; })
        .StaticProperty("settingZipName", [] { return GameSetting::settingZipName; })
        .StaticProperty("zipStreamFolderName", [] { return GameSetting::zipStreamFolderName; })
        .StaticProperty("bContainIOSCSGame", [] { return GameSetting::bContainIOSCSGame; })
        .StaticProperty(
            "zoneTag", [] { return GameSetting::zoneTag; },
            [](std::string v) { GameSetting::zoneTag = std::move(v); })
        .StaticMethod("GetGameSettingText", [] { return GameSetting::GetGameSettingText(); })
        .StaticMethod(
            "SetGameSettingText",
            [](std::optional<std::string> text) { GameSetting::SetGameSettingText(std::move(text)); })
        .StaticMethod("GetZonePackageTag", [] { return GameSetting::GetZonePackageTag(); });

    reg.Class<VersionCode>("VersionCode")
        .Constant("EngineVersion", VersionCode::EngineVersion)
        .Constant("onlineEngineVersion", VersionCode::onlineEngineVersion)
        .StaticMethod("getEngineVersionCode", &VersionCode::getEngineVersionCode)
        .StaticMethod("getOnlineEngineVersionCode", &VersionCode::getOnlineEngineVersionCode)
        .StaticMethod("hasVersionCode", &VersionCode::hasVersionCode)
        .StaticMethod("isVersionCode", &VersionCode::isVersionCode)
        .StaticMethod("GetVersionCodeMaxValues", &VersionCode::GetVersionCodeMaxValues)
        .StaticMethod("GetVersionCodeNames", &VersionCode::GetVersionCodeNames);
    auto codes = reg.Enum<VersionCode::VersionCodeEnum>("VersionCode.VersionCodeEnum");
    std::vector<std::string> names = VersionCode::GetVersionCodeNames();
    for (size_t i = 0; i < names.size(); ++i)
        codes.Value(names[i], static_cast<VersionCode::VersionCodeEnum>(i));

    auto keys = reg.Class<PluginNameDefine>("PluginNameDefine");
    for (std::string_view key : PluginNameDefine::All()) keys.Constant(key, std::string(key));
}

}  // namespace

void RegisterLauncherSettings(lua::Registry& reg) {
    RegisterSettings(reg);
}
