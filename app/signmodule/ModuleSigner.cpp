#include "app/signmodule/ModuleSigner.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include <cstdio>

#include "engine/modules/ModuleImage.h"

namespace vessa::tools {

namespace {
// Refuses to prompt: the tool runs unattended in packaging, so an encrypted key is an error.
int NoPassphrase(char*, int, int, void*) {
    return -1;
}

std::string OpenSslError() {
    unsigned long e = ERR_get_error();
    ERR_clear_error();
    if (!e) return "unknown error";
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    return buf;
}
}  // namespace

std::optional<ModuleSigner> ModuleSigner::FromPemFile(const std::string& path, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *error = "cannot open key file " + path;
        return std::nullopt;
    }
    EVP_PKEY* key = PEM_read_PrivateKey(f, nullptr, NoPassphrase, nullptr);
    std::fclose(f);
    if (!key) {
        *error = "cannot read an unencrypted PEM private key from " + path + ": " + OpenSslError();
        return std::nullopt;
    }
    if (EVP_PKEY_id(key) != EVP_PKEY_ED25519) {
        EVP_PKEY_free(key);
        *error = "the key in " + path + " is not an Ed25519 key";
        return std::nullopt;
    }
    return ModuleSigner(key);
}

std::vector<uint8_t> ModuleSigner::SignImage(std::span<const uint8_t> library, std::string* error) const {
    if (!ModuleImage::LooksLikeSharedLibrary(library)) {
        *error = "the input is not an ELF shared library";
        return {};
    }
    std::vector<uint8_t> message = ModuleImage::SignedPart(library);
    if (message.empty()) {
        *error = "the input is too large for a module image";
        return {};
    }
    std::vector<uint8_t> sig(ModuleImage::kSignatureSize);
    size_t len = sig.size();
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key_.get()) != 1 ||
        EVP_DigestSign(ctx.get(), sig.data(), &len, message.data(), message.size()) != 1 ||
        len != sig.size()) {
        *error = "signing failed: " + OpenSslError();
        return {};
    }
    message.insert(message.end(), sig.begin(), sig.end());
    return message;
}

std::string ModuleSigner::PublicKeyHex() const {
    uint8_t pub[32];
    size_t len = sizeof pub;
    if (EVP_PKEY_get_raw_public_key(key_.get(), pub, &len) != 1 || len != sizeof pub) return {};
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : pub) {
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    return hex;
}

}  // namespace vessa::tools
