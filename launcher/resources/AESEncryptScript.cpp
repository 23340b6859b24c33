#include "launcher/resources/AESEncryptScript.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/text/Utf8.h"
#include "launcher/crypto/Aes.h"
#include "launcher/crypto/AesStream.h"
#include "launcher/crypto/Base64.h"
#include "launcher/crypto/FileTransform.h"
#include "launcher/crypto/XorStream.h"
#include "launcher/resources/PlatformTools.h"
#include "launcher/resources/ResourcePath.h"

namespace {

namespace fs = std::filesystem;
using Game::Crypto::AesMode;
using Game::Crypto::AesStream;
using Game::Crypto::CipherDirection;
using Bytes = AESEncryptScript::Bytes;

// The chunk size of the file streams (the packages' own tools read and write in this size too).
constexpr size_t kChunkBytes = 2048;

struct PathCache {
    std::mutex mu;
    std::optional<std::string> streamingAssetsPath;
};

PathCache& Cache() {
    static PathCache* cache = new PathCache();
    return *cache;
}

// Logs "<what>\n<reason>" to the engine's error log. `what` holds the operation and its paths only.
void LogFailure(const std::string& what, std::string_view reason) {
    vessa::Debug::LogError(what + "\n" + std::string(reason));
}

// Runs one AES operation: any failure is logged and gives none.
template <class F>
auto Guarded(const std::string& what, F&& fn) -> decltype(fn()) {
    try {
        return fn();
    } catch (const std::exception& e) {
        LogFailure(what, e.what());
    } catch (...) {
        LogFailure(what, "unknown failure");
    }
    return std::nullopt;
}

AesStream MakeStream(bool encrypt, const AESEncryptScript::KeyText& key) {
    AESEncryptScript::Rijndael engine = AESEncryptScript::CreateRijndael(key);
    std::string why;
    auto stream = AesStream::Create(encrypt ? CipherDirection::Encrypt : CipherDirection::Decrypt,
                                    AesMode::Ecb, engine.key, {}, &why);
    if (!stream) throw std::runtime_error(why);
    return std::move(*stream);
}

Bytes RunWhole(bool encrypt, Game::Crypto::ByteView data, const AESEncryptScript::KeyText& key) {
    AESEncryptScript::Rijndael engine = AESEncryptScript::CreateRijndael(key);
    std::string why;
    auto out = encrypt ? Game::Crypto::Aes::EncryptEcb(engine.key, data, &why)
                       : Game::Crypto::Aes::DecryptEcb(engine.key, data, &why);
    if (!out) throw std::runtime_error(why);
    return std::move(*out);
}

// The bytes as text for the UTF-8 repair; Java and .NET decode malformed UTF-8 with one U+FFFD per
// bad byte, and so do we.
std::string_view AsText(Game::Crypto::ByteView b) {
    return {reinterpret_cast<const char*>(b.data()), b.size()};
}

}  // namespace

AESEncryptScript::Rijndael AESEncryptScript::CreateRijndael(const KeyText& key) {
    if (!key) throw std::invalid_argument("the key text is missing");
    std::string why;
    std::optional<Bytes> bytes = Game::Crypto::Aes::ResourceKey(*key, &why);
    if (!bytes) throw std::invalid_argument(why);
    return Rijndael{std::move(*bytes)};
}

std::optional<std::string> AESEncryptScript::EncryptStrToStr(std::string_view text, const KeyText& key) {
    return Guarded("Encrypt:", [&]() -> std::optional<std::string> {
        return Game::Crypto::Base64::Encode(RunWhole(true, Game::Crypto::AsBytes(text), key));
    });
}

std::optional<std::string> AESEncryptScript::DecryptStrToStr(std::string_view base64Text,
                                                             const KeyText& key) {
    return Guarded("Decrypt:", [&]() -> std::optional<std::string> {
        Bytes cipher = ConvertFromBase64(base64Text);
        return BytesToString(RunWhole(false, cipher, key));
    });
}

std::optional<Bytes> AESEncryptScript::EncryptBytes(ByteView bytes, const KeyText& key) {
    return Guarded(
        "EncryptBytes Error:", [&]() -> std::optional<Bytes> { return RunWhole(true, bytes, key); });
}

std::optional<Bytes> AESEncryptScript::DecryptBytes(ByteView bytes, const KeyText& key) {
    return Guarded(
        "DecryptBytes Error:", [&]() -> std::optional<Bytes> { return RunWhole(false, bytes, key); });
}

std::optional<Bytes> AESEncryptScript::FileToByte(bool encrypt, const std::string& filePath,
                                                  const KeyText& key) {
    std::string what = std::string(encrypt ? "EncryptFileToByte:" : "DecryptFileToByte:") + filePath;
    return Guarded(what, [&]() -> std::optional<Bytes> {
        AesStream stream = MakeStream(encrypt, key);
        Bytes out;
        WriteStream(stream, filePath, out);
        return out;
    });
}

std::optional<Bytes> AESEncryptScript::EncryptFileToByte(const std::string& filePath, const KeyText& key) {
    return FileToByte(true, filePath, key);
}

std::optional<Bytes> AESEncryptScript::DecryptFileToByte(const std::string& filePath, const KeyText& key) {
    return FileToByte(false, filePath, key);
}

std::optional<std::string> AESEncryptScript::EncryptFileToStr(const std::string& filePath,
                                                              const KeyText& key) {
    std::optional<Bytes> bytes = EncryptFileToByte(filePath, key);
    if (!bytes) return std::nullopt;
    return ConvertToBase64(*bytes);
}

std::optional<std::string> AESEncryptScript::DecryptFileToStr(const std::string& filePath,
                                                              const KeyText& key) {
    std::optional<Bytes> bytes = DecryptFileToByte(filePath, key);
    if (!bytes) return std::nullopt;
    return BytesToString(*bytes);
}

bool AESEncryptScript::FileToFile(bool encrypt, const std::string& inputPath, const std::string& outputPath,
                                  const KeyText& key) {
    std::string what =
        std::string(encrypt ? "EncryptFileToFile:" : "DecryptFileToFile:") + inputPath + "\n" + outputPath;
    auto done = Guarded(what, [&]() -> std::optional<bool> {
        CreateDir(outputPath);
        AesStream stream = MakeStream(encrypt, key);
        Game::Crypto::FileTransformOptions options;
        options.chunkBytes = kChunkBytes;
        options.createOutputFolder = true;
        // A failed run leaves no output at all: neither a partial one nor an old one that would pass
        // for this input's result. The input itself is never removed, also when it is the output.
        options.removeOldOutputOnFailure = true;
        std::string why;
        bool ok;
        if (IsPackaged(inputPath)) {
            std::optional<Bytes> whole = Game::Plugin::PlatformTools::Instance().ReadApkFileBytes(inputPath);
            if (!whole) {
                std::error_code ec;  // same policy as a failed transform: no old output stays
                if (!fs::is_directory(outputPath, ec)) fs::remove(outputPath, ec);
                throw std::runtime_error("packaged file not found");
            }
            ok = Game::Crypto::FileTransform::BytesToFile(*whole, outputPath, stream, &why, options);
        } else {
            ok = Game::Crypto::FileTransform::FileToFile(inputPath, outputPath, stream, &why, options);
        }
        if (!ok) throw std::runtime_error(why);
        return true;
    });
    return done.value_or(false);
}

bool AESEncryptScript::EncryptFileToFile(const std::string& inputPath, const std::string& outputPath,
                                         const KeyText& key) {
    return FileToFile(true, inputPath, outputPath, key);
}

bool AESEncryptScript::DecryptFileToFile(const std::string& inputPath, const std::string& outputPath,
                                         const KeyText& key) {
    return FileToFile(false, inputPath, outputPath, key);
}

std::optional<Bytes> AESEncryptScript::ReadAllBytes(const std::string& filePath, std::string* error) {
    if (IsPackaged(filePath)) {
        std::optional<Bytes> bytes = Game::Plugin::PlatformTools::Instance().ReadApkFileBytes(filePath);
        if (!bytes && error) *error = "packaged file not found";
        return bytes;
    }
    Game::Crypto::XorStream identity({});  // an XOR stream without a key copies its input
    std::string why;
    std::optional<Bytes> bytes = Game::Crypto::FileTransform::FileToBytes(filePath, identity, &why);
    if (!bytes && error) *error = why;
    return bytes;
}

std::optional<std::string> AESEncryptScript::ReadAllText(const std::string& filePath, std::string* error) {
    if (IsPackaged(filePath)) {
        std::optional<std::string> text =
            Game::Plugin::PlatformTools::Instance().ReadApkFileText(filePath, "UTF-8");
        if (!text && error) *error = "packaged file not found";
        return text;
    }
    std::optional<Bytes> bytes = ReadAllBytes(filePath, error);
    if (!bytes) return std::nullopt;
    ByteView view(*bytes);
    if (view.size() >= 3 && view[0] == 0xEF && view[1] == 0xBB && view[2] == 0xBF) view = view.subspan(3);
    return vessa::Utf8::ReplaceInvalidBytes(AsText(view));
}

bool AESEncryptScript::WritePngToBase64(const std::string& inputPath, const std::string& outputPath) {
    std::string why;
    std::optional<Bytes> bytes = ReadAllBytes(inputPath, &why);
    if (bytes) {
        std::string text = ConvertToBase64(*bytes);
        Game::Crypto::XorStream identity({});
        if (Game::Crypto::FileTransform::BytesToFile(Game::Crypto::AsBytes(text), outputPath, identity, &why))
            return true;
    }
    LogFailure("WritePngToBase64:" + inputPath + "\n" + outputPath, why);
    return false;
}

std::optional<Bytes> AESEncryptScript::ReadPngFromBase64(const std::string& filePath) {
    std::optional<std::string> text = ReadAllText(filePath);
    if (!text) return std::nullopt;
    return ConvertFromBase64(*text);
}

std::string AESEncryptScript::ConvertToBase64(ByteView bytes) {
    return Game::Crypto::Base64::Encode(bytes);
}

Bytes AESEncryptScript::ConvertFromBase64(std::string_view base64Text) {
    std::optional<Bytes> bytes = Game::Crypto::Base64::DecodeIgnoringWhitespace(base64Text);
    if (!bytes) throw std::invalid_argument("The input is not a valid Base-64 string");
    return std::move(*bytes);
}

std::string AESEncryptScript::BytesToString(ByteView bytes) {
    return vessa::Utf8::ReplaceInvalidBytes(AsText(bytes));
}

void AESEncryptScript::CreateDir(const std::string& filePath) {
    fs::path dir = fs::path(filePath).parent_path();
    if (!dir.empty() && !fs::is_directory(dir)) fs::create_directories(dir);
}

void AESEncryptScript::WriteStream(Game::Crypto::StreamTransform& transform, const std::string& inputPath,
                                   Bytes& writeS) {
    std::string why;
    if (IsPackaged(inputPath)) {
        std::optional<Bytes> whole = Game::Plugin::PlatformTools::Instance().ReadApkFileBytes(inputPath);
        if (!whole) throw std::runtime_error("packaged file not found");
        Bytes out;
        if (!transform.Update(*whole, out) || !transform.Finish(out))
            throw std::runtime_error(transform.LastError());
        writeS.insert(writeS.end(), out.begin(), out.end());
        return;
    }
    Game::Crypto::FileTransformOptions options;
    options.chunkBytes = kChunkBytes;
    std::optional<Bytes> out = Game::Crypto::FileTransform::FileToBytes(inputPath, transform, &why, options);
    if (!out) throw std::runtime_error(why);
    writeS.insert(writeS.end(), out->begin(), out->end());
}

std::string AESEncryptScript::_streamingAssetsPath() {
    PathCache& cache = Cache();
    std::lock_guard lock(cache.mu);
    if (!cache.streamingAssetsPath) {
        std::string path = vessa::Application::streamingAssetsPath();
        std::replace(path.begin(), path.end(), '\\', '/');
        cache.streamingAssetsPath = std::move(path);
    }
    return *cache.streamingAssetsPath;
}

bool AESEncryptScript::IsPackaged(const std::string& path) {
    if (!Resource::ResourcePath::isAndroid) return false;
    // An empty packaged-files path (no device) would be "contained" in every path.
    std::string root = _streamingAssetsPath();
    return !root.empty() && path.find(root) != std::string::npos;
}

void AESEncryptScript::ResetForTests() {
    std::lock_guard lock(Cache().mu);
    Cache().streamingAssetsPath.reset();
}
