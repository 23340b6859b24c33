#include "engine/platform/ApkArchive.h"

#include <zip.h>

#include <algorithm>

#include "engine/log/Debug.h"

namespace vessa {

namespace {

// Entries the archive holds as files (names ending in "/" are directory entries).
bool IsFileName(const char* name) {
    size_t n = std::char_traits<char>::length(name);
    return n > 0 && name[n - 1] != '/';
}

std::string DirPrefix(std::string_view dir) {
    std::string prefix(dir);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    if (!prefix.empty()) prefix.push_back('/');
    return prefix;
}

}  // namespace

std::shared_ptr<ApkArchive> ApkArchive::Open(const std::string& path) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!z) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        Debug::LogError("ApkArchive: cannot open " + path + ": " + zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return nullptr;
    }
    return std::shared_ptr<ApkArchive>(new ApkArchive(path, z));
}

ApkArchive::ApkArchive(std::string path, zip_t* zip) : path_(std::move(path)), zip_(zip) {}

ApkArchive::~ApkArchive() {
    zip_discard(zip_);
}

int64_t ApkArchive::Locate(std::string_view entry) const {
    if (entry.empty() || entry.back() == '/') return -1;
    std::string name(entry);
    return zip_name_locate(zip_, name.c_str(), 0);
}

bool ApkArchive::Exists(std::string_view entry) const {
    std::lock_guard lock(mu_);
    return Locate(entry) >= 0;
}

std::optional<std::vector<uint8_t>> ApkArchive::Read(std::string_view entry) const {
    std::vector<uint8_t> out;
    bool ok = ReadChunks(
        entry, 1 << 16,
        [&](uint64_t size) { out.reserve(static_cast<size_t>(std::min<uint64_t>(size, 1u << 30))); },
        [&](const uint8_t* data, size_t n) {
            out.insert(out.end(), data, data + n);
            return true;
        });
    if (!ok) return std::nullopt;
    return out;
}

bool ApkArchive::ReadChunks(std::string_view entry, size_t chunkSize,
                            const std::function<void(uint64_t)>& onSize,
                            const std::function<bool(const uint8_t*, size_t)>& sink) const {
    std::lock_guard lock(mu_);
    int64_t index = Locate(entry);
    if (index < 0) return false;
    zip_stat_t st;
    if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) != 0) return false;
    zip_file_t* f = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
    if (!f) {
        Debug::LogError("ApkArchive: cannot read " + std::string(entry) + " in " + path_);
        return false;
    }
    uint64_t size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    if (onSize) onSize(size);
    // Small entries need no full-sized chunk buffer.
    size_t bufSize = std::max<size_t>(chunkSize, 1);
    if (size > 0 && size < bufSize) bufSize = static_cast<size_t>(size) + 1;
    std::vector<uint8_t> buf(bufSize);
    bool ok = true;
    for (;;) {
        zip_int64_t n = zip_fread(f, buf.data(), buf.size());
        if (n < 0) {
            Debug::LogError("ApkArchive: read error in " + std::string(entry) + " of " + path_);
            ok = false;
            break;
        }
        if (n == 0) break;
        if (!sink(buf.data(), static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    zip_fclose(f);
    return ok;
}

std::optional<std::vector<std::string>> ApkArchive::List(std::string_view dir) const {
    std::string prefix = DirPrefix(dir);
    std::vector<std::string> out;
    bool any = false;
    {
        std::lock_guard lock(mu_);
        zip_int64_t n = zip_get_num_entries(zip_, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            const char* name = zip_get_name(zip_, static_cast<zip_uint64_t>(i), 0);
            if (!name) continue;
            std::string_view s(name);
            if (!s.starts_with(prefix)) continue;
            any = true;
            std::string_view rest = s.substr(prefix.size());
            if (rest.empty() || rest.find('/') != std::string_view::npos || !IsFileName(name)) continue;
            out.emplace_back(rest);
        }
    }
    if (!any) return std::nullopt;
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::string> ApkArchive::AssetPath(std::string_view relativePath) {
    std::string p(relativePath);
    std::replace(p.begin(), p.end(), '\\', '/');
    std::string out = "assets";
    size_t i = 0;
    while (i <= p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        std::string_view seg(p.data() + i, j - i);
        if (seg == "..") return std::nullopt;
        if (!seg.empty() && seg != ".") out.append("/").append(seg);
        i = j + 1;
    }
    return out;
}

}  // namespace vessa
