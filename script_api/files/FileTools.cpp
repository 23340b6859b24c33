#include "script_api/files/FileTools.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/log/Debug.h"
#include "launcher/crypto/FileTransform.h"
#include "launcher/crypto/Md5.h"
#include "script_api/base/ScriptError.h"
#include "script_api/base/Utf16.h"
#include "script_api/text/CsEncode.h"
#include "script_api/text/TextEncoding.h"

namespace Game::Vek {

namespace fs = std::filesystem;

namespace {

std::string Slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

fs::path Native(const std::string& path) {
    return fs::path(Slashes(path));
}

[[noreturn]] void Raise(const std::string& what, const std::string& path, const std::string& reason = {}) {
    throw ScriptError(what + " '" + Utf16::Sanitize(path) + "'" + (reason.empty() ? "." : ": " + reason));
}

[[noreturn]] void RaiseMissingFile(const std::string& path) {
    Raise("Could not find file", path);
}

bool IsDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// A file is anything that exists and is no directory.
bool IsFile(const fs::path& p) {
    std::error_code ec;
    const fs::file_status status = fs::status(p, ec);
    return !ec && fs::exists(status) && !fs::is_directory(status);
}

// Feeds bytes through unchanged, so FileTransform's temporary-file-and-rename applies to plain
// copies and writes.
class Copy final : public Crypto::StreamTransform {
public:
    bool Update(Crypto::ByteView in, Crypto::Bytes& out) override {
        out.insert(out.end(), in.begin(), in.end());
        return true;
    }
    bool Finish(Crypto::Bytes&) override { return true; }
    const std::string& LastError() const override { return error_; }

private:
    std::string error_;
};

void WriteAtomically(const std::string& path, Crypto::ByteView bytes) {
    Copy copy;
    std::string why;
    if (!Crypto::FileTransform::BytesToFile(bytes, Native(path), copy, &why))
        Raise("Could not write", path, why);
}

void CopyAtomically(const std::string& from, const std::string& to) {
    if (!IsFile(Native(from))) RaiseMissingFile(from);
    if (IsDir(Native(to))) Raise("Could not copy onto the directory", to);
    Copy copy;
    std::string why;
    if (!Crypto::FileTransform::FileToFile(Native(from), Native(to), copy, &why))
        Raise("Could not copy", from, why);
}

void CreateParentOf(const std::string& slashPath) {
    const std::size_t slash = slashPath.rfind('/');
    if (slash == std::string::npos || slash == 0) return;
    FileTools::createDirectory(slashPath.substr(0, slash));
}

int OpenReadable(const std::string& path) {
    const int fd = ::open(Native(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) RaiseMissingFile(path);
        Raise("Could not open", path, std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        Raise("Access to the path is denied:", path, "it is a directory");
    }
    return fd;
}

// Reads up to `limit` bytes (to the end when limit is negative), looping over short reads.
FileTools::Bytes ReadFrom(int fd, const std::string& path, std::int64_t limit) {
    FileTools::Bytes bytes;
    if (limit >= 0) bytes.reserve(static_cast<std::size_t>(limit));
    std::uint8_t buffer[64 * 1024];
    while (limit < 0 || static_cast<std::int64_t>(bytes.size()) < limit) {
        std::size_t want = sizeof buffer;
        if (limit >= 0) want = std::min<std::size_t>(want, static_cast<std::size_t>(limit) - bytes.size());
        const ssize_t got = ::read(fd, buffer, want);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            Raise("Could not read", path, std::strerror(error));
        }
        if (got == 0) break;  // the file ended early (it shrank since it was sized)
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    return bytes;
}

std::string JoinPath(const std::string& directory, const std::string& name) {
    if (directory.empty() || directory.back() == '/' || directory.back() == '\\') return directory + name;
    return directory + "/" + name;
}

// Names directly in a directory; none when it is missing.
std::optional<std::vector<std::string>> List(const std::string& path, bool directories) {
    const fs::path dir = Native(path);
    if (!IsDir(dir)) return std::nullopt;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError) == directories) names.push_back(it->path().filename().string());
    }
    if (ec) Raise("Could not list", path, ec.message());
    return names;
}

std::optional<std::vector<std::string>> Matching(const std::string& path,
                                                 const std::optional<std::string>& pattern,
                                                 bool directories) {
    auto names = List(path, directories);
    if (!names) return std::nullopt;
    std::vector<std::string> paths;
    for (const std::string& name : *names) {
        if (!pattern || pattern->empty() || FileTools::WildcardMatch(name, *pattern))
            paths.push_back(Slashes(JoinPath(path, name)));
    }
    return paths;
}

std::string StripTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// True when one path is the other or lies inside it (after resolving what exists of them).
bool Overlap(const std::string& a, const std::string& b) {
    std::error_code ec;
    fs::path pa = fs::weakly_canonical(fs::absolute(a, ec), ec);
    fs::path pb = fs::weakly_canonical(fs::absolute(b, ec), ec);
    if (ec) return true;  // cannot tell: refuse rather than risk deleting the source
    auto within = [](const fs::path& inner, const fs::path& outer) {
        auto i = inner.begin();
        for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
            if (o->empty()) continue;  // a trailing separator
            if (i == inner.end() || *i != *o) return false;
        }
        return true;
    };
    return within(pa, pb) || within(pb, pa);
}

bool CopyTree(const std::string& from, const std::string& to, bool existDelete) {
    const fs::path target = Native(to);
    std::error_code ec;
    if (existDelete && fs::exists(fs::symlink_status(target, ec))) {
        fs::remove_all(target, ec);
        if (ec) Raise("Could not delete", to, ec.message());
    }
    if (!IsDir(target)) FileTools::createDirectory(to);
    FileTools::copyDirFiles(from, to);
    auto subdirectories = List(from, true);
    for (const std::string& name : subdirectories.value_or(std::vector<std::string>{})) {
        // A linked directory could lead back into the tree; it is not followed.
        if (fs::is_symlink(fs::symlink_status(Native(from + "/" + name), ec))) continue;
        CopyTree(from + "/" + name, to + "/" + name, false);
    }
    return true;
}

// A byte-order mark at the start names the encoding and is not part of the text.
std::string ReadText(const std::string& path, std::shared_ptr<const TextEncoding> fallback) {
    const FileTools::Bytes bytes = FileTools::ReadAllFileBytes_2(path);
    std::size_t mark = 0;
    std::shared_ptr<const TextEncoding> encoding = TextEncoding::FromByteOrderMark(bytes, mark);
    if (!encoding) encoding = std::move(fallback);
    return Utf16::ToUtf8(encoding->Decode(FileTools::ByteView(bytes).subspan(mark)));
}

void WriteText(const std::string& path, const std::string& text, const TextEncoding& encoding) {
    FileTools::Bytes bytes = encoding.Preamble();
    const FileTools::Bytes body = encoding.Encode(Utf16::FromUtf8(text));
    bytes.insert(bytes.end(), body.begin(), body.end());
    WriteAtomically(path, bytes);
}

}  // namespace

void FileTools::FileLock::Close() {
    if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases its flock
    fd_ = -1;
}

FileTools& FileTools::Instance() {
    static FileTools instance;
    return instance;
}

bool FileTools::isDirectoryExists(const std::string& path) {
    return !path.empty() && IsDir(Native(path));
}

void FileTools::createDirectory(const std::string& path) {
    const fs::path dir = Native(path);
    if (IsDir(dir)) return;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !IsDir(dir))
        Raise("Could not create the directory", path, ec ? ec.message() : "a file is in the way");
}

void FileTools::deleteDirectory(const std::string& path, bool recursive) {
    const fs::path dir = Native(path);
    if (!IsDir(dir)) return;
    std::error_code ec;
    if (recursive) {
        fs::remove_all(dir, ec);
    } else {
        fs::remove(dir, ec);
    }
    if (ec) Raise("Could not delete the directory", path, ec.message());
}

bool FileTools::tryDeleteDirectory(const std::string& path, bool recursive) {
    try {
        deleteDirectory(path, recursive);
        return true;
    } catch (const ScriptError&) {
        return false;
    }
}

bool FileTools::isFileExists(const std::string& path) {
    return !path.empty() && IsFile(Native(path));
}

std::int64_t FileTools::getFileLength64(const std::string& path) {
    if (!isFileExists(path)) return 0;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(Native(path), ec);
    if (ec) Raise("Could not read the length of", path, ec.message());
    return static_cast<std::int64_t>(size);
}

std::int32_t FileTools::getFileLength(const std::string& path) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(getFileLength64(path)));
}

void FileTools::deleteFile(const std::string& path) {
    if (!isFileExists(path)) return;
    std::error_code ec;
    fs::remove(Native(path), ec);
    if (ec) Raise("Could not delete", path, ec.message());
}

bool FileTools::tryDeleteFile(const std::string& path) {
    try {
        deleteFile(path);
        return true;
    } catch (const ScriptError&) {
        return false;
    }
}

int FileTools::getDirectoryFilesNum(const std::string& path) {
    auto names = List(path, false);
    return names ? static_cast<int>(names->size()) : 0;
}

int FileTools::getDirectoryDirsNum(const std::string& path) {
    auto names = List(path, true);
    return names ? static_cast<int>(names->size()) : 0;
}

FileTools::Names FileTools::getDirectoryFileNames(const std::string& directory) {
    return List(directory, false);
}

FileTools::Names FileTools::getDirectoryFileFullNames(const std::string& directory) {
    return Matching(directory, std::nullopt, false);
}

FileTools::Names FileTools::getDirectories(const std::string& path,
                                           const std::optional<std::string>& pattern) {
    return Matching(path, pattern, true);
}

FileTools::Names FileTools::getDirectorieFiles(const std::string& path,
                                               const std::optional<std::string>& pattern) {
    return Matching(path, pattern, false);
}

bool FileTools::saveFile(const std::string& path, ByteView bytes) {
    const std::string target = Slashes(path);
    CreateParentOf(target);
    WriteAtomically(target, bytes);
    return true;
}

bool FileTools::copyFile(const std::string& from, const std::string& to, bool simple) {
    if (simple) {
        CopyFile(from, to, true);
        return true;
    }
    const std::string source = Slashes(from), target = Slashes(to);
    if (!isFileExists(source)) return false;
    CreateParentOf(target);
    CopyAtomically(source, target);
    return true;
}

bool FileTools::copyDir(const std::string& from, const std::string& to, bool existDelete) {
    const std::string source = StripTrailingSeparators(Slashes(from));
    const std::string target = StripTrailingSeparators(Slashes(to));
    if (!isDirectoryExists(source)) return false;
    if (Overlap(source, target)) {
        vessa::Debug::LogWarning("FileTools.copyDir: refusing to copy '" + source + "' to '" + target +
                                 "': one folder lies inside the other");
        return false;
    }
    return CopyTree(source, target, existDelete);
}

bool FileTools::copyDirFiles(const std::string& from, const std::string& to) {
    std::string source = Slashes(from), target = Slashes(to);
    if (source.empty() || source.back() != '/') source += '/';
    if (target.empty() || target.back() != '/') target += '/';
    auto names = List(source, false);
    if (!names) return false;
    for (const std::string& name : *names) CopyAtomically(source + name, target + name);
    return true;
}

void FileTools::moveFile(const std::string& from, const std::string& to, bool deleteExist) {
    if (!isFileExists(from)) return;
    if (deleteExist && isFileExists(to)) deleteFile(to);
    MoveFile(from, to);
}

void FileTools::MoveFile(const std::string& from, const std::string& to) {
    if (!isFileExists(from)) RaiseMissingFile(from);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(Native(to), ec)))
        Raise("Cannot create a file when that file already exists:", to);
    fs::rename(Native(from), Native(to), ec);
    if (ec == std::errc::cross_device_link) {
        CopyAtomically(from, to);
        ec.clear();
        fs::remove(Native(from), ec);
    }
    if (ec) Raise("Could not move", from, ec.message());
}

void FileTools::CopyFile(const std::string& from, const std::string& to, bool overwrite) {
    if (!isFileExists(from)) RaiseMissingFile(from);
    if (!overwrite && isFileExists(to)) Raise("The file already exists:", to);
    CopyAtomically(from, to);
}

std::string FileTools::getFileMd5(const std::string& path) {
    if (!isFileExists(path)) RaiseMissingFile(path);
    std::string why;
    std::optional<std::string> hex = Crypto::Md5::HexOfFile(Native(path), &why);
    if (!hex) Raise("Could not read", path, why);
    return *hex;
}

std::string FileTools::getFileMd5_2(const std::string& path) {
    return Crypto::Md5::HexOf(ReadAllFileBytes_2(path));
}

std::string FileTools::getBytesMD5(ByteView bytes) {
    return Crypto::Md5::HexOf(bytes);
}

FileTools::Bytes FileTools::ReadAllFileBytes(const std::string& path) {
    const int fd = OpenReadable(path);
    struct stat info {};
    ::fstat(fd, &info);
    // Pipes, devices and the kernel's generated files report no size (or 0): read those to their end.
    const bool sized = S_ISREG(info.st_mode) && info.st_size > 0;
    return ReadFrom(fd, path, sized ? static_cast<std::int64_t>(info.st_size) : -1);
}

FileTools::Bytes FileTools::ReadAllFileBytes_2(const std::string& path) {
    return ReadFrom(OpenReadable(path), path, -1);
}

void FileTools::WriteFileBytes(const std::string& path, ByteView bytes) {
    WriteAtomically(path, bytes);
}

void FileTools::WriteFileBytes_2(const std::string& path, ByteView bytes) {
    WriteAtomically(path, bytes);
}

std::string FileTools::ReadAllFileTexts(const std::string& path) {
    return ReadText(path, TextEncoding::Utf8(false));
}

std::string FileTools::ReadAllFileTextsWithEncode(const std::string& path, const CsEncode* encode) {
    if (encode == nullptr || !encode->m_encode)
        throw ScriptError("Value cannot be null. (Parameter 'encoding')");
    return ReadText(path, encode->m_encode);
}

void FileTools::WriteFileTexts(const std::string& path, const std::string& text) {
    WriteText(path, text, *TextEncoding::Utf8(false));
}

void FileTools::WriteFileTextsWithEncode(const std::string& path, const std::string& text,
                                         const CsEncode* encode) {
    if (encode == nullptr || !encode->m_encode)
        throw ScriptError("Value cannot be null. (Parameter 'encoding')");
    WriteText(path, text, *encode->m_encode);
}

std::shared_ptr<FileTools::FileLock> FileTools::LockFile(const std::string& path) {
    const int fd = ::open(Native(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_shared<FileLock>(fd);
}

void FileTools::UnlockFile(const std::shared_ptr<FileLock>& lock) {
    if (lock) lock->Close();
}

bool FileTools::IsFileLock(const std::string& path) {
    if (!isFileExists(path)) return false;
    const int fd = ::open(Native(path).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return errno != ENOENT;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

bool FileTools::WildcardMatch(const std::string& name, const std::string& pattern) {
    const std::u16string n = Utf16::FromUtf8(name), p = Utf16::FromUtf8(pattern);
    // Greedy matching with one backtrack point for the last star: linear in practice.
    std::size_t i = 0, j = 0, star = std::u16string::npos, mark = 0;
    while (i < n.size()) {
        if (j < p.size() && (p[j] == u'?' || p[j] == n[i])) {
            ++i;
            ++j;
        } else if (j < p.size() && p[j] == u'*') {
            star = j++;
            mark = i;
        } else if (star != std::u16string::npos) {
            j = star + 1;
            i = ++mark;
        } else {
            return false;
        }
    }
    while (j < p.size() && p[j] == u'*') ++j;
    return j == p.size();
}

}  // namespace Game::Vek
