#include "script_api/text/CryptTools.h"

#include "launcher/crypto/Aes.h"
#include "launcher/crypto/Base64.h"
#include "launcher/crypto/Des.h"
#include "script_api/base/ScriptError.h"
#include "script_api/base/Utf16.h"
#include "script_api/text/TextEncoding.h"

namespace Game::Vek {

namespace {

using Bytes = CryptTools::Bytes;
using ByteView = CryptTools::ByteView;

bool Empty(const CryptTools::OptText& text) {
    return !text || text->empty();
}

Bytes Utf8Bytes(std::string_view text) {
    return Crypto::ToBytes(Utf16::Sanitize(text));
}

std::string Utf8Text(ByteView bytes) {
    return Utf16::Sanitize(Crypto::ToText(bytes));
}

Bytes XorBytes(ByteView source, ByteView key) {
    Bytes out(source.begin(), source.end());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] ^= key[i % key.size()];
    return out;
}

// The DES key: the key text's ASCII bytes ("?" for every character beyond ASCII), exactly 8 of them.
Bytes DesKey(std::string_view key) {
    Bytes bytes = TextEncoding::Ascii()->Encode(Utf16::FromUtf8(key));
    if (bytes.size() != Crypto::Des::kKeyBytes)
        throw ScriptError("Specified key is not a valid size for this algorithm.");
    return bytes;
}

Bytes Des(bool encrypt, ByteView data, std::string_view keyText) {
    const Bytes key = DesKey(keyText);
    std::string why;
    std::optional<Bytes> out = encrypt ? Crypto::Des::EncryptCbc(key, key, data, &why)
                                       : Crypto::Des::DecryptCbc(key, key, data, &why);
    if (!out)
        throw ScriptError(encrypt ? "DES encryption failed: " + why
                                  : "Padding is invalid and cannot be removed.");
    return *out;
}

void CheckAesSizes(const Bytes& key, const Bytes& iv) {
    if (!Crypto::Aes::IsValidKeySize(key.size()))
        throw ScriptError("Specified key is not a valid size for this algorithm.");
    if (iv.size() != Crypto::Aes::kIvBytes)
        throw ScriptError(
            "Specified initialization vector (IV) does not match the block size for this algorithm.");
}

}  // namespace

Bytes CryptTools::DecodeBase64(std::string_view text) {
    std::optional<Bytes> bytes = Crypto::Base64::DecodeIgnoringWhitespace(text);
    if (!bytes) throw ScriptError("The input is not a valid Base-64 string.");
    return *bytes;
}

CryptTools::OptText CryptTools::XorString(const OptText& source, const OptText& key) {
    if (!key) return source;
    if (!source) throw ScriptError("Value cannot be null. (Parameter 'source')");
    if (source->empty()) return source;
    if (key->empty()) throw ScriptError("The XOR key must not be empty.");
    return Utf8Text(XorBytes(Utf8Bytes(*source), Utf8Bytes(*key)));
}

CryptTools::OptBytes CryptTools::XorString(const OptBytes& source, const OptText& key) {
    if (!source || !key || source->empty()) return source;
    if (key->empty()) throw ScriptError("The XOR key must not be empty.");
    return XorBytes(*source, Utf8Bytes(*key));
}

std::string CryptTools::Base64EncodeString(std::string_view str) {
    return Crypto::Base64::Encode(Utf8Bytes(str));
}

std::string CryptTools::Base64DecodeString(std::string_view str) {
    return Utf8Text(DecodeBase64(str));
}

Bytes CryptTools::GetUTF8Bytes(std::string_view str) {
    return Utf8Bytes(str);
}

std::string CryptTools::GetUTF8String(ByteView bytes) {
    return Utf8Text(bytes);
}

std::string CryptTools::BytesToBase64String(ByteView bytes) {
    return Crypto::Base64::Encode(bytes);
}

Bytes CryptTools::Base64StringToBytes(std::string_view text) {
    return DecodeBase64(text);
}

CryptTools::OptText CryptTools::DesEncodeString(const OptText& source, const OptText& key) {
    if (Empty(source) || Empty(key)) return source;
    return Crypto::Base64::Encode(Des(true, Utf8Bytes(*source), *key));
}

CryptTools::OptText CryptTools::DesDecodeString(const OptText& source, const OptText& key) {
    if (Empty(source) || Empty(key)) return source;
    return Utf8Text(Des(false, DecodeBase64(*source), *key));
}

CryptTools::OptBytes CryptTools::DesEncodeBytes(const OptBytes& source, const OptText& key) {
    if (!source || source->empty() || Empty(key)) return source;
    return Des(true, *source, *key);
}

CryptTools::OptBytes CryptTools::DesDecodeBytes(const OptBytes& source, const OptText& key) {
    if (!source || source->empty() || Empty(key)) return source;
    return Des(false, *source, *key);
}

CryptTools::OptText CryptTools::PlatformEncryptStr(const OptText& str, const OptText& key) {
    if (Empty(str) || Empty(key)) return std::nullopt;
    return DesEncodeString(str, key);
}

CryptTools::OptText CryptTools::PlatformDecryptStr(const OptText& str, const OptText& key) {
    if (Empty(str) || Empty(key)) return std::nullopt;
    return DesDecodeString(str, key);
}

Bytes CryptTools::AesCBCEncode_Bytes(std::string_view originText, std::string_view key, std::string_view iv) {
    const Bytes k = Utf8Bytes(key), v = Utf8Bytes(iv);
    CheckAesSizes(k, v);
    std::string why;
    std::optional<Bytes> out = Crypto::Aes::EncryptCbc(k, v, Utf8Bytes(originText), &why);
    if (!out) throw ScriptError("AES encryption failed: " + why);
    return *out;
}

std::string CryptTools::AesCBCDecode_Bytes(ByteView encodeBytes, std::string_view key, std::string_view iv) {
    const Bytes k = Utf8Bytes(key), v = Utf8Bytes(iv);
    CheckAesSizes(k, v);
    std::optional<Bytes> out = Crypto::Aes::DecryptCbc(k, v, encodeBytes);
    if (!out) throw ScriptError("Padding is invalid and cannot be removed.");
    return Utf8Text(*out);
}

std::string CryptTools::AesCBCEncode_Base64(std::string_view originText, std::string_view key,
                                            std::string_view iv) {
    return Crypto::Base64::Encode(AesCBCEncode_Bytes(originText, key, iv));
}

std::string CryptTools::AesCBCDecode_Base64(std::string_view base64EncodeText, std::string_view key,
                                            std::string_view iv) {
    return AesCBCDecode_Bytes(DecodeBase64(base64EncodeText), key, iv);
}

}  // namespace Game::Vek
