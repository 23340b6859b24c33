// Read-only view of an application package: a zip archive read through libzip. Entry names are
// "/"-separated as stored ("assets/PlatformAll/gamesetting.json"). One archive handle is shared by
// every call and libzip handles are not thread-safe, so calls are serialised by a lock; a caller
// that streams a large entry slowly opens its own ApkArchive instead of holding the shared one.
//
// AssetPath turns a package-relative path as scripts and the framework give it into an entry name
// under "assets/": backslashes become "/", leading "/" and "./" go, and a path that would leave the
// assets folder ("..") gives nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct zip zip_t;

namespace vessa {

class ApkArchive {
public:
    // Null (with an error line) when the file is missing or not a zip archive.
    static std::shared_ptr<ApkArchive> Open(const std::string& path);
    ~ApkArchive();
    ApkArchive(const ApkArchive&) = delete;
    ApkArchive& operator=(const ApkArchive&) = delete;

    const std::string& path() const { return path_; }

    // Whether a file entry of that exact name exists (directories are not files).
    bool Exists(std::string_view entry) const;
    // The whole entry, or nothing when it is missing or unreadable.
    std::optional<std::vector<uint8_t>> Read(std::string_view entry) const;
    // Names of the file entries directly in `dir` (not recursive), sorted; nothing when no entry
    // lies below `dir`. An empty `dir` is the archive root.
    std::optional<std::vector<std::string>> List(std::string_view dir) const;
    // Streams an entry: `sink` gets chunks of at most `chunkSize` bytes until the end or until it
    // returns false. `onSize` first gets the uncompressed size. False when the entry is missing,
    // unreadable or the sink stopped.
    bool ReadChunks(std::string_view entry, size_t chunkSize, const std::function<void(uint64_t)>& onSize,
                    const std::function<bool(const uint8_t*, size_t)>& sink) const;

    // "assets/" + the normalised relative path; nothing for a path that leaves the folder.
    static std::optional<std::string> AssetPath(std::string_view relativePath);

private:
    ApkArchive(std::string path, zip_t* zip);
    int64_t Locate(std::string_view entry) const;  // lock held; -1 when missing

    std::string path_;
    zip_t* zip_;
    mutable std::mutex mu_;
};

}  // namespace vessa
