#include "engine/modules/ModuleVerifier.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>
#include <mutex>

#include "engine/log/Debug.h"
#include "engine/modules/ModuleKeyConfig.h"

namespace vessa {

namespace {
struct KeyState {
    std::mutex mu;
    std::optional<ModuleVerifier::PublicKey> testKey;
};
KeyState& State() {
    static KeyState* s = new KeyState();
    return *s;
}

std::optional<ModuleVerifier::PublicKey> BuildKey() {
    // Parsed once; CMake already refuses a malformed setting, so the error line is a last guard.
    static const std::optional<ModuleVerifier::PublicKey> key = [] {
        std::string_view hex = VESSA_MODULE_PUBLIC_KEY_HEX;
        auto k = ModuleVerifier::ParseHexKey(hex);
        if (!k && hex.find_first_not_of(" \t") != std::string_view::npos)
            Debug::LogError("Game-code module public key setting is malformed; no module image is trusted");
        return k;
    }();
    return key;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}
}  // namespace

std::optional<ModuleVerifier::PublicKey> ModuleVerifier::ParseHexKey(std::string_view hex) {
    size_t b = hex.find_first_not_of(" \t\r\n");
    size_t e = hex.find_last_not_of(" \t\r\n");
    if (b == std::string_view::npos) return std::nullopt;
    hex = hex.substr(b, e - b + 1);
    if (hex.size() != 2 * kPublicKeySize) return std::nullopt;
    PublicKey key{};
    for (size_t i = 0; i < kPublicKeySize; ++i) {
        int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        key[i] = uint8_t(hi << 4 | lo);
    }
    return key;
}

std::optional<ModuleVerifier::PublicKey> ModuleVerifier::TrustedKey() {
    {
        std::lock_guard lock(State().mu);
        if (State().testKey) return State().testKey;
    }
    return BuildKey();
}

void ModuleVerifier::SetTrustedKeyForTests(const PublicKey& key) {
    std::lock_guard lock(State().mu);
    State().testKey = key;
}

void ModuleVerifier::ResetTrustedKeyForTests() {
    std::lock_guard lock(State().mu);
    State().testKey.reset();
}

bool ModuleVerifier::Verify(std::span<const uint8_t> message, std::span<const uint8_t> signature,
                            std::string* error) {
    std::optional<PublicKey> key = TrustedKey();
    if (!key) return Fail(error, "no trusted module key is configured");
    if (signature.size() != 64) return Fail(error, "signature has the wrong size");

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key->data(), key->size()), EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 hashes internally: no digest, and the message goes in one piece.
    if (!pkey || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) {
        ERR_clear_error();
        return Fail(error, "the trusted module key cannot be used");
    }
    int rc = EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), message.data(), message.size());
    if (rc != 1) {
        ERR_clear_error();  // leave no stale entries for the next OpenSSL user on this thread
        return Fail(error, "signature does not verify against the trusted key");
    }
    return true;
}

}  // namespace vessa
