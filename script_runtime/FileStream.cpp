#include "script_runtime/FileStream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/log/Debug.h"

namespace System::IO {

namespace {

std::runtime_error Failure(const std::string& what, const std::string& path) {
    return std::runtime_error("FileStream: " + what + " '" + path + "': " + std::strerror(errno));
}

bool CopyInto(int from, int to) {
    std::vector<char> buf(64 * 1024);
    for (;;) {
        ssize_t n = ::read(from, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(to, buf.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) return false;
            done += w;
        }
    }
}

}  // namespace

FileStream::FileStream(const std::string& path, int mode)
    : FileStream(path, mode, mode == Append ? Write : ReadWrite) {}

FileStream::FileStream(const std::string& path, int mode, int access) : path_(path), access_(access) {
    if (mode < CreateNew || mode > Append) throw std::invalid_argument("FileStream: unknown file mode");
    if (access < Read || access > ReadWrite) throw std::invalid_argument("FileStream: unknown file access");
    if (path.empty()) throw std::invalid_argument("FileStream: the path is empty");
    const bool canWrite = access & Write;
    if (!canWrite && mode != Open && mode != OpenOrCreate)
        throw std::invalid_argument("FileStream: this file mode needs write access");
    if (mode == Append && access != Write) throw std::invalid_argument("FileStream: Append is write-only");

    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) throw std::runtime_error("FileStream: '" + path + "' is not a file");
    if (mode == CreateNew && exists) throw std::runtime_error("FileStream: '" + path + "' already exists");
    if ((mode == Open || mode == Truncate) && !exists)
        throw std::runtime_error("FileStream: '" + path + "' does not exist");

    if (!canWrite) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (exists ? 0 : O_CREAT), 0644);
        if (fd_ < 0) throw Failure("cannot open", path);
        return;
    }

    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof(suffix));
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) throw Failure("cannot create a working copy of", path);
    temp_ = name.data();
    ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
    ::fchmod(fd_, exists ? (st.st_mode & 07777) : 0644);
    const bool keep = exists && (mode == Open || mode == OpenOrCreate || mode == Append);
    if (keep) {
        int src = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        bool ok = src >= 0 && CopyInto(src, fd_);
        if (src >= 0) ::close(src);
        if (!ok) {
            auto err = Failure("cannot read", path);
            ::close(fd_);
            ::unlink(temp_.c_str());
            fd_ = -1;
            throw err;
        }
    }
    if (mode == Append) {
        appendFloor_ = ::lseek(fd_, 0, SEEK_END);
    } else {
        ::lseek(fd_, 0, SEEK_SET);
    }
}

FileStream::~FileStream() {
    try {
        Close();
    } catch (const std::exception& e) {
        vessa::Debug::LogError(e.what());
    }
}

void FileStream::CheckOpen(const char* op) const {
    if (fd_ < 0) throw std::runtime_error(std::string("FileStream.") + op + ": the stream is closed");
}

void FileStream::Require(bool ok, const char* what) const {
    if (!ok) throw Failure(what, path_);
}

int64_t FileStream::Length() const {
    CheckOpen("Length");
    struct stat st {};
    Require(::fstat(fd_, &st) == 0, "cannot read the length of");
    return st.st_size;
}

int64_t FileStream::Position() const {
    CheckOpen("Position");
    off_t at = ::lseek(fd_, 0, SEEK_CUR);
    Require(at >= 0, "cannot read the position of");
    return at;
}

void FileStream::SetPosition(int64_t position) {
    Seek(position, Begin);
}

int64_t FileStream::Seek(int64_t offset, int origin) {
    CheckOpen("Seek");
    int64_t base = origin == Begin ? 0 : origin == Current ? Position() : origin == End ? Length() : -1;
    if (base < 0) throw std::invalid_argument("FileStream.Seek: unknown origin");
    int64_t target = base + offset;
    if (target < 0) throw std::out_of_range("FileStream.Seek: before the beginning of the file");
    if (appendFloor_ >= 0 && target < appendFloor_)
        throw std::out_of_range("FileStream.Seek: an append stream cannot move before the old end");
    off_t at = ::lseek(fd_, static_cast<off_t>(target), SEEK_SET);
    Require(at >= 0, "cannot seek in");
    return at;
}

void FileStream::SetLength(int64_t length) {
    CheckOpen("SetLength");
    if (!CanWrite()) throw std::runtime_error("FileStream.SetLength: the stream is read-only");
    if (length < 0) throw std::out_of_range("FileStream.SetLength: negative length");
    if (appendFloor_ >= 0 && length < appendFloor_)
        throw std::out_of_range("FileStream.SetLength: an append stream cannot cut the old content");
    Require(::ftruncate(fd_, static_cast<off_t>(length)) == 0, "cannot set the length of");
    if (Position() > length) ::lseek(fd_, static_cast<off_t>(length), SEEK_SET);
}

void FileStream::Flush() {
    CheckOpen("Flush");  // writes go to the working copy at once; Close publishes it
}

int FileStream::ReadInto(uint8_t* dst, int count) {
    CheckOpen("Read");
    if (!CanRead()) throw std::runtime_error("FileStream.Read: the stream is write-only");
    int done = 0;
    while (done < count) {
        ssize_t n = ::read(fd_, dst + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        Require(n >= 0, "cannot read");
        if (n == 0) break;
        done += static_cast<int>(n);
    }
    return done;
}

void FileStream::WriteFrom(const uint8_t* src, int count) {
    CheckOpen("Write");
    if (!CanWrite()) throw std::runtime_error("FileStream.Write: the stream is read-only");
    int done = 0;
    while (done < count) {
        ssize_t n = ::write(fd_, src + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        Require(n >= 0, "cannot write");
        done += static_cast<int>(n);
    }
}

void FileStream::Close() {
    if (fd_ < 0) return;
    int fd = fd_;
    fd_ = -1;
    if (temp_.empty()) {
        ::close(fd);
        return;
    }
    std::string temp = std::move(temp_);
    temp_.clear();
    bool ok = ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path_.c_str()) == 0) return;
    auto err = Failure("cannot save", path_);
    ::unlink(temp.c_str());
    throw err;
}

}  // namespace System::IO
