// Des: single DES in CBC mode with PKCS7 padding, for the scripts' DES helpers and the unused DES string
// utility. Key and initialisation vector are 8 bytes each (those callers pass the key text's ASCII bytes
// as both); other sizes fail. Decryption checks the padding like Aes. DES is a legacy cipher that
// OpenSSL 3 keeps in its "legacy" provider; this class loads that provider into a private library
// context on first use, so the rest of the process keeps OpenSSL's default algorithm set. When the
// provider cannot be loaded every call fails with a reason. Thread-safe; nothing is logged.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "launcher/crypto/Bytes.h"

namespace Game::Crypto {

class Des {
public:
    static constexpr std::size_t kKeyBytes = 8;
    static constexpr std::size_t kIvBytes = 8;
    static constexpr std::size_t kBlockBytes = 8;

    static std::optional<Bytes> EncryptCbc(ByteView key, ByteView iv, ByteView data,
                                           std::string* error = nullptr);
    static std::optional<Bytes> DecryptCbc(ByteView key, ByteView iv, ByteView data,
                                           std::string* error = nullptr);
    // Whether the legacy provider loaded, for diagnostics and tests.
    static bool IsAvailable();
};

}  // namespace Game::Crypto
