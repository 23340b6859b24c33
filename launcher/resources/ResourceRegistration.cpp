#include "launcher/resources/ResourceRegistration.h"

#include <stdexcept>

#include "launcher/resources/AESEncryptScript.h"
#include "launcher/resources/EorEncrypt.h"
#include "launcher/resources/ResourcePath.h"
#include "launcher/settings/GameSetting.h"
#include "lua/Binding.h"

namespace {

using Resource::EorEncrypt;
using Resource::ResourcePath;
using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;
using OptText = std::optional<std::string>;

// A static that scripts may read but not write.
template <class T>
const T* ReadOnly(const T& value) {
    return &value;
}

void RegisterResourcePath(lua::Registry& reg) {
    const auto none = lua::Default(OptText());
    reg.Class<ResourcePath>("Resource.ResourcePath")
        .StaticField("isAndroid", ReadOnly(ResourcePath::isAndroid))
        .StaticField("isIOS", ReadOnly(ResourcePath::isIOS))
        .StaticField("isWin", ReadOnly(ResourcePath::isWin))
        .StaticField("isEditor", ReadOnly(ResourcePath::isEditor))
        .StaticField("isWinPublish", ReadOnly(ResourcePath::isWinPublish))
        .StaticField("isWinGSPublish", ReadOnly(ResourcePath::isWinGSPublish))
        .StaticField("windowsDownloadDev", &ResourcePath::windowsDownloadDev)
        .StaticField("streamingRootPath", &ResourcePath::streamingRootPath)
        .StaticField("streamingPath", &ResourcePath::streamingPath)
        .StaticField("localPath", &ResourcePath::localPath)
        .StaticField("localRootPath", &ResourcePath::localRootPath)
        .StaticField("serverPath", &ResourcePath::serverPath)
        .StaticField("gameConfigPath", &ResourcePath::gameConfigPath)
        .StaticField("extendFolderPath", &ResourcePath::extendFolderPath)
        .StaticField("useAesNameHash", ReadOnly(ResourcePath::useAesNameHash))
        .StaticField("useAesMergeFolder", ReadOnly(ResourcePath::useAesMergeFolder))
        .StaticField("mergeBundleFolderName", ReadOnly(ResourcePath::mergeBundleFolderName))
        .StaticField("mergeSettingFolderName", ReadOnly(ResourcePath::mergeSettingFolderName))
        .StaticField("mergeOtherFolderName", ReadOnly(ResourcePath::mergeOtherFolderName))
        .StaticField("LoadVersion", &ResourcePath::LoadVersion)
        .StaticField("hashFileKey", &ResourcePath::hashFileKey)
        .StaticField("hashFullFileKey", &ResourcePath::hashFullFileKey)
        .StaticField("assetBundleSuffix", &ResourcePath::assetBundleSuffix)
        .StaticField("hasHashFileKey", ReadOnly(ResourcePath::hasHashFileKey))
        .StaticField("hasHashFullFileKey", ReadOnly(ResourcePath::hasHashFullFileKey))
        .StaticProperty("isEncrypt", &ResourcePath::isEncrypt)
        .StaticProperty("isAesEncrypt", &ResourcePath::isAesEncrypt)
        .StaticProperty("isHashFileName", &ResourcePath::isHashFileName)
        .StaticMethod("Init", &ResourcePath::Init)
        .StaticMethod("InitEncrypt", &ResourcePath::InitEncrypt)
        .StaticMethod("GetStreamPath", &ResourcePath::GetStreamPath, none)
        .StaticMethod("GetHashFileName", &ResourcePath::GetHashFileName, none)
        .StaticMethod("GetHashBundlePath", &ResourcePath::GetHashBundlePath, none)
        .StaticMethod("GetStreamSettingPath", &ResourcePath::GetStreamSettingPath, none)
        .StaticMethod("GetDecompressPath", &ResourcePath::GetDecompressPath, none)
        .StaticMethod("IsDecompressFileExists", &ResourcePath::IsDecompressFileExists, none)
        .StaticMethod("GetAssetsPath", &ResourcePath::GetAssetsPath, none)
        .StaticMethod("GetAesHashName", &ResourcePath::GetAesHashName, none)
        .StaticMethod("SetResNameHashMap",
                      [](std::optional<ResourcePath::NameMap> dict) {
                          ResourcePath::SetResNameHashMap(std::move(dict));
                      })
        .StaticMethod("SetMergeFolderName", &ResourcePath::SetMergeFolderName);
}

void RegisterEorEncrypt(lua::Registry& reg) {
    reg.Class<EorEncrypt>("Resource.EorEncrypt")
        .StaticProperty("Instance", [] { return &EorEncrypt::Instance(); })
        .Method("ResetEncrypt", &EorEncrypt::ResetEncrypt)
        .Method("InitMd5Key", &EorEncrypt::InitMd5Key)
        // Scripts hold the game-setting file as its JSON text; a text that is no JSON is an argument
        // error whose message names only a byte position.
        .Method("SetAesFileHash",
                [](EorEncrypt& self, std::string_view gameSettingJson) {
                    std::string why;
                    auto root = Game::Plugin::GameSetting::ParseGameSettingText(gameSettingJson, &why);
                    if (!root) throw std::invalid_argument("SetAesFileHash: " + why);
                    self.SetAesFileHash(*root);
                })
        .Method("isUseEncrypt", &EorEncrypt::isUseEncrypt)
        .Method("IsXorEncrypt", &EorEncrypt::IsXorEncrypt)
        .Method("IsAesEncrypt", &EorEncrypt::IsAesEncrypt)
        .Method("IsAesFileMerge", &EorEncrypt::IsAesFileMerge)
        .Method("IsAesFileNameHash", &EorEncrypt::IsAesFileNameHash)
        // In place on the script's byte array (a Lua string gives a new array), which is returned.
        .Method("EorBytes",
                [](const EorEncrypt& self, lua::ByteArray datas) {
                    if (datas) self.EorBytes(datas.bytes());
                    return datas;
                })
        .Method("EorBytes",
                [](const EorEncrypt& self, lua::ByteArray datas, int64_t byteStart, int64_t byteLen,
                   int64_t keyStart) {
                    if (datas) self.EorBytes(datas.bytes(), byteStart, byteLen, keyStart);
                    return datas;
                })
        .Method(
            "DecodeBytes",
            [](const EorEncrypt& self, lua::ByteArray datas, std::string_view resName, OptText resSuffix) {
                if (!datas) return datas;
                if (!self.IsAesEncrypt()) {  // XOR or no mode: the same array back, decoded in place
                    Bytes& buffer = datas.bytes();
                    buffer = *self.DecodeBytes(std::move(buffer), resName, resSuffix);
                    return datas;
                }
                auto plain =
                    self.DecodeBytes(datas.bytes(), resName, resSuffix);  // the script keeps its array
                return plain ? lua::ByteArray(std::move(*plain)) : lua::ByteArray();
            })
        .Method("GetResHashKey", &EorEncrypt::GetResHashKey, lua::Default(OptText()))
        .Method("DecodeEorBytesFileToFile", &EorEncrypt::DecodeEorBytesFileToFile);
}

void RegisterAesScript(lua::Registry& reg) {
    using A = AESEncryptScript;
    reg.Class<A::Rijndael>("AESEncryptScript.Rijndael");  // opaque to scripts: the key stays inside
    reg.Class<A>("AESEncryptScript")
        .StaticMethod("CreateRijndael", &A::CreateRijndael)
        .StaticMethod("EncryptStrToStr", &A::EncryptStrToStr)
        .StaticMethod("DecryptStrToStr", &A::DecryptStrToStr)
        .StaticMethod("EncryptBytes",
                      [](ByteView bytes, const OptText& key) { return A::EncryptBytes(bytes, key); })
        .StaticMethod("DecryptBytes",
                      [](ByteView bytes, const OptText& key) { return A::DecryptBytes(bytes, key); })
        .StaticMethod("EncryptFileToByte", &A::EncryptFileToByte)
        .StaticMethod("DecryptFileToByte", &A::DecryptFileToByte)
        .StaticMethod("EncryptFileToStr", &A::EncryptFileToStr)
        .StaticMethod("DecryptFileToStr", &A::DecryptFileToStr)
        .StaticMethod("EncryptFileToFile", &A::EncryptFileToFile)
        .StaticMethod("DecryptFileToFile", &A::DecryptFileToFile)
        .StaticMethod("ReadAllBytes", [](const std::string& path) { return A::ReadAllBytes(path); })
        .StaticMethod("ReadAllText", [](const std::string& path) { return A::ReadAllText(path); })
        .StaticMethod("WritePngToBase64", &A::WritePngToBase64)
        .StaticMethod("ReadPngFromBase64", &A::ReadPngFromBase64)
        // Bytes and texts both arrive as bytes (a Lua string is accepted wherever bytes are).
        .StaticMethod("ConvertToBase64", [](ByteView bytes) { return A::ConvertToBase64(bytes); })
        .StaticMethod("ConvertFromBase64", [](ByteView text) { return A::ConvertFromBase64(text); })
        .StaticMethod("StringToBytes", [](std::string_view text) { return A::StringToBytes(text); })
        .StaticMethod("BytesToString", [](ByteView bytes) { return A::BytesToString(bytes); });
}

}  // namespace

void RegisterLauncherResources(lua::Registry& reg) {
    RegisterResourcePath(reg);
    RegisterEorEncrypt(reg);
    RegisterAesScript(reg);
}
