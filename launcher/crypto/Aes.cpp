#include "launcher/crypto/Aes.h"

#include <algorithm>

#include "launcher/crypto/AesStream.h"
#include "launcher/crypto/CryptoConfig.h"
#include "launcher/crypto/OpenSslError.h"

namespace Game::Crypto {

std::optional<Bytes> Aes::Run(CipherDirection direction, AesMode mode, ByteView key, ByteView iv,
                              ByteView data, std::string* error) {
    std::optional<AesStream> stream = AesStream::Create(direction, mode, key, iv, error);
    if (!stream) return std::nullopt;
    Bytes out;
    out.reserve(data.size() + kBlockBytes);
    if (!stream->Update(data, out) || !stream->Finish(out)) {
        SetError(error, stream->LastError());
        return std::nullopt;
    }
    return out;
}

std::optional<Bytes> Aes::EncryptEcb(ByteView key, ByteView data, std::string* error) {
    return Run(CipherDirection::Encrypt, AesMode::Ecb, key, {}, data, error);
}

std::optional<Bytes> Aes::DecryptEcb(ByteView key, ByteView data, std::string* error) {
    return Run(CipherDirection::Decrypt, AesMode::Ecb, key, {}, data, error);
}

std::optional<Bytes> Aes::EncryptCbc(ByteView key, ByteView iv, ByteView data, std::string* error) {
    return Run(CipherDirection::Encrypt, AesMode::Cbc, key, iv, data, error);
}

std::optional<Bytes> Aes::DecryptCbc(ByteView key, ByteView iv, ByteView data, std::string* error) {
    return Run(CipherDirection::Decrypt, AesMode::Cbc, key, iv, data, error);
}

std::optional<Bytes> Aes::ResourceKey(std::string_view keyText, std::string* error) {
    // An ASCII byte is one UTF-16 unit, so when the first min(32, size) bytes are ASCII the text either
    // is all ASCII or has more than 32 units and is cut inside its ASCII prefix. Any earlier non-ASCII
    // byte leaves a non-ASCII character among the 32 kept, which makes the key longer than 32 bytes.
    const std::size_t kept = std::min(keyText.size(), kResourceKeyChars);
    for (std::size_t i = 0; i < kept; ++i) {
        if (static_cast<unsigned char>(keyText[i]) >= 0x80) {
            SetError(error, "resource key text is not ASCII within its first 32 characters");
            return std::nullopt;
        }
    }
    Bytes key = ToBytes(keyText.substr(0, kept));
    key.insert(key.end(), Config::kResourceKeyFiller.begin(),
               Config::kResourceKeyFiller.begin() + static_cast<std::ptrdiff_t>(kResourceKeyChars - kept));
    return key;
}

}  // namespace Game::Crypto
