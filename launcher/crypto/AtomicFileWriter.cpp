#include "launcher/crypto/AtomicFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/crypto/OpenSslError.h"

namespace Game::Crypto {

namespace {

std::string ErrnoText(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

std::filesystem::path TempNameFor(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = target;
    temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    return temp;
}

}  // namespace

bool AtomicFileWriter::Open(const std::filesystem::path& target, bool createFolder, std::string* error) {
    Abandon();
    std::error_code ec;
    std::filesystem::path resolved = std::filesystem::absolute(target, ec);
    if (!ec) resolved = std::filesystem::weakly_canonical(resolved, ec);
    if (ec || target.empty() || resolved.filename().empty()) {
        SetError(error, "bad output path " + target.string());
        return false;
    }
    if (std::filesystem::is_directory(resolved, ec)) {
        SetError(error, "output path is a folder: " + resolved.string());
        return false;
    }
    const std::filesystem::path folder = resolved.parent_path();
    if (createFolder) std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) {
        SetError(error, "output folder missing: " + folder.string());
        return false;
    }
    // O_EXCL: never reuse or clobber someone else's file; a clash with a stale name just tries the next.
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        temp_ = TempNameFor(resolved);
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        SetError(error, ErrnoText("cannot create", temp_));
        temp_.clear();
        return false;
    }
    target_ = std::move(resolved);
    return true;
}

bool AtomicFileWriter::Write(ByteView bytes, std::string* error) {
    if (fd_ < 0) {
        SetError(error, "output not open");
        return false;
    }
    while (!bytes.empty()) {
        ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            SetError(error, ErrnoText("write failed on", temp_));
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

bool AtomicFileWriter::Commit(std::string* error) {
    if (fd_ < 0) {
        SetError(error, "output not open");
        return false;
    }
    // Data first, name second: after a crash the target holds the old or the new content, never a hole.
    if (::fsync(fd_) != 0) {
        SetError(error, ErrnoText("flush failed on", temp_));
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        SetError(error, ErrnoText("close failed on", temp_));
        return false;
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        SetError(error, ErrnoText("cannot move into place", target_));
        return false;
    }
    temp_.clear();
    return true;
}

void AtomicFileWriter::Abandon() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

}  // namespace Game::Crypto
