// CsTools: byte arrays, Base64 and zlib wrappers, and the file forms (packaged-file reads included).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>

#include "engine/platform/Application.h"
#include "launcher/crypto/Base64.h"
#include "launcher/log/ZlibCompress.h"
#include "script_api/base/ScriptError.h"
#include "script_api/base/Utf16.h"
#include "script_api/cstools/CsTools.h"
#include "script_api/files/FileTools.h"
#include "script_api/text/CryptTools.h"

namespace Game::Vek {

namespace {

using Zlib::ZlibCompress;

// Whether a path names a packaged file: on Android, when it contains the engine's packaged-files
// path (with "\" read as "/" in both when asked).
bool IsPackagedPath(const std::string& path, bool withSlashes) {
    if (vessa::Application::platform() != vessa::RuntimePlatform::Android) return false;
    std::string root = vessa::Application::streamingAssetsPath();
    if (root.empty()) return false;
    std::string text = path;
    if (withSlashes) {
        std::replace(root.begin(), root.end(), '\\', '/');
        std::replace(text.begin(), text.end(), '\\', '/');
    }
    return text.find(root) != std::string::npos;
}

CsTools::PackagedFileReader& Reader() {
    static CsTools::PackagedFileReader reader;
    return reader;
}

void CheckRange(std::size_t size, int index, int length, const char* what) {
    if (index < 0 || length < 0 || static_cast<std::size_t>(index) > size ||
        static_cast<std::size_t>(length) > size - static_cast<std::size_t>(index))
        throw ScriptError(std::string(what));
}

// A temporary file beside `target`, removed again unless Commit() renamed it into place.
class TempBeside {
public:
    explicit TempBeside(const std::string& target) : target_(target) {
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; attempt < 16; ++attempt) {
            path_ = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
            const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                ::close(fd);
                return;
            }
            if (errno != EEXIST) break;
        }
        path_.clear();
    }
    ~TempBeside() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TempBeside(const TempBeside&) = delete;
    TempBeside& operator=(const TempBeside&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

    // Data first, name second, so a crash leaves the old output or the complete new one.
    bool Commit() {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool synced = ::fsync(fd) == 0;
        ::close(fd);
        if (!synced || ::rename(path_.c_str(), target_.c_str()) != 0) return false;
        path_.clear();
        return true;
    }

private:
    std::string target_;
    std::string path_;
};

}  // namespace

CsTools::Bytes CsTools::NewBytes(int length) {
    if (length < 0) throw ScriptError("Arithmetic operation resulted in an overflow.");
    return Bytes(static_cast<std::size_t>(length), 0);
}

std::optional<CsTools::Bytes> CsTools::CloneBytes(ByteView bytes) {
    if (bytes.empty()) return std::nullopt;
    return Bytes(bytes.begin(), bytes.end());
}

CsTools::Bytes CsTools::CopyNewBytes(ByteView src, int srcIndex, int length) {
    CheckRange(src.size(), srcIndex, length, "Source array was not long enough. Check srcIndex and length.");
    const auto first = src.begin() + srcIndex;
    return Bytes(first, first + length);
}

void CsTools::CopyBytesToBuffer(ByteView src, int srcIndex, Crypto::MutableByteView dest, int destIndex,
                                int length) {
    CheckRange(src.size(), srcIndex, length, "Source array was not long enough. Check srcIndex and length.");
    CheckRange(dest.size(), destIndex, length,
               "Destination array was not long enough. Check destIndex and length.");
    // memmove: source and destination may be one array.
    if (length > 0)
        std::memmove(dest.data() + destIndex, src.data() + srcIndex, static_cast<std::size_t>(length));
}

CsTools::Bytes CsTools::StrToUTF8ByteArry(std::string_view str) {
    return CryptTools::GetUTF8Bytes(str);
}

std::string CsTools::BytesToString(ByteView data) {
    return CryptTools::GetUTF8String(data);
}

std::string CsTools::Base64Encode(ByteView bytes) {
    return Crypto::Base64::Encode(bytes);
}

CsTools::Bytes CsTools::Base64Decode(std::string_view text) {
    return CryptTools::DecodeBase64(text);
}

std::optional<CsTools::Bytes> CsTools::ZlibEncode(ByteView bytes) {
    return ZlibCompress::CompressBytes(bytes);
}

std::optional<CsTools::Bytes> CsTools::ZlibDecode(ByteView bytes) {
    return ZlibCompress::DecompressBytes(bytes);
}

std::optional<std::string> CsTools::ZlibCompressString(std::string_view text) {
    return ZlibCompress::CompressString(Utf16::Sanitize(text));
}

std::optional<std::string> CsTools::ZlibDecompressString(std::string_view text) {
    try {
        return ZlibCompress::DecompressString(text);
    } catch (const ZlibCompress::Error& e) {
        throw ScriptError(e.what());
    }
}

std::optional<std::string> CsTools::ZlibBase64Encode(ByteView bytes) {
    std::optional<Bytes> compressed = ZlibCompress::CompressBytes(bytes);
    if (!compressed) return std::nullopt;
    return Base64Encode(*compressed);
}

std::optional<CsTools::Bytes> CsTools::ZlibBase64Decode(std::string_view text) {
    return ZlibCompress::DecompressBytes(Base64Decode(text));
}

void CsTools::SetPackagedFileReader(PackagedFileReader reader) {
    Reader() = std::move(reader);
}

std::optional<CsTools::Bytes> CsTools::ReadPackagedFile(const std::string& filePath) {
    if (Reader()) return Reader()(filePath);
    // Until the device bridge installs its reader: a plain whole-file read.
    try {
        return FileTools::ReadAllFileBytes(filePath);
    } catch (const ScriptError&) {
        return std::nullopt;
    }
}

std::optional<CsTools::Bytes> CsTools::ReadAllBytes(const std::string& filePath) {
    if (IsPackagedPath(filePath, false)) return ReadPackagedFile(filePath);
    return FileTools::ReadAllFileBytes(filePath);
}

bool CsTools::ZlibDecodeFile(const std::string& inputPath, const std::string& outPutPath) {
    const bool packaged = IsPackagedPath(inputPath, true);
    // Disk paths may use either separator, as everywhere in the file helpers.
    std::string input = inputPath, output = outPutPath;
    std::replace(input.begin(), input.end(), '\\', '/');
    std::replace(output.begin(), output.end(), '\\', '/');
    std::optional<Bytes> packagedBytes;
    if (packaged) {
        packagedBytes = ReadPackagedFile(inputPath);
        if (!packagedBytes) return false;
    } else if (!FileTools::isFileExists(input)) {
        // Before any temporary file exists: nothing is touched.
        throw ScriptError("Could not find file '" + Utf16::Sanitize(inputPath) + "'.");
    }
    TempBeside temp(output);
    if (!temp.ok()) return false;
    bool inflated = false;
    try {
        inflated = packaged ? ZlibCompress::DecompressByteToFile(*packagedBytes, temp.path())
                            : ZlibCompress::DecompressFile(input, temp.path());
    } catch (const ZlibCompress::Error&) {
        inflated = false;  // a truncated source; the temporary file goes, the output stays
    }
    return inflated && temp.Commit();
}

void CsTools::WritePngToBase64(const std::string& inputPath, const std::string& outputPath) {
    std::optional<Bytes> bytes = ReadAllBytes(inputPath);
    if (!bytes) throw ScriptError("Value cannot be null. (Parameter 'inArray')");
    FileTools::WriteFileTexts(outputPath, Base64Encode(*bytes));
}

std::optional<CsTools::Bytes> CsTools::ReadPngFromBase64(const std::string& inputPath) {
    std::optional<Bytes> bytes = ReadAllBytes(inputPath);
    if (!bytes) return std::nullopt;
    return Base64Decode(Utf16::Sanitize(Crypto::ToText(*bytes)));
}

}  // namespace Game::Vek
