#include "launcher/LauncherRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "launcher/Bootstrap.h"
#include "launcher/CustomLog.h"
#include "launcher/GameObjectExtend.h"
#include "launcher/GameSetting.h"
#include "launcher/LoaderRegistration.h"
#include "launcher/PluginNameDefine.h"
#include "launcher/PluginsErrorHandle.h"
#include "launcher/ResourceRegistration.h"
#include "launcher/ResourceRecord.h"
#include "launcher/StartupRegistration.h"
#include "launcher/UtilsGameObj.h"
#include "launcher/VersionCode.h"
#include "launcher/ZlibCompress.h"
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

void RegisterLog(lua::Registry& reg) {
    reg.Class<CustomLog>("CustomLog")
        .StaticProperty(
            "bEnableLog", [] { return CustomLog::bEnableLog.load(); },
            [](bool v) { CustomLog::bEnableLog = v; })
        .StaticProperty(
            "bEnableLuaDebugLog", [] { return CustomLog::bEnableLuaDebugLog.load(); },
            [](bool v) { CustomLog::bEnableLuaDebugLog = v; })
        .StaticProperty(
            "bLogNormal", [] { return CustomLog::bLogNormal.load(); },
            [](bool v) { CustomLog::bLogNormal = v; })
        .StaticProperty(
            "bLogError", [] { return CustomLog::bLogError.load(); }, [](bool v) { CustomLog::bLogError = v; })
        .StaticMethod("Init", &CustomLog::Init)
        .StaticMethod("Log", &CustomLog::Log)
        .StaticMethod("LogError", &CustomLog::LogError)
        .StaticMethod("Loger", &CustomLog::Loger)
        .StaticMethod("LogerError", &CustomLog::LogerError)
        .StaticMethod("EnableLogNormal", &CustomLog::EnableLogNormal)
        .StaticMethod("EnableLogError", &CustomLog::EnableLogError)
        .StaticMethod("EnableDebugLog", &CustomLog::EnableDebugLog)
        .StaticMethod("EnableDebuggerLog", &CustomLog::EnableDebuggerLog)
        .StaticMethod("FilterLog", &CustomLog::FilterLog)
        .StaticMethod("isNoDebugLog", &CustomLog::isNoDebugLog);
}

void RegisterZlib(lua::Registry& reg) {
    using Zlib::ZlibCompress;
    // Overloads by argument count: whole array, or array with start and count.
    reg.Class<ZlibCompress>("ZlibCompress")
        .StaticMethod("CompressBytes", [](ByteView b) { return ZlibCompress::CompressBytes(b); })
        .StaticMethod("CompressBytes",
                      [](ByteView b, int64_t start, int64_t count) {
                          return ZlibCompress::CompressBytes(b, start, count);
                      })
        .StaticMethod("DecompressBytes", [](ByteView b) { return ZlibCompress::DecompressBytes(b); })
        .StaticMethod("DecompressBytes",
                      [](ByteView b, int64_t start, int64_t count) {
                          return ZlibCompress::DecompressBytes(b, start, count);
                      })
        .StaticMethod("CompressString", [](std::string_view t) { return ZlibCompress::CompressString(t); })
        .StaticMethod("DecompressString",
                      [](std::string_view t) { return ZlibCompress::DecompressString(t); })
        .StaticMethod("CompressFile", &ZlibCompress::CompressFile)
        .StaticMethod("DecompressFile", &ZlibCompress::DecompressFile)
        .StaticMethod("DecompressByteToFile", [](ByteView b, const std::string& path) {
            return ZlibCompress::DecompressByteToFile(b, path);
        });
}

// The script path an engine class is registered under, or `fallback` when it is not registered yet.
template <class T>
std::string PathOf(lua::Registry& reg, const char* fallback) {
    const lua::ClassInfo* cls = reg.ClassOf<T>();
    return cls ? cls->name : fallback;
}

// GameObjectExtend reaches scripts as methods of scene objects and their transforms.
void RegisterSceneHelpers(lua::Registry& reg) {
    auto go = reg.Class<GameObject>(PathOf<GameObject>(reg, "VessaEngine.GameObject"));
    go.Method("AddChild",
              [](GameObject* self, GameObject* child) { return GameObjectExtend::AddChild(self, child); })
        .Method("GetChild", [](GameObject* self,
                               std::string_view path) { return GameObjectExtend::GetChild(self, path); })
        .Method("SetLocalPosition", [](GameObject* self, float x, float y,
                                       float z) { GameObjectExtend::SetLocalPosition(self, x, y, z); })
        .Method("SetLocalPosition",
                [](GameObject* self, const Vector3& v) { GameObjectExtend::SetLocalPosition(self, v); })
        .Method("SetPosition", [](GameObject* self, float x, float y,
                                  float z) { GameObjectExtend::SetPosition(self, x, y, z); })
        .Method("SetPosition",
                [](GameObject* self, const Vector3& v) { GameObjectExtend::SetPosition(self, v); })
        .Method("SetRotation",
                [](GameObject* self, const Quaternion& q) { GameObjectExtend::SetRotation(self, q); })
        .Method(
            "SetGameObjectParent",
            [](GameObject* self, GameObject* parent) { GameObjectExtend::SetGameObjectParent(self, parent); })
        .Method("Hide", [](GameObject* self) { GameObjectExtend::Hide(self); })
        .Method("SetGameObjectLayer",
                [](GameObject* self, int layer) { GameObjectExtend::SetGameObjectLayer(self, layer); })
        .Method("SetChildLayer",
                [](GameObject* self, int layer) { GameObjectExtend::SetChildLayer(self, layer); });

    auto tr = reg.Class<Transform>(PathOf<Transform>(reg, "VessaEngine.Transform"));
    tr.Method("GetChild",
              [](Transform* self, std::string_view path) { return GameObjectExtend::GetChild(self, path); })
        .Method("SetLocalPosition", [](Transform* self, float x, float y,
                                       float z) { GameObjectExtend::SetLocalPosition(self, x, y, z); })
        .Method("SetLocalPosition",
                [](Transform* self, const Vector3& v) { GameObjectExtend::SetLocalPosition(self, v); })
        .Method("SetPosition", [](Transform* self, float x, float y,
                                  float z) { GameObjectExtend::SetPosition(self, x, y, z); })
        .Method("SetPosition",
                [](Transform* self, const Vector3& v) { GameObjectExtend::SetPosition(self, v); })
        .Method("SetRotation",
                [](Transform* self, const Quaternion& q) { GameObjectExtend::SetRotation(self, q); })
        .Method("SetChildLayer",
                [](Transform* self, int layer) { GameObjectExtend::SetChildLayer(self, layer); });

    reg.Class<UtilsGameObj>("UtilsGameObj")
        .StaticMethod(
            "CheckComponent",
            [](GameObject* obj, std::string_view typeName) -> vessa::Component* {
                const vessa::TypeInfo* type = vessa::TypeRegistry::Find(typeName);
                if (!type)
                    throw std::invalid_argument("CheckComponent: unknown type " + std::string(typeName));
                return UtilsGameObj::CheckComponent(obj, *type);
            })
        .StaticMethod("GetGameObjChild", &UtilsGameObj::GetGameObjChild);
}

void RegisterRecord(lua::Registry& reg) {
    using Resource::PluginsErrorHandle;
    using Resource::ResourceRecord;
    reg.Class<ResourceRecord>("Resource.ResourceRecord")
        .StaticField("recordFileName", &ResourceRecord::recordFileName)
        .StaticField("recordFileDir", &ResourceRecord::recordFileDir)
        .StaticField("recordFilePath", &ResourceRecord::recordFilePath)
        .StaticField("bEnableDownloadFileRecord", &ResourceRecord::bEnableDownloadFileRecord)
        .StaticMethod("Init", &ResourceRecord::Init)
        .StaticMethod("ReloadDiskRecord", &ResourceRecord::ReloadDiskRecord)
        .StaticMethod("SaveRecordToDisk", &ResourceRecord::SaveRecordToDisk)
        .StaticMethod("EnableDownloadFileRecord", &ResourceRecord::EnableDownloadFileRecord)
        .StaticMethod("SetDownloadFileRecord", &ResourceRecord::SetDownloadFileRecord)
        .StaticMethod("GetDownloadFileRecord", &ResourceRecord::GetDownloadFileRecord,
                      lua::Default(std::optional<std::string>()))
        .StaticMethod("HasDownloadFileRecord", &ResourceRecord::HasDownloadFileRecord)
        .StaticMethod("RemoveDownloadFileRecord", &ResourceRecord::RemoveDownloadFileRecord)
        .StaticMethod("SetRecord", &ResourceRecord::SetRecord)
        .StaticMethod("GetRecord", &ResourceRecord::GetRecord, lua::Default(std::optional<std::string>()))
        .StaticMethod("RemoveRecord", &ResourceRecord::RemoveRecord)
        .StaticMethod("RemoveAllRecord", &ResourceRecord::RemoveAllRecord)
        .StaticMethod("GetAllKeys", &ResourceRecord::GetAllKeys)
        .StaticMethod("GetAllRecordText", &ResourceRecord::GetAllRecordText)
        .StaticMethod("DeleteRecordFile", &ResourceRecord::DeleteRecordFile)
        .StaticMethod("SaveUploadMsgToDisk", &ResourceRecord::SaveUploadMsgToDisk);

    reg.Class<PluginsErrorHandle>("Resource.PluginsErrorHandle")
        .StaticMethod("MarkClearCoreFiles", &PluginsErrorHandle::MarkClearCoreFiles)
        .StaticMethod("MarkClearAllFilesOnRestart", &PluginsErrorHandle::MarkClearAllFilesOnRestart)
        .StaticMethod("DoClearCoreFiles", &PluginsErrorHandle::DoClearCoreFiles)
        .StaticMethod("DoClearAllDataFiles", &PluginsErrorHandle::DoClearAllDataFiles);

    reg.Class<Bootstrap>("Bootstrap")
        .StaticMethod("use_data_dir", &Bootstrap::use_data_dir)
        .StaticMethod("get_arch_abi", &Bootstrap::get_arch_abi)
        .StaticMethod("reboot_app", &Bootstrap::reboot_app);
}

}  // namespace

void RegisterLauncher(lua::Registry& reg) {
    RegisterSettings(reg);
    RegisterLog(reg);
    RegisterZlib(reg);
    RegisterSceneHelpers(reg);
    RegisterRecord(reg);
    RegisterLauncherResources(reg);
    RegisterLauncherLoader(reg);
    RegisterStartup(reg);
}
