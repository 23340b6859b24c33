// AESEncryptScript: the static AES utility of the resource cipher and the scripts: AES-256 in ECB
// mode with PKCS7 padding over texts (Base64 on the enciphered side), byte arrays and files, with the
// key text forced to 32 characters by the build's key filler (VESSA_CRYPTO_KEY_FILLER), plus Base64
// and UTF-8 conversions and whole-file reads that go through the game activity for packaged files on
// Android. The cipher work is the crypto module's (Aes, AesStream, FileTransform); this class adds the
// launcher's rules: which reads are packaged, what is logged, and that file outputs are written to a
// temporary file and renamed, so an output is either complete or absent, even when it is the input.
//
// The AES operations never throw: a failure is logged to the engine's error log (operation name, the
// paths of file operations, then the reason; never the key text) and gives none or false.
// ConvertFromBase64 and CreateRijndael pass their failures to the caller as exceptions. Main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "launcher/crypto/Bytes.h"
#include "launcher/crypto/StreamTransform.h"

class AESEncryptScript {
public:
    using Bytes = Game::Crypto::Bytes;
    using ByteView = Game::Crypto::ByteView;
    using KeyText = std::optional<std::string>;

    // The AES engine of one key text: its 32-byte key.
    struct Rijndael {
        Bytes key;
    };
    // Throws std::invalid_argument for a missing key text or one whose first 32 characters are not all
    // ASCII (no 32-byte key); the message never holds the key text.
    static Rijndael CreateRijndael(const KeyText& key);

    static std::optional<std::string> EncryptStrToStr(std::string_view text, const KeyText& key);
    static std::optional<std::string> DecryptStrToStr(std::string_view base64Text, const KeyText& key);
    static std::optional<Bytes> EncryptBytes(ByteView bytes, const KeyText& key);
    static std::optional<Bytes> DecryptBytes(ByteView bytes, const KeyText& key);
    static std::optional<Bytes> EncryptFileToByte(const std::string& filePath, const KeyText& key);
    static std::optional<Bytes> DecryptFileToByte(const std::string& filePath, const KeyText& key);
    static std::optional<std::string> EncryptFileToStr(const std::string& filePath, const KeyText& key);
    static std::optional<std::string> DecryptFileToStr(const std::string& filePath, const KeyText& key);
    // Creates the output's folder when missing. Input and output may be one file.
    static bool EncryptFileToFile(const std::string& inputPath, const std::string& outputPath,
                                  const KeyText& key);
    static bool DecryptFileToFile(const std::string& inputPath, const std::string& outputPath,
                                  const KeyText& key);

    // Packaged paths (on Android) through PlatformTools, others from the file system; none when the
    // file cannot be read. `error` (optional) gets the reason.
    static std::optional<Bytes> ReadAllBytes(const std::string& filePath, std::string* error = nullptr);
    // As text: a leading UTF-8 byte-order mark is dropped, invalid UTF-8 becomes U+FFFD.
    static std::optional<std::string> ReadAllText(const std::string& filePath, std::string* error = nullptr);
    // Writes the Base64 text of the input file to the output file; false (logged) on failure.
    static bool WritePngToBase64(const std::string& inputPath, const std::string& outputPath);
    // The Base64-decoded text of the file; none when it cannot be read; malformed Base64 throws as
    // ConvertFromBase64 does.
    static std::optional<Bytes> ReadPngFromBase64(const std::string& filePath);
    static std::string ConvertToBase64(ByteView bytes);
    static std::string ConvertToBase64(std::string_view text) {
        return ConvertToBase64(Game::Crypto::AsBytes(text));
    }
    // White space is ignored; malformed Base64 throws std::invalid_argument.
    static Bytes ConvertFromBase64(std::string_view base64Text);
    static Bytes ConvertFromBase64(ByteView base64Bytes) {
        return ConvertFromBase64(Game::Crypto::ToText(base64Bytes));
    }
    static Bytes StringToBytes(std::string_view text) { return Game::Crypto::ToBytes(text); }
    // Invalid UTF-8 becomes U+FFFD.
    static std::string BytesToString(ByteView bytes);

    // Creates the folder part of a file path when missing; throws std::filesystem::filesystem_error.
    static void CreateDir(const std::string& filePath);
    // Streams the input through `transform` (finished) and appends the result to `writeS`. Packaged
    // inputs on Android are read whole. Throws std::runtime_error on failure; the caller logs it.
    static void WriteStream(Game::Crypto::StreamTransform& transform, const std::string& inputPath,
                            Bytes& writeS);

    // Forgets the cached packaged-files path (tests that mount another device).
    static void ResetForTests();

private:
    static std::string _streamingAssetsPath();
    static bool IsPackaged(const std::string& path);
    static std::optional<Bytes> FileToByte(bool encrypt, const std::string& filePath, const KeyText& key);
    static bool FileToFile(bool encrypt, const std::string& inputPath, const std::string& outputPath,
                           const KeyText& key);
};
