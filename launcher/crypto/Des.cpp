#include "launcher/crypto/Des.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include "launcher/crypto/EvpCipher.h"
#include "launcher/crypto/OpenSslError.h"

namespace Game::Crypto {

namespace {

// A library context of our own holding only the legacy provider: loading it into the default context
// would make every legacy algorithm available to all of the process's OpenSSL users.
class LegacyDes {
public:
    static const LegacyDes& Get() {
        static const LegacyDes des;
        return des;
    }

    const EVP_CIPHER* Cipher() const { return cipher_; }
    const std::string& LoadError() const { return loadError_; }

    LegacyDes(const LegacyDes&) = delete;
    LegacyDes& operator=(const LegacyDes&) = delete;

private:
    LegacyDes() {
        OpenSslError::Clear();
        context_ = OSSL_LIB_CTX_new();
        if (context_ != nullptr) provider_ = OSSL_PROVIDER_load(context_, "legacy");
        if (provider_ != nullptr) cipher_ = EVP_CIPHER_fetch(context_, "DES-CBC", nullptr);
        if (cipher_ == nullptr) loadError_ = OpenSslError::Take("DES unavailable (OpenSSL legacy provider)");
    }
    ~LegacyDes() {
        EVP_CIPHER_free(cipher_);
        if (provider_ != nullptr) OSSL_PROVIDER_unload(provider_);
        OSSL_LIB_CTX_free(context_);
    }

    OSSL_LIB_CTX* context_ = nullptr;
    OSSL_PROVIDER* provider_ = nullptr;
    EVP_CIPHER* cipher_ = nullptr;
    std::string loadError_;
};

std::optional<Bytes> RunDes(bool encrypt, ByteView key, ByteView iv, ByteView data, std::string* error) {
    if (key.size() != Des::kKeyBytes) {
        SetError(error, "DES key must be 8 bytes, not " + std::to_string(key.size()));
        return std::nullopt;
    }
    if (iv.size() != Des::kIvBytes) {
        SetError(error, "DES initialisation vector must be 8 bytes, not " + std::to_string(iv.size()));
        return std::nullopt;
    }
    const LegacyDes& des = LegacyDes::Get();
    if (des.Cipher() == nullptr) {
        SetError(error, des.LoadError());
        return std::nullopt;
    }
    return EvpCipher::Run(des.Cipher(), encrypt, key, iv, data, error);
}

}  // namespace

std::optional<Bytes> Des::EncryptCbc(ByteView key, ByteView iv, ByteView data, std::string* error) {
    return RunDes(true, key, iv, data, error);
}

std::optional<Bytes> Des::DecryptCbc(ByteView key, ByteView iv, ByteView data, std::string* error) {
    return RunDes(false, key, iv, data, error);
}

bool Des::IsAvailable() {
    return LegacyDes::Get().Cipher() != nullptr;
}

}  // namespace Game::Crypto
