// Resource::EorEncrypt: the resource cipher's switchboard, one object for the process. It holds the
// mode chosen from the game-setting file at start-up (none, XOR, or AES with its folder and naming
// options), the XOR key, the name map, and decodes packaged bytes accordingly: XOR of whole arrays or
// of ranges with a stream offset (in place), and AES-ECB per resource with the resource's key text.
// XOR mode wins wherever bytes are decoded; the AES mode then contributes only folders and names.
//
// The XOR key is the 32 ASCII bytes of the lower-case MD5 text of the key text from the game-setting
// file; no key value is built into the client. Key texts are never logged. XOR never fails: missing
// data or key, or a range with nothing to do (negative or empty), leaves the bytes as they are.
// Main thread: start-up sets the mode; afterwards the state is only read.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "launcher/crypto/Bytes.h"
#include "launcher/resources/ResourcePath.h"

namespace Resource {

class EorEncrypt {
public:
    using NameMap = ResourcePath::NameMap;

    static EorEncrypt& Instance();

    // XOR key none; every mode switch off. The encrypt method and the name map stay.
    void ResetEncrypt();
    // A key text switches XOR mode on with the key made from it; none switches it off.
    void InitMd5Key(const std::optional<std::string>& key);
    // Switches AES mode on from the whole game-setting object: reads "AES_Hash_Config" (missing keys
    // take their defaults; a JSON null section gives every default, one error line per key read), and
    // hands the name map and merge folder names to ResourcePath. A file without the object
    // "AES_Hash_Config", or with name hashing on and no top-level "resHashMap",
    // throws std::runtime_error, which ends the game-setting read (AES mode is already on by then).
    void SetAesFileHash(const nlohmann::ordered_json& gameSettingJson);

    bool isUseEncrypt() const { return _useMd5Xor || (_aesFileHash && _aesFileEncrypt); }
    bool IsXorEncrypt() const { return _useMd5Xor; }
    bool IsAesEncrypt() const { return !_useMd5Xor && _aesFileHash && _aesFileEncrypt; }
    bool IsAesFileMerge() const { return _aesFileHash && _aesFileMerge; }
    bool IsAesFileNameHash() const { return _aesFileHash && _aesFileNameHash; }

    // Byte p is XORed with key byte p mod 32; returns `datas`.
    Game::Crypto::MutableByteView EorBytes(Game::Crypto::MutableByteView datas) const;
    // For i from byteStart while i < byteLen (an end index) and i < size: byte i with key byte
    // (keyStart + i - byteStart) mod 32. Chunks of a stream passed with byteStart 0, byteLen = chunk
    // size and keyStart = the bytes before the chunk decode exactly like the whole-array form.
    Game::Crypto::MutableByteView EorBytes(Game::Crypto::MutableByteView datas, int64_t byteStart,
                                           int64_t byteLen, int64_t keyStart) const;
    // XOR mode: the same bytes XORed; AES mode with encrypted bytes: AES-ECB decrypted with the
    // resource key text (none on failure, logged); otherwise the bytes unchanged.
    std::optional<Game::Crypto::Bytes> DecodeBytes(Game::Crypto::Bytes datas, std::string_view resName,
                                                   const std::optional<std::string>& resSuffix) const;
    // The name map's entry for resName, else resName; the suffix takes no part.
    std::string GetResHashKey(std::string_view resName, const std::optional<std::string>& suffix) const;
    // XOR-decodes a plain file into another in 2048-byte chunks. A missing input does nothing. The
    // output is written through a temporary file and renamed, so it may be the input itself; on
    // failure no partial or stale output is left (an old output file is removed, never the input)
    // and an error line is written.
    void DecodeEorBytesFileToFile(const std::string& encodeFilePath, const std::string& decodeFilePath) const;

    // The encrypt method read from the game-setting file ("null" until then).
    const std::string& aesHashMethod() const { return _aesHashMethod; }
    // Whether an XOR key is set.
    bool hasMd5Key() const { return _md5key.has_value(); }

    // A fresh object's state (tests).
    void ResetForTests();

    // The name map (resource path to hashed name), shared with ResourcePath; read only after start-up.
    std::shared_ptr<const NameMap> resHashMap;

private:
    EorEncrypt() = default;

    std::optional<Game::Crypto::Bytes> _md5key;
    bool _useMd5Xor = false;
    bool _aesFileHash = false;
    bool _aesFileEncrypt = false;
    bool _aesFileMerge = false;
    bool _aesFileNameHash = false;
    std::string _aesHashMethod = "null";
};

}  // namespace Resource
