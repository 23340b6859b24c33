#include "launcher/crypto/AesStream.h"

#include <openssl/evp.h>

#include "launcher/crypto/OpenSslError.h"

namespace Game::Crypto {

namespace {

// Ciphers fetched once: an implicit fetch on every initialisation costs more than a small chunk's work.
class AesCiphers {
public:
    static const AesCiphers& Get() {
        static const AesCiphers ciphers;
        return ciphers;
    }

    const EVP_CIPHER* For(AesMode mode, std::size_t keyBytes) const {
        const int size = keyBytes == 16 ? 0 : keyBytes == 24 ? 1 : keyBytes == 32 ? 2 : -1;
        if (size < 0) return nullptr;
        return ciphers_[mode == AesMode::Ecb ? 0 : 1][size];
    }

    AesCiphers(const AesCiphers&) = delete;
    AesCiphers& operator=(const AesCiphers&) = delete;

private:
    AesCiphers() {
        static const char* const kNames[2][3] = {{"AES-128-ECB", "AES-192-ECB", "AES-256-ECB"},
                                                 {"AES-128-CBC", "AES-192-CBC", "AES-256-CBC"}};
        for (int m = 0; m < 2; ++m) {
            for (int s = 0; s < 3; ++s) ciphers_[m][s] = EVP_CIPHER_fetch(nullptr, kNames[m][s], nullptr);
        }
        OpenSslError::Clear();
    }
    ~AesCiphers() {
        for (auto& row : ciphers_) {
            for (EVP_CIPHER* cipher : row) EVP_CIPHER_free(cipher);
        }
    }

    EVP_CIPHER* ciphers_[2][3] = {};
};

}  // namespace

std::optional<AesStream> AesStream::Create(CipherDirection direction, AesMode mode, ByteView key, ByteView iv,
                                           std::string* error) {
    if (!Aes::IsValidKeySize(key.size())) {
        SetError(error, "AES key must be 16, 24 or 32 bytes, not " + std::to_string(key.size()));
        return std::nullopt;
    }
    if (mode == AesMode::Cbc && iv.size() != Aes::kIvBytes) {
        SetError(error, "AES-CBC initialisation vector must be 16 bytes, not " + std::to_string(iv.size()));
        return std::nullopt;
    }
    const EVP_CIPHER* cipher = AesCiphers::Get().For(mode, key.size());
    std::optional<EvpCipher> stream =
        EvpCipher::Create(cipher, direction == CipherDirection::Encrypt, key, iv, error);
    if (!stream) return std::nullopt;
    return AesStream(std::move(*stream));
}

}  // namespace Game::Crypto
