#include "launcher/loader/LoaderRegistration.h"

#include "launcher/loader/EncryptLoadInfo.h"
#include "launcher/loader/EncryptLoadManager.h"
#include "lua/Binding.h"

namespace {

using Resource::EncryptLoadInfo;
using Resource::EncryptLoadManager;
using InfoPtr = std::shared_ptr<EncryptLoadInfo>;
using OptText = std::optional<std::string>;

void RegisterLoadInfo(lua::Registry& reg) {
    using I = EncryptLoadInfo;
    reg.Class<I>("Resource.EncryptLoadInfo")
        .Field("bValid", &I::bValid)
        .Field("bundlePath", &I::bundlePath)
        .Field("suffix", &I::suffix)
        .Field("isDone", &I::isDone)
        .Field("error", &I::error)
        .Field("bundle", &I::bundle)
        .Field("texture", &I::texture)
        .Field("bytes", &I::bytes)
        .Field("progress", &I::progress)
        .Field("loadMode", &I::loadMode)
        .Field("loadDirectPath", &I::loadDirectPath)
        .Field("loadInfoType", &I::loadInfoType)
        .StaticMethod("NewLoadBundle", &I::NewLoadBundle)
        .StaticMethod("NewLoadStreamTexture", &I::NewLoadStreamTexture)
        .StaticMethod("NewLoadStreamSettingAssets", &I::NewLoadStreamSettingAssets)
        .Method("Dispose", &I::Dispose)
        .Method("StartLoadAssetBundle", &I::StartLoadAssetBundle)
        .Method("StartLoadLocalAssetBundle", &I::StartLoadLocalAssetBundle)
        .Method("StartLoadStreamAssetBundle", &I::StartLoadStreamAssetBundle)
        .Method("StartLoadAssetBundle_Sync", &I::StartLoadAssetBundle_Sync)
        .Method("StartLoadLocalAssetBundle_Sync", &I::StartLoadLocalAssetBundle_Sync)
        .Method("StartLoadStreamAssetBundle_Sync", &I::StartLoadStreamAssetBundle_Sync)
        .Method("StartLoadStreamTexture", &I::StartLoadStreamTexture)
        .Method("StartLoadStreamTexture_Sync", &I::StartLoadStreamTexture_Sync)
        .Method("StartLoadGameSettingResBytes", &I::StartLoadGameSettingResBytes)
        .Method("CopyGameSettingResToPath", &I::CopyGameSettingResToPath);
}

void RegisterLoadManager(lua::Registry& reg) {
    using M = EncryptLoadManager;
    reg.Class<M>("Resource.EncryptLoadManager")
        .StaticProperty("Instance", &M::Instance)
        .Constant("DecodeStreamAssetFolderName", std::string(M::DecodeStreamAssetFolderName))
        .Field("isEncrypt", &M::isEncrypt)
        .Field("bRunTimeDecodeSave", &M::bRunTimeDecodeSave)
        .Method("CheckIsEncrypt", &M::CheckIsEncrypt)
        .Method("SetRuntimeDecodeSaveFile", &M::SetRuntimeDecodeSaveFile)
        .Method("StartLoadAssetBundle", &M::StartLoadAssetBundle)
        .Method("StartLoadLocalAssetBundle", &M::StartLoadLocalAssetBundle)
        .Method("StartLoadStreamAssetBundle", &M::StartLoadStreamAssetBundle)
        .Method("StartLoadAssetBundle_Sync", &M::StartLoadAssetBundle_Sync)
        .Method("StartLoadLocalAssetBundle_Sync", &M::StartLoadLocalAssetBundle_Sync)
        .Method("StartLoadStreamAssetBundle_Sync", &M::StartLoadStreamAssetBundle_Sync)
        .Method("StartLoadStreamTexture", &M::StartLoadStreamTexture)
        .Method("StartLoadStreamTexture_Sync", &M::StartLoadStreamTexture_Sync)
        .Method("LoadGameSettingResBytes",
                [](M& self, const InfoPtr& info) {
                    return info ? self.LoadGameSettingResBytes(*info) : std::nullopt;
                })
        .Method("CopyGameSettingResToPath",
                [](M& self, const InfoPtr& info, const std::string& savePth) {
                    if (info) self.CopyGameSettingResToPath(*info, savePth);
                })
        .Method(
            "StartDecodeStreamEncryptAsset",
            [](M& self, const InfoPtr& info) { return info && self.StartDecodeStreamEncryptAsset(*info); })
        .StaticMethod("IsDecodeStreamAssetsExist",
                      [](const InfoPtr& info) { return info && M::IsDecodeStreamAssetsExist(*info); })
        .StaticMethod("CheckDecodeStreamAssetDirExist", &M::CheckDecodeStreamAssetDirExist)
        .StaticMethod("DeleteAllDecodeAssetsRecord", &M::DeleteAllDecodeAssetsRecord)
        .StaticMethod("DeleteDecodeStreamAssetAllDir", &M::DeleteDecodeStreamAssetAllDir)
        .StaticMethod("DeleteDecodeStreamAssetPath", &M::DeleteDecodeStreamAssetPath)
        .StaticMethod("DeleteDecodeStreamAssetDir", &M::DeleteDecodeStreamAssetDir);
}

}  // namespace

void RegisterLauncherLoader(lua::Registry& reg) {
    RegisterLoadInfo(reg);
    RegisterLoadManager(reg);
}
