// An Ed25519 key pair made at test time, so no private key is ever stored in the tree; signs module
// images the way the signing tool does and writes its private key as PEM for the tool.
#pragma once

#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/modules/ModuleVerifier.h"

namespace vessa::test {

class TestKeyPair {
public:
    TestKeyPair();
    ModuleVerifier::PublicKey PublicKey() const;
    std::string PublicKeyHex() const;
    std::vector<uint8_t> Sign(std::span<const uint8_t> message) const;
    // A whole module image of `library`, signed with this key.
    std::vector<uint8_t> SignImage(std::span<const uint8_t> library) const;
    bool WritePrivatePem(const std::string& path) const;

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
};

std::vector<uint8_t> ReadFileBytes(const std::string& path);

}  // namespace vessa::test
