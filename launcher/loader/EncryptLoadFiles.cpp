#include "launcher/loader/EncryptLoadFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/io/FileUrl.h"
#include "launcher/loader/EncryptLoadManager.h"
#include "launcher/log/CustomLog.h"
#include "launcher/resources/AESEncryptScript.h"
#include "launcher/resources/EorEncrypt.h"
#include "launcher/resources/PlatformTools.h"
#include "launcher/resources/ResourcePath.h"

namespace Resource {

namespace {

namespace fs = std::filesystem;

bool MakeParentDir(const std::string& file, std::string* why) {
    fs::path parent = fs::path(file).parent_path();
    if (parent.empty()) return true;
    std::error_code ec;
    if (fs::is_directory(parent, ec)) return true;
    fs::create_directories(parent, ec);
    if (ec) {
        *why = "cannot create " + parent.string() + ": " + ec.message();
        return false;
    }
    return true;
}

uintmax_t SizeOf(const std::string& path) {
    std::error_code ec;
    uintmax_t n = fs::file_size(path, ec);
    return ec ? static_cast<uintmax_t>(-1) : n;
}

}  // namespace

std::string EncryptLoadFiles::LocalPath(const EncryptLoadInfo& info) {
    return ResourcePath::GetDecompressPath(info.bundlePath.value_or(""), info.suffix);
}

std::string EncryptLoadFiles::PackagedPath(const EncryptLoadInfo& info) {
    return ResourcePath::GetStreamPath(info.bundlePath.value_or(""), info.suffix);
}

std::optional<std::string> EncryptLoadFiles::DecodedPath(const EncryptLoadInfo& info) {
    std::string path = EncryptLoadManager::GetDecodeStreamAssetPath(info.bundlePath, info.suffix);
    auto inside = EncryptLoadManager::ConfineToDecodeRoot(path, false);
    if (!inside) CustomLog::LogerError("Decode Stream Asset path leaves its folder, not used: " + path);
    return inside;
}

bool EncryptLoadFiles::IsPlainFile(const std::string& path) {
    if (IsPackagedPath(path)) return false;
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool EncryptLoadFiles::IsPackagedPath(const std::string& path) {
    return vessa::FileUrl::Parse(path).kind() == vessa::FileUrl::Kind::Packaged;
}

bool EncryptLoadFiles::DecodeFileToFile(const std::string& packaged, const std::string& decoded,
                                        const OptText& bundlePath, const OptText& suffix) {
    const EorEncrypt& cipher = EorEncrypt::Instance();
    std::string why;
    bool ok = MakeParentDir(decoded, &why);
    if (ok) {
        if (cipher.IsXorEncrypt()) {
            cipher.DecodeEorBytesFileToFile(packaged, decoded);
            // XOR keeps the size: anything else is a missing or cut-off copy.
            ok = IsPlainFile(decoded) && SizeOf(decoded) == SizeOf(packaged);
            if (!ok) why = "the XOR decode left no complete copy";
        } else if (cipher.IsAesEncrypt()) {
            ok = AESEncryptScript::DecryptFileToFile(packaged, decoded,
                                                     cipher.GetResHashKey(bundlePath.value_or(""), suffix));
            if (!ok) why = "the AES decode failed";
        } else {
            auto bytes = ReadWhole(packaged);
            ok = bytes && WriteWhole(decoded, *bytes);
            if (!ok) why = "the copy failed";
        }
    }
    if (!ok) {
        std::string ignored;
        RemoveFile(decoded, &ignored);
        CustomLog::LogerError("Decode Stream Asset Error:" + packaged + " -> " + decoded + " " + why);
    }
    return ok;
}

std::optional<EncryptLoadFiles::Bytes> EncryptLoadFiles::DecodeInMemory(const std::string& packaged,
                                                                        const OptText& bundlePath,
                                                                        const OptText& suffix) {
    const EorEncrypt& cipher = EorEncrypt::Instance();
    if (!cipher.IsXorEncrypt() && cipher.IsAesEncrypt())
        return AESEncryptScript::DecryptFileToByte(packaged,
                                                   cipher.GetResHashKey(bundlePath.value_or(""), suffix));
    auto bytes = Game::Plugin::PlatformTools::Instance().ReadApkFileBytes(packaged);
    if (bytes && cipher.IsXorEncrypt()) cipher.EorBytes(*bytes);
    return bytes;
}

std::optional<EncryptLoadFiles::Bytes> EncryptLoadFiles::ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    in.seekg(0, std::ios::beg);
    Bytes bytes(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return bytes;
}

std::optional<EncryptLoadFiles::Bytes> EncryptLoadFiles::ReadAny(const std::string& path) {
    if (IsPackagedPath(path)) return vessa::FileUrl::ReadAll(path);
    return ReadWhole(path);
}

bool EncryptLoadFiles::WriteWhole(const std::string& path, const Bytes& bytes) {
    std::string why;
    if (!MakeParentDir(path, &why)) {
        CustomLog::LogerError("Write File Error:" + path + " " + why);
        return false;
    }
    const std::string temp = path + ".tmp";
    bool ok;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        ok = static_cast<bool>(out);
        if (ok && !bytes.empty())
            ok = static_cast<bool>(out.write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size())));
        if (ok) ok = static_cast<bool>(out.flush());
    }
    std::error_code ec;
    if (ok) {
        fs::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        CustomLog::LogerError("Write File Error:" + path);
    }
    return ok;
}

bool EncryptLoadFiles::RemoveFile(const std::string& path, std::string* why) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return true;
    fs::remove(path, ec);
    if (ec) {
        *why = ec.message();
        return false;
    }
    return true;
}

vessa::AssetBundle* EncryptLoadFiles::LoadBundleSync(const std::string& path) {
    if (!IsPackagedPath(path)) return vessa::AssetBundle::LoadFromFile(path);
    auto bytes = vessa::FileUrl::ReadAll(path);
    return bytes ? vessa::AssetBundle::LoadFromMemory(std::move(*bytes)) : nullptr;
}

}  // namespace Resource
