// The signed game-code module image: a small header, the shared library, and an Ed25519 signature
// over everything before it.
//
//     offset      size  content
//     0           8     magic "VESSAMOD"
//     8           4     format version, little-endian (1)
//     12          4     payload size P, little-endian
//     16          P     the payload: an ELF shared library
//     16 + P      64    Ed25519 signature over bytes [0, 16 + P)
//
// The image must be exactly 80 + P bytes, so truncation and appended bytes are refused before any
// signature check. The header is covered by the signature, so neither the version nor the size can
// be changed without breaking it. This class only splits and assembles; ModuleVerifier judges the
// signature.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vessa {

class ModuleImage {
public:
    static constexpr size_t kHeaderSize = 16;
    static constexpr size_t kSignatureSize = 64;
    static constexpr uint32_t kVersion = 1;
    static constexpr char kMagic[8] = {'V', 'E', 'S', 'S', 'A', 'M', 'O', 'D'};

    // Splits `image` (which must outlive the result); none with the reason in `error` when malformed.
    static std::optional<ModuleImage> Parse(std::span<const uint8_t> image, std::string* error = nullptr);

    // The header for `payload` followed by the payload: the bytes to sign. Empty for an empty payload
    // or one of 4 GiB or more, which the header cannot describe.
    static std::vector<uint8_t> SignedPart(std::span<const uint8_t> payload);
    // The whole image: SignedPart(payload) followed by the signature; empty when SignedPart is.
    static std::vector<uint8_t> Assemble(std::span<const uint8_t> payload,
                                         std::span<const uint8_t> signature);

    // True when `bytes` start like an ELF shared object.
    static bool LooksLikeSharedLibrary(std::span<const uint8_t> bytes);

    std::span<const uint8_t> signedPart() const { return signedPart_; }
    std::span<const uint8_t> payload() const { return payload_; }
    std::span<const uint8_t> signature() const { return signature_; }

private:
    std::span<const uint8_t> signedPart_;
    std::span<const uint8_t> payload_;
    std::span<const uint8_t> signature_;
};

}  // namespace vessa
