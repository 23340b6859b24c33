// Small helpers of the download tests: a fresh folder removed afterwards, whole-file reads and
// writes, patterned test bodies, and small bundle images made with the engine's own writer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/BundleWriter.h"
#include "launcher/crypto/Md5.h"
#include "launcher/resources/EorEncrypt.h"

namespace downloads_test {

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = (std::filesystem::temp_directory_path() /
                 ("vessa_downloads_" + std::to_string(rd()) + "_" + std::to_string(rd())))
                    .string();
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline bool Exists(const std::string& p) {
    return std::filesystem::exists(p);
}

// True when this process still has `path` open (its descriptors are links under /proc/self/fd).
inline bool IsOpenByProcess(const std::string& path) {
    std::error_code ec;
    auto target = std::filesystem::weakly_canonical(path, ec);
    for (auto& e : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::error_code ec2;
        auto link = std::filesystem::read_symlink(e.path(), ec2);
        if (!ec2 && (link == target || link.string() == target.string() + " (deleted)")) return true;
    }
    return false;
}

inline std::string ReadFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& p, const std::string& content) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << content;
}

// Bytes that differ from position to position, so a shifted or reordered copy shows.
inline std::string Pattern(size_t n, uint32_t seed = 1) {
    std::string s(n, '\0');
    std::mt19937 gen(seed);
    for (auto& c : s) c = static_cast<char>(gen() & 0xff);
    return s;
}

inline std::string BundleBytes(vessa::BundleCompression form, uint32_t seed = 7) {
    std::string text = Pattern(3000, seed) + std::string(5000, 'a');
    auto bytes = vessa::BundleWriter::Write(
        {{"Lua/LuaCore", vessa::AssetKind::Text, {text.begin(), text.end()}}}, form);
    return std::string(bytes.begin(), bytes.end());
}

// The resource cipher in XOR mode with the key made from `keyText`; gives the XOR key bytes.
inline Game::Crypto::Bytes UseXorCipher(const std::string& keyText) {
    auto& cipher = Resource::EorEncrypt::Instance();
    cipher.ResetForTests();
    cipher.InitMd5Key(keyText);
    return Game::Crypto::ToBytes(Game::Crypto::Md5::HexOf(std::string_view(keyText)));
}

// The resource cipher in AES mode with encrypted bytes and no name map: a bundle's key text is its name.
inline void UseAesCipher() {
    auto& cipher = Resource::EorEncrypt::Instance();
    cipher.ResetForTests();
    cipher.SetAesFileHash(nlohmann::ordered_json::parse(
        R"({"AES_Hash_Config": {"encryptMerge": "false", "encryptBytes": "true", "encryptNames": "false",
                                "encryptMethod": "aes"}})"));
}

inline void ResetCipher() {
    Resource::EorEncrypt::Instance().ResetForTests();
}

}  // namespace downloads_test
