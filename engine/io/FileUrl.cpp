#include "engine/io/FileUrl.h"

#include <cctype>
#include <filesystem>
#include <fstream>

#include "engine/platform/ApkArchive.h"
#include "engine/platform/Device.h"

namespace vessa {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX escapes; a '%' not followed by two hex digits stays as it is.
std::string PercentDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            int hi = HexValue(s[i + 1]), lo = HexValue(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

// The mounted device's archive when the path is its APK (no reopening), else a fresh handle.
std::shared_ptr<ApkArchive> ArchiveFor(const std::string& path) {
    if (auto apk = Device::CurrentApk(); apk && apk->path() == path) return apk;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    return ApkArchive::Open(path);
}

}  // namespace

FileUrl FileUrl::Parse(std::string_view url) {
    FileUrl u;
    if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://")) {
        u.kind_ = Kind::Http;
        u.path_ = std::string(url);
    } else if (StartsWithNoCase(url, "jar:file://")) {
        std::string_view rest = url.substr(11);
        size_t bang = rest.find("!/");
        if (bang == std::string_view::npos || bang == 0) return u;
        u.kind_ = Kind::Packaged;
        u.path_ = std::string(rest.substr(0, bang));
        u.entry_ = std::string(rest.substr(bang + 2));
        if (u.entry_.empty()) u.kind_ = Kind::Unsupported;
    } else if (StartsWithNoCase(url, "file://")) {
        std::string path = PercentDecode(url.substr(7));
        if (StartsWithNoCase(path, "localhost/")) path.erase(0, 9);
        if (path.empty()) return u;
        u.kind_ = Kind::Local;
        u.path_ = std::move(path);
    } else if (url.find("://") == std::string_view::npos && !url.empty()) {
        u.kind_ = Kind::Local;
        u.path_ = std::string(url);
    }
    return u;
}

std::optional<std::vector<uint8_t>> FileUrl::ReadAll(std::string_view url) {
    FileUrl u = Parse(url);
    if (u.kind_ == Kind::Packaged) {
        auto apk = ArchiveFor(u.path_);
        if (!apk) return std::nullopt;
        return apk->Read(u.entry_);
    }
    if (u.kind_ != Kind::Local) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(u.path_, ec)) return std::nullopt;
    std::ifstream in(u.path_, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> out;
    auto size = std::filesystem::file_size(u.path_, ec);
    if (!ec) out.reserve(static_cast<size_t>(size));
    char buf[1 << 16];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) out.insert(out.end(), buf, buf + in.gcount());
    if (in.bad()) return std::nullopt;
    return out;
}

bool FileUrl::Exists(std::string_view url) {
    FileUrl u = Parse(url);
    std::error_code ec;
    if (u.kind_ == Kind::Local) return std::filesystem::is_regular_file(u.path_, ec);
    if (u.kind_ != Kind::Packaged) return false;
    auto apk = ArchiveFor(u.path_);
    return apk && apk->Exists(u.entry_);
}

}  // namespace vessa
