// Signs game-code module images for vessa-signmodule: holds an Ed25519 private key read from a PEM
// file and turns a shared library into the signed image layout of engine/modules/ModuleImage.h. The
// client only ever sees the matching public key (the VESSA_MODULE_PUBLIC_KEY build setting).
#pragma once

#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vessa::tools {

class ModuleSigner {
public:
    // An unencrypted PEM Ed25519 private key; none with the reason in `error`.
    static std::optional<ModuleSigner> FromPemFile(const std::string& path, std::string* error);

    // The signed image of `library`, which must be an ELF shared library; empty with the reason in
    // `error` otherwise.
    std::vector<uint8_t> SignImage(std::span<const uint8_t> library, std::string* error) const;

    // The public key as the 64 hex digits the build setting takes.
    std::string PublicKeyHex() const;

private:
    explicit ModuleSigner(EVP_PKEY* key) : key_(key, EVP_PKEY_free) {}
    std::shared_ptr<EVP_PKEY> key_;
};

}  // namespace vessa::tools
