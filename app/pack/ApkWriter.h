// Collects the entries of an application package and writes it as a zip archive through libzip.
// Entry names are full archive names ("assets/PlatformAll/gamesetting.json"); a name may be added
// once. Entries already compressed (bundles) are stored, the rest deflated. The archive is written to
// a temporary file beside the target and renamed into place, so an existing package is replaced only
// by a complete one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vessa::pack {

class ApkWriter {
public:
    struct Entry {
        std::string name;
        std::vector<uint8_t> data;
        bool store = false;
    };

    // False when the name is already taken.
    bool Add(std::string name, std::vector<uint8_t> data, bool store);
    bool Has(const std::string& name) const;
    bool Write(const std::filesystem::path& apk, std::string* error) const;

    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

// Writes `bytes` to a temporary file beside `target` and renames it into place.
bool WriteFileAtomically(const std::filesystem::path& target, const std::vector<uint8_t>& bytes,
                         std::string* error);

}  // namespace vessa::pack
