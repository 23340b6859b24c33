#include "tests/engine/modules/TestKeyPair.h"

#include <openssl/pem.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/modules/ModuleImage.h"

namespace vessa::test {

namespace {
EVP_PKEY* Generate() {
    EVP_PKEY* key = nullptr;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    if (ctx && EVP_PKEY_keygen_init(ctx) == 1) EVP_PKEY_keygen(ctx, &key);
    EVP_PKEY_CTX_free(ctx);
    return key;
}
}  // namespace

TestKeyPair::TestKeyPair() : key_(Generate(), EVP_PKEY_free) {}

ModuleVerifier::PublicKey TestKeyPair::PublicKey() const {
    ModuleVerifier::PublicKey pub{};
    size_t len = pub.size();
    if (key_) EVP_PKEY_get_raw_public_key(key_.get(), pub.data(), &len);
    return pub;
}

std::string TestKeyPair::PublicKeyHex() const {
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : PublicKey()) {
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    return hex;
}

std::vector<uint8_t> TestKeyPair::Sign(std::span<const uint8_t> message) const {
    std::vector<uint8_t> sig(64);
    size_t len = sig.size();
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = ctx && key_ && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_.get()) == 1 &&
              EVP_DigestSign(ctx, sig.data(), &len, message.data(), message.size()) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok) sig.clear();
    return sig;
}

std::vector<uint8_t> TestKeyPair::SignImage(std::span<const uint8_t> library) const {
    return ModuleImage::Assemble(library, Sign(ModuleImage::SignedPart(library)));
}

bool TestKeyPair::WritePrivatePem(const std::string& path) const {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = key_ && PEM_write_PrivateKey(f, key_.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace vessa::test
