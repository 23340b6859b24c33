// CryptTools: the scripts' XOR, Base64, DES and AES helpers. Keys come from the caller and are never
// stored or logged. DES is CBC with PKCS#7 padding, its key and initialisation vector both the ASCII
// bytes of the key text (exactly 8); AES is CBC with PKCS#7 padding, the key the UTF-8 bytes of the key
// text (16, 24 or 32) and the vector those of the iv text (16). Wrong key or vector sizes, malformed
// Base64 and a failed padding check (mostly a wrong key) throw ScriptError. Texts are UTF-8; decoded
// bytes that are not valid UTF-8 come back with U+FFFD in their place. "None" arguments are given as
// std::nullopt where the helper has an answer for them. Thread-safe; no state.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "launcher/crypto/Bytes.h"

namespace Game::Vek {

class CryptTools {
public:
    using Bytes = Game::Crypto::Bytes;
    using ByteView = Game::Crypto::ByteView;
    using OptText = std::optional<std::string>;
    using OptBytes = std::optional<Bytes>;

    // Each UTF-8 byte of source XORed with key byte (i mod n); the result read as UTF-8. No key: the
    // source; an empty key with a non-empty source throws.
    static OptText XorString(const OptText& source, const OptText& key);
    // No source, no key or an empty source: the source. An empty key throws.
    static OptBytes XorString(const OptBytes& source, const OptText& key);

    static std::string Base64EncodeString(std::string_view str);
    static std::string Base64DecodeString(std::string_view str);
    static Bytes GetUTF8Bytes(std::string_view str);
    static std::string GetUTF8String(ByteView bytes);
    static std::string BytesToBase64String(ByteView bytes);
    static Bytes Base64StringToBytes(std::string_view text);

    // No or empty source or key: the source unchanged.
    static OptText DesEncodeString(const OptText& source, const OptText& key);
    static OptText DesDecodeString(const OptText& source, const OptText& key);
    static OptBytes DesEncodeBytes(const OptBytes& source, const OptText& key);
    static OptBytes DesDecodeBytes(const OptBytes& source, const OptText& key);
    // As the Des...String forms, but a missing or empty text or key gives none.
    static OptText PlatformEncryptStr(const OptText& str, const OptText& key);
    static OptText PlatformDecryptStr(const OptText& str, const OptText& key);

    static Bytes AesCBCEncode_Bytes(std::string_view originText, std::string_view key, std::string_view iv);
    static std::string AesCBCDecode_Bytes(ByteView encodeBytes, std::string_view key, std::string_view iv);
    static std::string AesCBCEncode_Base64(std::string_view originText, std::string_view key,
                                           std::string_view iv);
    static std::string AesCBCDecode_Base64(std::string_view base64EncodeText, std::string_view key,
                                           std::string_view iv);

    // Base64 decoding that ignores white space, or ScriptError.
    static Bytes DecodeBase64(std::string_view text);
};

}  // namespace Game::Vek
