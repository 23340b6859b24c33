// Decides whether a game-code module image may be loaded: its Ed25519 signature must verify against
// the trusted public key. The trusted key comes from the build settings (CMake cache variable
// VESSA_MODULE_PUBLIC_KEY, 64 hex digits, compiled in); when that is empty no image is trusted, so
// only built-in modules load. Tests, which sign images with a key pair they generate, replace the
// trusted key through SetTrustedKeyForTests. Thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vessa {

class ModuleVerifier {
public:
    static constexpr size_t kPublicKeySize = 32;
    using PublicKey = std::array<uint8_t, kPublicKeySize>;

    // True when `signature` is a valid Ed25519 signature of `message` under the trusted key. False,
    // with the reason in `error`, when it is not or when no key is trusted.
    static bool Verify(std::span<const uint8_t> message, std::span<const uint8_t> signature,
                       std::string* error = nullptr);

    // The key in force: the test key when one is set, else the build setting's; none when neither.
    static std::optional<PublicKey> TrustedKey();

    // 64 hex digits (either case, surrounding blanks ignored) to a key; none when malformed.
    static std::optional<PublicKey> ParseHexKey(std::string_view hex);

    // Replaces the trusted key until ResetTrustedKeyForTests.
    static void SetTrustedKeyForTests(const PublicKey& key);
    // Back to the build setting's key.
    static void ResetTrustedKeyForTests();
};

}  // namespace vessa
