#include "launcher/resources/DesEncrypt.h"

#include <random>

#include "engine/log/Debug.h"
#include "launcher/crypto/Base64.h"
#include "launcher/crypto/Des.h"

namespace Resource {

using Game::Crypto::AsBytes;
using Game::Crypto::Base64;
using Game::Crypto::Des;

DesEncrypt& DesEncrypt::Instance() {
    static DesEncrypt* instance = new DesEncrypt();  // lives for the whole process
    return *instance;
}

const std::string& DesEncrypt::DesKey() {
    if (!desKey_) {
        std::random_device seed;
        std::mt19937 random(seed());
        std::uniform_int_distribution<int> letter('a', 'z');
        std::string key(Des::kKeyBytes, 'a');
        for (char& c : key) c = static_cast<char>(letter(random));
        desKey_ = std::move(key);
    }
    return *desKey_;
}

std::optional<std::string> DesEncrypt::Encode(std::string_view source,
                                              const std::optional<std::string>& key) const {
    if (!key) return std::string(source);
    std::string why;
    auto bytes = Des::EncryptCbc(AsBytes(*key), AsBytes(*key), AsBytes(source), &why);
    if (!bytes) {
        vessa::Debug::LogError("DesEncrypt.Encode: " + why);
        return std::nullopt;
    }
    return Base64::Encode(*bytes);
}

std::optional<std::string> DesEncrypt::Decode(std::string_view source,
                                              const std::optional<std::string>& key) const {
    if (!key) return std::string(source);
    auto cipher = Base64::Decode(source);
    if (!cipher) {
        vessa::Debug::LogError("DesEncrypt.Decode: the source is not Base64 text");
        return std::nullopt;
    }
    std::string why;
    auto bytes = Des::DecryptCbc(AsBytes(*key), AsBytes(*key), *cipher, &why);
    if (!bytes) {
        vessa::Debug::LogError("DesEncrypt.Decode: " + why);
        return std::nullopt;
    }
    return Game::Crypto::ToText(*bytes);
}

}  // namespace Resource
