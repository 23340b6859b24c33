// Collects the files of one bundle and writes it. Each file becomes an asset whose kind comes from
// its extension (".png" a texture, ".tpl" a template, ...; see docs/formats.md) and whose name is
// its path relative to the packed folder, with '/' separators and without the kind's extension
// ("Lua/LuaCore.lua" -> "Lua/LuaCore"). Files are checked for their kind before anything is written
// (images must decode their header, templates must parse, declarations must be JSON objects, WAV
// files must read), so a broken file fails the build instead of a player's load.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetKind.h"
#include "engine/assets/BundleCompression.h"
#include "engine/assets/BundleFormat.h"

namespace vessa::pack {

struct PackInput {
    std::filesystem::path file;
    std::string name;
    AssetKind kind = AssetKind::Text;
    // Bytes given in memory (AddData); `file` is then empty.
    std::optional<std::vector<uint8_t>> data;
};

class BundlePacker {
public:
    BundlePacker();

    // ".dat" (case-insensitive) -> kind; replaces the default mapping for that extension.
    void MapExtension(std::string extension, AssetKind kind);
    std::optional<AssetKind> KindFor(const std::filesystem::path& file) const;

    // Every regular file below `dir`, in path order. Hidden files and files of no known kind are
    // skipped with a warning.
    bool AddDirectory(const std::filesystem::path& dir, std::string* error);
    // The same, each name put under `prefix` ("Lua" gives "Lua/View/Main"); an empty prefix adds nothing.
    bool AddDirectory(const std::filesystem::path& dir, const std::string& prefix, std::string* error);
    // Lines "file[<TAB>name[<TAB>kind]]"; blank lines and lines starting with '#' are skipped;
    // relative files are relative to the list's folder. A file of no known kind is an error here.
    bool AddList(const std::filesystem::path& listFile, std::string* error);
    // One file; an empty name takes the file name without the kind's extension.
    bool AddFile(const std::filesystem::path& file, std::string name, std::optional<AssetKind> kind,
                 std::string* error);

    // An asset whose bytes are already in memory; checked like a file when the bundle is built.
    bool AddData(std::string name, AssetKind kind, std::vector<uint8_t> data, std::string* error);

    // Reads and checks every input and gives the bundle image; none (with `error`) on failure.
    std::optional<std::vector<uint8_t>> Build(BundleCompression compression, uint32_t blockSize,
                                              std::string* error) const;
    // Build, then writes the image (a temporary file renamed into place).
    bool Write(const std::filesystem::path& output, BundleCompression compression, uint32_t blockSize,
               std::string* error) const;

    const std::vector<PackInput>& inputs() const { return inputs_; }
    const std::vector<std::string>& warnings() const { return warnings_; }

    // The asset name for a relative path: '/' separators, the kind's extension dropped.
    std::string NameFor(const std::filesystem::path& relative) const;

private:
    std::string MatchedExtension(const std::filesystem::path& file) const;

    std::map<std::string, AssetKind> kinds_;  // lower-case extension with its dot
    std::vector<PackInput> inputs_;
    std::vector<std::string> warnings_;
};

// Checks that `data` is a readable asset of `kind`; false with the reason otherwise.
bool CheckAsset(AssetKind kind, const std::vector<uint8_t>& data, std::string* error);

}  // namespace vessa::pack
