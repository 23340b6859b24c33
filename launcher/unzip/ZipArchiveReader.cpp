#include "launcher/unzip/ZipArchiveReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <zip.h>

#include <fstream>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr size_t kChunk = 64 * 1024;

struct ArchiveCloser {
    void operator()(zip_t* za) const { zip_discard(za); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// Opens the bytes in place (libzip reads them, it does not copy); none with the reason otherwise.
Archive OpenMemory(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.empty()) {  // libzip would take no bytes for an empty archive
        if (error) *error = "empty file";
        return nullptr;
    }
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
    zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY, &err) : nullptr;
    if (!za) {
        if (error) *error = zip_error_strerror(&err);
        if (src) zip_source_free(src);
    }
    zip_error_fini(&err);
    return Archive(za);
}

bool Cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

void RestoreTime(const fs::path& path, time_t mtime) {
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = mtime;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    utimensat(AT_FDCWD, path.c_str(), times, 0);  // best effort: a time that cannot be set is no failure
}

}  // namespace

std::optional<fs::path> ZipArchiveReader::ConfinedPath(const fs::path& folder, std::string_view name) {
    std::vector<std::string> parts;
    std::string part;
    if (name.empty() || name.front() == '/' || name.front() == '\\') return std::nullopt;
    auto flush = [&]() -> bool {
        if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
        return true;
    };
    for (char c : name) {
        if (c == '/' || c == '\\') {
            if (!flush()) return std::nullopt;
        } else if (c == '\0') {
            return std::nullopt;
        } else {
            part += c;
        }
    }
    if (!flush() || parts.empty()) return std::nullopt;
    fs::path out = folder;
    for (const std::string& p : parts) out /= p;
    return out;
}

std::optional<int64_t> ZipArchiveReader::CountEntries(std::span<const uint8_t> archive, std::string* error) {
    Archive za = OpenMemory(archive, error);
    if (!za) return std::nullopt;
    return zip_get_num_entries(za.get(), 0);
}

ZipArchiveReader::Outcome ZipArchiveReader::ExtractAll(std::span<const uint8_t> archive,
                                                       const fs::path& folder, const std::string& password,
                                                       const Events& events, const std::atomic<bool>* cancel,
                                                       std::string* error) {
    if (folder.empty() || folder.is_relative()) {
        if (error) *error = "the target folder is not an absolute path";
        return Outcome::BadTarget;
    }
    Archive za = OpenMemory(archive, error);
    if (!za) return Outcome::NotAnArchive;
    auto fileFailure = [&](const std::string& entry, const std::string& message) {
        if (events.fileFailure) events.fileFailure(entry, message);
    };
    auto dirFailure = [&](const std::string& entry, const std::string& message) {
        if (events.directoryFailure) events.directoryFailure(entry, message);
    };
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        dirFailure(folder.string(), ec.message());
        return Outcome::Done;
    }

    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    std::vector<char> buffer(kChunk);
    for (zip_int64_t i = 0; i < count; ++i) {
        if (Cancelled(cancel)) return Outcome::Cancelled;
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME)) {
            fileFailure("#" + std::to_string(i), zip_strerror(za.get()));
            continue;
        }
        const std::string name = st.name;
        std::optional<fs::path> target = ConfinedPath(folder, name);
        if (!target) {
            fileFailure(name, "entry path leaves the target folder");
            continue;
        }
        const bool isDir = name.back() == '/' || name.back() == '\\';
        if (isDir) {
            fs::create_directories(*target, ec);
            if (ec) {
                dirFailure(name, ec.message());
                continue;
            }
            if (st.valid & ZIP_STAT_MTIME) RestoreTime(*target, st.mtime);
            if (events.completed) events.completed(name);
            continue;
        }
        fs::create_directories(target->parent_path(), ec);
        if (ec) {
            dirFailure(name, ec.message());
            continue;
        }
        zip_file_t* zf = zip_fopen_index_encrypted(za.get(), static_cast<zip_uint64_t>(i), 0,
                                                   password.empty() ? nullptr : password.c_str());
        if (!zf) {
            fileFailure(name, zip_strerror(za.get()));
            continue;
        }
        fs::path temp = *target;
        temp += ".unzip-tmp";
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        bool ok = static_cast<bool>(out);
        std::string message = ok ? std::string() : "cannot write " + temp.filename().string();
        bool stopped = false;
        while (ok) {
            if (Cancelled(cancel)) {
                stopped = true;
                break;
            }
            zip_int64_t n = zip_fread(zf, buffer.data(), buffer.size());
            if (n < 0) {
                ok = false;
                message = zip_file_strerror(zf);
                break;
            }
            if (n == 0) break;
            out.write(buffer.data(), static_cast<std::streamsize>(n));
            if (!out) {
                ok = false;
                message = "write failed";
            }
        }
        // Closing checks the entry's CRC: a wrong traditional password may only show here.
        int closeErr = zip_fclose(zf);
        if (ok && !stopped && closeErr != 0) {
            ok = false;
            zip_error_t err;
            zip_error_init_with_code(&err, closeErr);
            message = zip_error_strerror(&err);
            zip_error_fini(&err);
        }
        out.close();
        if (ok && !stopped && !out) {
            ok = false;
            message = "write failed";
        }
        if (!ok || stopped) {
            fs::remove(temp, ec);
            if (stopped) return Outcome::Cancelled;
            fileFailure(name, message);
            continue;
        }
        fs::rename(temp, *target, ec);
        if (ec) {
            message = ec.message();
            fs::remove(temp, ec);
            fileFailure(name, message);
            continue;
        }
        if (st.valid & ZIP_STAT_MTIME) RestoreTime(*target, st.mtime);
        if (events.completed) events.completed(name);
    }
    return Outcome::Done;
}
