/*
 * Parses and checks the manifest of a device package, turning its names into paths that exist on
 * disk. Load goes through the root members in a fixed order and stops at the first fault, so one
 * call reports one problem. Reader resolves names against the source folder and ReadBundle handles
 * a single bundle object; both report through the same optional error string. The result is
 * returned only after the last bundle has passed, so callers never see a partly filled manifest.
 */
#include "app/pack/DeviceManifest.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>

namespace vessa::pack {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Puts the manifest's file name in front of each message, so callers pass only the detail.
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::string(DeviceManifest::kFileName) + ": " + std::move(why);
    return false;
}

// A misspelt member would otherwise be ignored and its file silently left out of the package.
bool OnlyKnownMembers(const Json& object, std::initializer_list<const char*> known, const std::string& where,
                      std::string* error) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) return Fail(error, "unknown member \"" + it.key() + "\"" + where);
    }
    return true;
}

// Keeps the source folder and the caller's error pointer together for the path checks. The error
// pointer is borrowed and may be null, which Fail allows for.
class Reader {
public:
    Reader(const fs::path& base, std::string* error) : base_(base), error_(error) {}

    // A member naming an existing regular file; absent is fine unless `required`.
    bool File(const Json& object, const char* key, bool required, std::optional<fs::path>* out) {
        auto it = object.find(key);
        // When an optional member is absent this returns true and leaves *out as it was, so the
        // caller must clear it beforehand.
        if (it == object.end())
            return !required || Fail(error_, "missing member \"" + std::string(key) + "\"");
        if (!it->is_string() || it->get<std::string>().empty())
            return Fail(error_, "\"" + std::string(key) + "\" must be a file name");
        return ExistingFile(it->get<std::string>(), "\"" + std::string(key) + "\"", out);
    }

    bool ExistingFile(const std::string& name, const std::string& what, std::optional<fs::path>* out) {
        fs::path p = Resolve(name);
        std::error_code ec;
        // The error_code form makes a missing or unreachable path an ordinary false instead of an
        // exception.
        if (!fs::is_regular_file(p, ec)) return Fail(error_, what + ": no such file " + p.string());
        *out = p;
        return true;
    }

    bool ExistingFolder(const std::string& name, const std::string& what, fs::path* out) {
        fs::path p = Resolve(name);
        std::error_code ec;
        if (!fs::is_directory(p, ec)) return Fail(error_, what + ": no such folder " + p.string());
        *out = p;
        return true;
    }

private:
    fs::path Resolve(const std::string& name) const {
        fs::path p(name);
        return p.is_absolute() ? p : base_ / p;
    }

    fs::path base_;
    std::string* error_;
};

// Fills *out step by step, so after a failure it may hold some members already; Load then drops
// the entry.
bool ReadBundle(const Json& b, size_t index, Reader& reader, BundleEntry* out, std::string* error) {
    const std::string where = " in bundles[" + std::to_string(index) + "]";
    if (!b.is_object()) return Fail(error, "bundles[" + std::to_string(index) + "] must be an object");
    if (!OnlyKnownMembers(b, {"path", "baseScripts", "folders"}, where, error)) return false;
    auto path = b.find("path");
    // The order of the tests matters: get<std::string>() throws on a value that is not a string,
    // so the type is settled first.
    if (path == b.end() || !path->is_string() ||
        !DeviceManifest::IsPlainRelativePath(path->get<std::string>()))
        return Fail(error, "\"path\"" + where + " must be a resource path such as \"lua/luacore\"");
    out->path = path->get<std::string>();
    if (auto base = b.find("baseScripts"); base != b.end()) {
        if (!base->is_boolean()) return Fail(error, "\"baseScripts\"" + where + " must be true or false");
        out->baseScripts = base->get<bool>();
    }
    if (auto folders = b.find("folders"); folders != b.end()) {
        if (!folders->is_object())
            return Fail(error, "\"folders\"" + where + " must map asset-name prefixes to folders");
        // Json is the ordered variant, which keeps members as written; the default nlohmann type
        // would sort the prefixes and lose the manifest order.
        for (auto it = folders->begin(); it != folders->end(); ++it) {
            const std::string& prefix = it.key();
            // The empty prefix is let through on its own because IsPlainRelativePath refuses empty
            // text, yet here it means that names get no prefix.
            if (!prefix.empty() && !DeviceManifest::IsPlainRelativePath(prefix))
                return Fail(error, "bad asset-name prefix \"" + prefix + "\"" + where);
            if (!it->is_string())
                return Fail(error, "folder of \"" + prefix + "\"" + where + " must be a text");
            fs::path folder;
            if (!reader.ExistingFolder(it->get<std::string>(), "bundle " + out->path, &folder)) return false;
            out->folders.emplace_back(prefix, folder);
        }
    }
    return true;
}

}  // namespace

// Checks the text alone and never touches the disk. It guards names used inside the package, not
// the source files they are made from.
bool DeviceManifest::IsPlainRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        // For "lua/luacore" the first pass takes "lua" (slash at 3), then start is 4, no slash is
        // left and "luacore" ends the loop with true. For "lua/" the second segment starts at the
        // end of the text and is empty, so a trailing slash is refused, as is a doubled one.
        std::string_view seg = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::optional<DeviceManifest> DeviceManifest::Load(const fs::path& sourceDir, std::string* error) {
    const fs::path file = sourceDir / kFileName;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Fail(error, "cannot read " + file.string());
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With exceptions turned off, a syntax error gives a discarded value, which the next test
    // catches together with valid JSON that is not an object.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Fail(error, "not a JSON object");
        return std::nullopt;
    }
    if (!OnlyKnownMembers(root, {"gameSetting", "version", "splash", "device", "files", "bundles"}, "",
                          error))
        return std::nullopt;

    DeviceManifest m;
    Reader reader(sourceDir, error);
    std::optional<fs::path> p;
    if (!reader.File(root, "gameSetting", true, &p)) return std::nullopt;
    m.gameSetting = *p;
    if (!reader.File(root, "version", true, &p)) return std::nullopt;
    m.version = *p;
    if (!reader.File(root, "splash", true, &p)) return std::nullopt;
    m.splash = *p;
    // p still holds the splash path, and File does not write to it when "device" is absent.
    // Without this reset the splash picture would be taken for the device settings.
    p.reset();
    if (!reader.File(root, "device", false, &p)) return std::nullopt;
    m.device = p;

    if (auto files = root.find("files"); files != root.end()) {
        if (!files->is_object()) {
            Fail(error, "\"files\" must map packaged paths to files");
            return std::nullopt;
        }
        for (auto it = files->begin(); it != files->end(); ++it) {
            // The key is the path inside the package and must be plain; the value names the source
            // file and is resolved by Reader, so it may also be absolute.
            if (!IsPlainRelativePath(it.key())) {
                Fail(error, "bad packaged path \"" + it.key() + "\" in \"files\"");
                return std::nullopt;
            }
            if (!it->is_string()) {
                Fail(error, "files[" + it.key() + "] must be a file name");
                return std::nullopt;
            }
            if (!reader.ExistingFile(it->get<std::string>(), "files[" + it.key() + "]", &p))
                return std::nullopt;
            // p is reused on each pass, which works because ExistingFile sets it whenever it
            // returns true.
            m.files.emplace_back(it.key(), *p);
        }
    }

    auto bundles = root.find("bundles");
    // A missing, mistyped or empty list is refused alike, so a loaded manifest has at least one
    // bundle.
    if (bundles == root.end() || !bundles->is_array() || bundles->empty()) {
        Fail(error, "\"bundles\" must list at least one bundle");
        return std::nullopt;
    }
    std::set<std::string> paths;
    for (size_t i = 0; i < bundles->size(); ++i) {
        BundleEntry entry;
        if (!ReadBundle((*bundles)[i], i, reader, &entry, error)) return std::nullopt;
        // Paths are compared exactly, so "lua/a" and "Lua/a" count as two bundles. The set keeps
        // its own copy, which leaves entry.path intact for the message and the move below.
        if (!paths.insert(entry.path).second) {
            Fail(error, "two bundles have the path \"" + entry.path + "\"");
            return std::nullopt;
        }
        m.bundles.push_back(std::move(entry));
    }
    return m;
}

}  // namespace vessa::pack
