// What a web request address names: a local file (a plain path or "file://" URL, whose %XX escapes
// are decoded), a packaged file inside an archive ("jar:file://<archive>!/<entry>", the form of
// the Android packaged-files path), an http(s) URL, or something unsupported. ReadAll reads a local
// or packaged file whole, for engine code that loads from such a path synchronously (bundles from
// the packaged-files path); plain file access cannot open packaged paths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vessa {

class FileUrl {
public:
    enum class Kind { Local, Packaged, Http, Unsupported };

    static FileUrl Parse(std::string_view url);

    Kind kind() const { return kind_; }
    // Local: the file path. Packaged: the archive path. Http: the URL.
    const std::string& path() const { return path_; }
    // Packaged: the entry name inside the archive ("assets/...").
    const std::string& entry() const { return entry_; }

    // Local or packaged file, whole; nothing when it cannot be read.
    static std::optional<std::vector<uint8_t>> ReadAll(std::string_view url);
    static bool Exists(std::string_view url);

private:
    Kind kind_ = Kind::Unsupported;
    std::string path_;
    std::string entry_;
};

}  // namespace vessa
