#include "launcher/resources/EorEncrypt.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "launcher/crypto/FileTransform.h"
#include "launcher/crypto/Md5.h"
#include "launcher/crypto/Xor.h"
#include "launcher/crypto/XorStream.h"
#include "launcher/log/CustomLog.h"
#include "launcher/resources/AESEncryptScript.h"
#include "launcher/settings/PluginTools.h"

namespace Resource {

namespace {

using Game::Crypto::Bytes;
using Game::Crypto::MutableByteView;
using Game::Plugin::PluginTools;

// Chunk size of the file transform: small enough for the phones the packages target.
constexpr size_t kFileChunkBytes = 2048;

// The section `name` of the game setting; a JSON null section is none (every key read takes its
// default). A missing section, or one that is neither an object nor null, throws.
const nlohmann::ordered_json* RequireSection(const nlohmann::ordered_json& root, const char* name) {
    if (!root.is_object()) throw std::runtime_error("game setting is not a JSON object");
    auto it = root.find(name);
    if (it == root.end() || !(it->is_object() || it->is_null()))
        throw std::runtime_error(std::string("game setting has no object \"") + name + "\"");
    return it->is_null() ? nullptr : &*it;
}

}  // namespace

EorEncrypt& EorEncrypt::Instance() {
    static EorEncrypt* instance = new EorEncrypt();  // lives for the whole process
    return *instance;
}

void EorEncrypt::ResetEncrypt() {
    _md5key.reset();
    _useMd5Xor = _aesFileHash = _aesFileEncrypt = _aesFileMerge = _aesFileNameHash = false;
}

void EorEncrypt::InitMd5Key(const std::optional<std::string>& key) {
    if (!key) {
        _md5key.reset();
        _useMd5Xor = false;
        return;
    }
    _md5key = Game::Crypto::ToBytes(Game::Crypto::Md5::HexOf(*key));
    _useMd5Xor = true;
}

void EorEncrypt::SetAesFileHash(const nlohmann::ordered_json& gameSettingJson) {
    _aesFileHash = true;
    const nlohmann::ordered_json* config = RequireSection(gameSettingJson, "AES_Hash_Config");
    _aesFileMerge = PluginTools::TryGetJson(config, "encryptMerge", "false") == "true";
    _aesFileEncrypt = PluginTools::TryGetJson(config, "encryptBytes", "false") == "true";
    _aesFileNameHash = PluginTools::TryGetJson(config, "encryptNames", "false") == "true";
    _aesHashMethod = PluginTools::TryGetJson(config, "encryptMethod", "null");

    if (_aesFileNameHash) {
        auto it = gameSettingJson.find("resHashMap");
        if (it == gameSettingJson.end())
            throw std::runtime_error("game setting has no object \"resHashMap\"");
        if (!it->is_null()) {
            if (!it->is_object())
                throw std::runtime_error("game setting member \"resHashMap\" is not an object");
            NameMap map;
            map.reserve(it->size());
            for (auto member = it->begin(); member != it->end(); ++member)
                map[member.key()] = PluginTools::JsonText(member.value()).value_or("");
            resHashMap = std::make_shared<const NameMap>(std::move(map));
            ResourcePath::SetResNameHashMap(resHashMap);
        }
    }
    if (_aesFileMerge) {
        ResourcePath::SetMergeFolderName(PluginTools::TryGetJson(config, "mergeBundleFolderName", "null"),
                                         PluginTools::TryGetJson(config, "mergeSettingFolderName", "null"),
                                         PluginTools::TryGetJson(config, "mergeOtherFolderName", "null"));
    }
    if (_aesFileEncrypt && _aesHashMethod == "xor") {
        std::string xorKey = PluginTools::TryGetJson(config, "encryptXorKey", "null");
        if (xorKey != "null") InitMd5Key(xorKey);
    }
}

MutableByteView EorEncrypt::EorBytes(MutableByteView datas) const {
    if (_md5key) Game::Crypto::Xor::Apply(datas, *_md5key);
    return datas;
}

MutableByteView EorEncrypt::EorBytes(MutableByteView datas, int64_t byteStart, int64_t byteLen,
                                     int64_t keyStart) const {
    // Negative starts have nothing to do; ApplyRange treats them so instead of indexing out of bounds.
    if (_md5key) Game::Crypto::Xor::ApplyRange(datas, *_md5key, byteStart, byteLen, keyStart);
    return datas;
}

std::optional<Bytes> EorEncrypt::DecodeBytes(Bytes datas, std::string_view resName,
                                             const std::optional<std::string>& resSuffix) const {
    if (IsXorEncrypt()) {
        EorBytes(datas);
        return datas;
    }
    if (IsAesEncrypt()) return AESEncryptScript::DecryptBytes(datas, GetResHashKey(resName, resSuffix));
    return datas;
}

std::string EorEncrypt::GetResHashKey(std::string_view resName, const std::optional<std::string>&) const {
    if (resHashMap) {
        auto it = resHashMap->find(std::string(resName));
        if (it != resHashMap->end()) return it->second;
    }
    return std::string(resName);
}

void EorEncrypt::DecodeEorBytesFileToFile(const std::string& encodeFilePath,
                                          const std::string& decodeFilePath) const {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(encodeFilePath, ec)) return;
    Game::Crypto::XorStream stream(_md5key ? Game::Crypto::ByteView(*_md5key) : Game::Crypto::ByteView());
    Game::Crypto::FileTransformOptions options;
    options.chunkBytes = kFileChunkBytes;
    // The old output would pass for a decoded copy of this input: it goes too (never the input).
    options.removeOldOutputOnFailure = true;
    std::string why;
    if (!Game::Crypto::FileTransform::FileToFile(encodeFilePath, decodeFilePath, stream, &why, options)) {
        CustomLog::LogerError("DecodeEorBytesFile error: " + encodeFilePath + " " + decodeFilePath + " " +
                              why + " at Resource.EorEncrypt.DecodeEorBytesFileToFile");
    }
}

void EorEncrypt::ResetForTests() {
    ResetEncrypt();
    _aesHashMethod = "null";
    resHashMap.reset();
}

}  // namespace Resource
