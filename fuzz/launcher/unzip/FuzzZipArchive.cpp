// fuzz_zip_archive: the zip reader of the first-run unpacking.
// Mode 0 gives the input to the reader as an archive. Mode 1 builds a real archive from the input
// (entry names of printable ASCII, "..", absolute and backslash names included; stored or deflated;
// traditional encryption now and then) and extracts it whole, cut short at a point from the input,
// or with bytes before its central directory overwritten, with the right or a wrong password.
// Oracles, every mode:
//  - nothing is ever written outside the target folder, and no temporary file is left anywhere;
//  - an entry whose path leaves the folder is reported failed and never written;
//  - every file in the folder is the complete content of the last entry reported written to that
//    path: a cut or damaged archive gives errors, never a partial or altered file;
//  - bytes that are not an archive (a cut one included) give NotAnArchive and create no entry;
//  - an intact archive extracted with the right password writes every entry that can land.
#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/Logger.h"
#include "launcher/unzip/ZipArchiveReader.h"
#include "fuzz/FuzzCheck.h"

namespace fs = std::filesystem;

namespace {


const fs::path& Sandbox() {
    // Never destroyed: the exit handler below still needs it.
    static const fs::path& root = *new fs::path([] {
        vessa::Logger::SetStderrEnabled(false);
        fs::path r = fs::temp_directory_path() / ("fuzz_zip_archive." + std::to_string(getpid()));
        fs::create_directories(r);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Sandbox(), ec);
        });
        return r;
    }());
    return root;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Entry {
    std::string name, content;
};

// A zip archive of the entries, in memory; none when libzip refuses the set (e.g. duplicate names).
std::optional<std::vector<uint8_t>> Build(const std::vector<Entry>& entries, const std::string& password,
                                          uint8_t flags) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_error_fini(&err);
    if (!src) return std::nullopt;
    zip_source_keep(src);
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, nullptr);
    if (!za) {
        zip_source_free(src);
        return std::nullopt;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        zip_int64_t idx;
        if (!e.name.empty() && e.name.back() == '/') {
            idx = zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_RAW);
        } else {
            zip_source_t* data = zip_source_buffer(za, e.content.data(), e.content.size(), 0);
            idx = data ? zip_file_add(za, e.name.c_str(), data, ZIP_FL_ENC_RAW) : -1;
            if (idx < 0 && data) zip_source_free(data);
            if (idx >= 0) {
                zip_set_file_compression(za, idx, (flags >> i) & 1 ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
                if (!password.empty() && ((flags >> (i + 1)) & 1))
                    zip_file_set_encryption(za, idx, ZIP_EM_TRAD_PKWARE, password.c_str());
            }
        }
        if (idx < 0) {
            zip_discard(za);
            zip_source_free(src);
            return std::nullopt;
        }
    }
    if (zip_close(za) != 0) {
        zip_discard(za);
        zip_source_free(src);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    if (zip_source_open(src) == 0) {
        zip_source_seek(src, 0, SEEK_END);
        zip_int64_t n = zip_source_tell(src);
        zip_source_seek(src, 0, SEEK_SET);
        if (n > 0) {
            bytes.resize(static_cast<size_t>(n));
            zip_source_read(src, bytes.data(), static_cast<zip_uint64_t>(n));
        }
        zip_source_close(src);
    }
    zip_source_free(src);
    return bytes;
}

// Offset of the central directory named by the end record (no archive comment), else 0.
size_t CentralDirectory(const std::vector<uint8_t>& zip) {
    if (zip.size() < 22) return 0;
    const uint8_t* end = zip.data() + zip.size() - 22;
    if (std::memcmp(end, "PK\5\6", 4) != 0) return 0;
    size_t off = end[16] | end[17] << 8 | end[18] << 16 | size_t(end[19]) << 24;
    return std::min(off, zip.size());
}

// Every path below the sandbox other than the target folder's own tree is a write outside it.
void CheckConfined(const fs::path& root, const fs::path& out) {
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        FUZZ_CHECK(!it->is_symlink());
        FUZZ_CHECK(p.filename().string().find(".unzip-tmp") == std::string::npos);
        auto rel = p.lexically_relative(out);
        FUZZ_CHECK(!rel.empty() && *rel.begin() != "..");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& root = Sandbox();
    if (size < 4) return 0;
    const fs::path out = root / "out";
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root, ec);

    const uint8_t mode = data[0];
    std::vector<Entry> entries;
    std::vector<uint8_t> archive;
    std::string password;
    bool intact = true, rightPassword = true;
    if (!(mode & 1)) {
        archive.assign(data + 1, data + size);
        intact = false;
    } else {
        // Entries: a length byte and a name, a length byte and the content, repeated; "|" in a name
        // stands for '/', so short inputs reach nested and climbing names.
        const uint8_t flags = data[1];
        const uint8_t damage = data[2];
        size_t at = 3;
        auto take = [&](size_t limit) {
            size_t n = at < size ? data[at++] % limit : 0;
            n = std::min(n, size - at);
            std::string s(reinterpret_cast<const char*>(data + at), n);
            at += n;
            return s;
        };
        if (mode & 2) password = "pw" + take(8);
        while (at < size && entries.size() < 6) {
            Entry e{take(24), {}};
            for (char& c : e.name) {
                // Printable ASCII: a name without the UTF-8 flag is CP437, which the reader converts.
                if (uint8_t(c) < 0x20 || uint8_t(c) > 0x7e) c = char(0x20 + uint8_t(c) % 95);
                if (c == '|') c = '/';
            }
            if (e.name.empty() || e.name.back() != '/') e.content = take(200);
            if (e.name.empty() || e.name.find('\0') != std::string::npos) continue;
            entries.push_back(std::move(e));
        }
        auto built = Build(entries, password, flags);
        if (!built) return 0;
        archive = std::move(*built);
        if (mode & 4) {  // cut short
            archive.resize(damage % (archive.size() + 1));
            intact = archive.size() == built->size();
        } else if ((mode & 8) && !archive.empty()) {  // bytes before the central directory overwritten
            size_t cd = CentralDirectory(archive);
            if (cd > 0) {
                archive[damage % cd] ^= uint8_t(flags | 1);
                intact = false;
            }
        }
        if (mode & 16) {
            rightPassword = password.empty();
            password = rightPassword ? "" : password + "x";
        }
    }

    std::map<std::string, int> written;  // entry name -> times reported written
    std::vector<std::string> order;
    std::map<std::string, std::string> failures;
    ZipArchiveReader::Events events;
    events.completed = [&](const std::string& name) {
        written[name]++;
        order.push_back(name);
    };
    events.fileFailure = [&](const std::string& name, const std::string& msg) { failures[name] = msg; };
    events.directoryFailure = [&](const std::string& name, const std::string& msg) { failures[name] = msg; };
    std::string error;
    auto outcome = ZipArchiveReader::ExtractAll(archive, out, password, events, nullptr, &error);
    FUZZ_CHECK(outcome == ZipArchiveReader::Outcome::Done || outcome == ZipArchiveReader::Outcome::NotAnArchive);
    auto counted = ZipArchiveReader::CountEntries(archive);
    FUZZ_CHECK(counted.has_value() == (outcome == ZipArchiveReader::Outcome::Done));

    CheckConfined(root, out);
    if (outcome == ZipArchiveReader::Outcome::NotAnArchive) {
        FUZZ_CHECK(!error.empty() && order.empty());
        FUZZ_CHECK(!fs::exists(out) || fs::is_empty(out));
        return 0;
    }

    // The content each path should hold: that of the last file entry reported written to it.
    std::map<fs::path, const Entry*> expected;
    std::map<std::string, const Entry*> byName;
    for (const Entry& e : entries) byName[e.name] = &e;
    for (const std::string& name : order) {
        auto target = ZipArchiveReader::ConfinedPath(out, name);
        FUZZ_CHECK(target.has_value());  // nothing that leaves the folder is ever written
        if (name.back() == '/' || name.back() == '\\') continue;
        if (mode & 1) {
            FUZZ_CHECK(byName.count(name) == 1);
            expected[target->lexically_normal()] = byName[name];
        } else {
            expected[target->lexically_normal()] = nullptr;
        }
    }
    for (auto it = fs::recursive_directory_iterator(out); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_regular_file()) continue;
        auto found = expected.find(it->path().lexically_normal());
        FUZZ_CHECK(found != expected.end());  // every file is an entry that was reported written
        if (found->second) FUZZ_CHECK(ReadFile(it->path()) == found->second->content);
    }
    for (const Entry& e : entries)
        if (!ZipArchiveReader::ConfinedPath(out, e.name)) FUZZ_CHECK(written.count(e.name) == 0 && failures.count(e.name));

    // An intact archive with the right password and no names that collide on disk (a file where
    // another entry needs a folder, or two files on one path) writes every entry that can land.
    if ((mode & 1) && intact && rightPassword) {
        std::vector<std::pair<fs::path, bool>> paths;  // confined path, is a file
        for (const Entry& e : entries)
            if (auto p = ZipArchiveReader::ConfinedPath(out, e.name))
                paths.emplace_back(p->lexically_normal(), e.name.back() != '/' && e.name.back() != '\\');
        bool collide = false;
        for (size_t i = 0; i < paths.size(); ++i)
            for (size_t j = 0; j < paths.size(); ++j) {
                if (i == j || !paths[i].second) continue;
                auto rel = paths[j].first.lexically_relative(paths[i].first);
                if (!rel.empty() && *rel.begin() != "..") collide = true;  // j is i itself or below it
            }
        if (!collide)
            for (const Entry& e : entries)
                if (ZipArchiveReader::ConfinedPath(out, e.name)) {
                    if (written.count(e.name) != 1)
                        std::fprintf(stderr, "not written: \"%s\": %s\n", e.name.c_str(),
                                     failures.count(e.name) ? failures[e.name].c_str() : "(no failure reported)");
                    FUZZ_CHECK(written.count(e.name) == 1);
                }
    }
    return 0;
}
