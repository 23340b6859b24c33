// Aes: one-shot AES encryption and decryption of byte ranges with PKCS7 padding, in ECB mode (the
// resource cipher) or CBC mode (the scripts' AesCBC helpers), plus the rule that turns a resource key
// text into a key. The key's length picks the variant: 16, 24 or 32 bytes give AES-128, -192 or -256;
// any other size, or a CBC initialisation vector that is not 16 bytes, is a failure. Encrypting always
// adds padding, so empty input gives one 16-byte block. Decrypting checks the padding: a wrong key or a
// cut or altered ciphertext fails (std::nullopt) instead of giving garbage, except for the rare wrong
// key whose last block happens to end in valid padding. For data that arrives in chunks use AesStream.
// Thread-safe; nothing is logged; error texts never contain key material.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "launcher/crypto/Bytes.h"

namespace Game::Crypto {

enum class AesMode { Ecb, Cbc };
enum class CipherDirection { Encrypt, Decrypt };

class Aes {
public:
    static constexpr std::size_t kBlockBytes = 16;
    static constexpr std::size_t kIvBytes = 16;
    // Length of a resource key text after the filler rule, and so of the resulting key (AES-256).
    static constexpr std::size_t kResourceKeyChars = 32;

    static bool IsValidKeySize(std::size_t keyBytes) {
        return keyBytes == 16 || keyBytes == 24 || keyBytes == 32;
    }

    static std::optional<Bytes> EncryptEcb(ByteView key, ByteView data, std::string* error = nullptr);
    static std::optional<Bytes> DecryptEcb(ByteView key, ByteView data, std::string* error = nullptr);
    static std::optional<Bytes> EncryptCbc(ByteView key, ByteView iv, ByteView data,
                                           std::string* error = nullptr);
    static std::optional<Bytes> DecryptCbc(ByteView key, ByteView iv, ByteView data,
                                           std::string* error = nullptr);
    // Mode chosen at run time; `iv` is ignored in ECB mode.
    static std::optional<Bytes> Run(CipherDirection direction, AesMode mode, ByteView key, ByteView iv,
                                    ByteView data, std::string* error = nullptr);

    // The resource cipher's key from a key text (UTF-8): a text of exactly 32 characters is used as it
    // is; any other is extended by the build's key filler (VESSA_CRYPTO_KEY_FILLER) and cut to its first
    // 32 characters; the key is the UTF-8 bytes of the result. Characters count as UTF-16 code units, so
    // a result holding any non-ASCII character has more than 32 UTF-8 bytes and is no AES key: that is a
    // failure. Equivalently: the first min(32, size) bytes of the text must be ASCII; they are followed
    // by the first 32 - min(32, size) filler characters. An empty text gives the filler itself.
    // The caller handles a missing key text (also a failure).
    static std::optional<Bytes> ResourceKey(std::string_view keyText, std::string* error = nullptr);
};

}  // namespace Game::Crypto
