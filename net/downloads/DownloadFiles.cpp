#include "net/downloads/DownloadFiles.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Game::Vek {

namespace fs = std::filesystem;

namespace {

void Set(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

bool Fail(std::string* error, const std::string& what, const std::error_code& ec) {
    Set(error, what + ": " + ec.message());
    return false;
}

}  // namespace

std::string DownloadFiles::Slashes(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

bool DownloadFiles::IsRefused(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return true;
    std::string p = Slashes(path);
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        if (std::string_view(p).substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

bool DownloadFiles::CreateDirectoryOf(const std::string& path, std::string* error) {
    std::string p = Slashes(path);
    size_t slash = p.rfind('/');
    if (slash == std::string::npos || slash == 0) return true;  // the working folder or the root
    fs::path dir(p.substr(0, slash));
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    if (ec && !fs::is_directory(dir)) return Fail(error, "cannot create directory " + dir.string(), ec);
    return true;
}

bool DownloadFiles::Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(fs::path(path), ec);
}

bool DownloadFiles::Delete(const std::string& path, std::string* error) {
    if (path.empty()) return true;
    std::error_code ec;
    fs::path p(path);
    if (fs::is_directory(fs::symlink_status(p, ec))) {
        Set(error, "cannot delete " + path + ": it is a directory");
        return false;
    }
    fs::remove(p, ec);
    if (ec) return Fail(error, "cannot delete " + path, ec);
    return true;
}

bool DownloadFiles::Move(const std::string& from, const std::string& to, std::string* error) {
    std::error_code ec;
    fs::rename(fs::path(from), fs::path(to), ec);
    if (!ec) return true;
    if (ec != std::errc::cross_device_link) return Fail(error, "cannot move " + from + " to " + to, ec);
    if (!Copy(from, to, error)) return false;
    return Delete(from, error);
}

bool DownloadFiles::Copy(const std::string& from, const std::string& to, std::string* error) {
    static std::atomic<unsigned> counter{0};
    std::string temp = to + ".copy" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    std::error_code ec;
    fs::copy_file(fs::path(from), fs::path(temp), fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(fs::path(temp), fs::path(to), ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(fs::path(temp), ignored);
        return Fail(error, "cannot copy " + from + " to " + to, ec);
    }
    return true;
}

bool DownloadFiles::Flush(std::FILE* file, bool toDevice, std::string* error) {
    if (!file) return true;
    if (std::fflush(file) != 0 || (toDevice && ::fsync(::fileno(file)) != 0)) {
        Set(error, std::string("cannot write the file: ") + std::strerror(errno));
        return false;
    }
    return true;
}

bool DownloadFiles::Close(std::FILE*& file, std::string* error) {
    if (!file) return true;
    int rc = std::fclose(file);
    file = nullptr;
    if (rc != 0) {
        Set(error, std::string("cannot write the file: ") + std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace Game::Vek
