/*
 * Turns files and in-memory buffers into one asset bundle. The Add methods only queue inputs with
 * a settled name and kind, and Build later reads, checks and hands them to BundleWriter, so a file
 * may still change or vanish between the two steps. Extension mappings are looked up while inputs
 * are added, so MapExtension has to come before the Add calls it should affect. Write runs Build
 * to the end before it touches the output folder.
 */
#include "app/pack/BundlePacker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/assets/BundleWriter.h"
#include "engine/assets/ImageDecoder.h"
#include "engine/assets/TemplateJson.h"
#include "engine/assets/WavReader.h"

namespace vessa::pack {

namespace fs = std::filesystem;

namespace {
// Works byte by byte, so the result has the same length as the input; NameFor relies on that. The
// cast matters because std::tolower is undefined for negative char values.
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// An empty file gives an empty vector, while no value means that it could not be opened or read.
std::optional<std::vector<uint8_t>> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}
}  // namespace

BundlePacker::BundlePacker() {
    for (const char* ext : {".txt", ".bytes", ".lua", ".json", ".xml", ".csv", ".tsv", ".md", ".yaml", ".yml",
                            ".html", ".htm", ".proto", ".pb"})
        kinds_[ext] = AssetKind::Text;
    kinds_[".png"] = AssetKind::Texture;
    kinds_[".jpg"] = AssetKind::Texture;
    kinds_[".jpeg"] = AssetKind::Texture;
    kinds_[".tpl"] = AssetKind::Template;
    kinds_[".mat"] = AssetKind::Material;
    kinds_[".shader"] = AssetKind::Shader;
    kinds_[".sprite"] = AssetKind::Sprite;
    kinds_[".wav"] = AssetKind::AudioClip;
    kinds_[".anim"] = AssetKind::AnimationClip;
    kinds_[".shadervariants"] = AssetKind::ShaderVariants;
    kinds_[".mesh"] = AssetKind::Mesh;
    kinds_[".tex3d"] = AssetKind::Texture3D;
    kinds_[".controller"] = AssetKind::AnimatorController;
}

// Keys are kept in lower case with a leading dot because MatchedExtension looks them up in that
// form: "DAT" is stored as ".dat". An empty extension is ignored.
void BundlePacker::MapExtension(std::string extension, AssetKind kind) {
    if (extension.empty()) return;
    if (extension[0] != '.') extension.insert(extension.begin(), '.');
    kinds_[Lower(extension)] = kind;
}

std::string BundlePacker::MatchedExtension(const fs::path& file) const {
    // The longest mapped suffix that starts at a dot of the file name (".lua.txt" before ".txt").
    std::string name = Lower(file.filename().string());
    // Going left to right tries longer suffixes first. With the default table "main.lua.txt" tries
    // ".lua.txt", then matches ".txt" and is named "main.lua"; once ".lua.txt" is mapped, it is
    // named "main". The search starts at index 1, so a file called just ".png" has no extension.
    for (size_t dot = name.find('.', 1); dot != std::string::npos; dot = name.find('.', dot + 1)) {
        std::string ext = name.substr(dot);
        if (kinds_.count(ext)) return ext;
    }
    return {};
}

std::optional<AssetKind> BundlePacker::KindFor(const fs::path& file) const {
    std::string ext = MatchedExtension(file);
    if (ext.empty()) return std::nullopt;
    // at() cannot throw here, since a non-empty result of MatchedExtension is a key of kinds_.
    return kinds_.at(ext);
}

std::string BundlePacker::NameFor(const fs::path& relative) const {
    std::string name = relative.generic_string();
    std::string ext = MatchedExtension(relative);
    // The extension came from a lower-cased copy, but its length fits the original too:
    // "View/Main.LUA" loses 4 of its 13 characters and keeps its own case.
    if (!ext.empty() && name.size() > ext.size()) name.resize(name.size() - ext.size());
    return name;
}

// An explicit kind wins over the extension, so a file with an unmapped extension can be added if
// its kind is given. The contents are not looked at here; duplicates and broken data come to light
// in Build.
bool BundlePacker::AddFile(const fs::path& file, std::string name, std::optional<AssetKind> kind,
                           std::string* error) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return Fail(error, "not a file: " + file.string());
    if (!kind) kind = KindFor(file);
    if (!kind) return Fail(error, "no asset kind for the extension of " + file.string());
    if (name.empty()) name = NameFor(file.filename());
    if (name.empty() || name.size() > bundle_format::kMaxNameLength)
        return Fail(error, "bad asset name for " + file.string());
    inputs_.push_back({file, std::move(name), *kind, std::nullopt});
    return true;
}

bool BundlePacker::AddDirectory(const fs::path& dir, std::string* error) {
    return AddDirectory(dir, std::string(), error);
}

bool BundlePacker::AddData(std::string name, AssetKind kind, std::vector<uint8_t> data, std::string* error) {
    if (name.empty() || name.size() > bundle_format::kMaxNameLength)
        return Fail(error, "bad asset name '" + name + "'");
    // The engaged data member, not the empty path, is what tells Build to skip reading a file.
    inputs_.push_back({{}, std::move(name), kind, std::move(data)});
    return true;
}

bool BundlePacker::AddDirectory(const fs::path& dir, const std::string& prefix, std::string* error) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return Fail(error, "not a folder: " + dir.string());
    std::vector<fs::path> files;
    // The error_code forms end the walk on a listing error instead of throwing; the check after
    // the loop then tells a failed walk from a finished one.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.filename().string().starts_with(".")) {
            // Skipping the entry alone would still descend into it, so a hidden folder must also
            // have its recursion turned off. Hidden entries leave no warning.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) files.push_back(p);
    }
    if (ec) return Fail(error, "cannot list " + dir.string() + ": " + ec.message());
    // Directory iteration order is unspecified; sorting makes the order of inputs, and of the
    // warnings, repeatable.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        fs::path rel = fs::relative(f, dir, ec);
        auto kind = KindFor(f);
        if (!kind) {
            warnings_.push_back("skipped (no asset kind): " + rel.generic_string());
            continue;
        }
        // The name must be built from the relative path here, because AddFile falls back to the
        // bare file name and would lose the subfolders.
        std::string name = NameFor(rel);
        if (!prefix.empty()) name = prefix + "/" + name;
        if (!AddFile(f, std::move(name), kind, error)) return false;
    }
    return true;
}

bool BundlePacker::AddList(const fs::path& listFile, std::string* error) {
    std::ifstream in(listFile);
    if (!in) return Fail(error, "cannot read the list " + listFile.string());
    fs::path base = listFile.parent_path();
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Lists saved with CRLF line ends would otherwise carry the '\r' into the last column,
        // giving an unknown kind or a wrong file name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cols;
        std::stringstream ss(line);
        // A trailing tab adds no column, so "a.lua<TAB>" has one. An empty middle column does
        // count: "a.bin<TAB><TAB>Text" has three, and its empty name falls back to the file name.
        for (std::string col; std::getline(ss, col, '\t');) cols.push_back(col);
        if (cols.empty() || cols[0].empty() || cols.size() > 3)
            return Fail(error, listFile.string() + ":" + std::to_string(lineNo) +
                                   ": expected file[\\tname[\\tkind]]");
        fs::path file = fs::path(cols[0]).is_absolute() ? fs::path(cols[0]) : base / cols[0];
        std::optional<AssetKind> kind;
        if (cols.size() == 3) {
            kind = AssetKinds::FromName(cols[2]);
            if (!kind)
                return Fail(error,
                            listFile.string() + ":" + std::to_string(lineNo) + ": unknown kind " + cols[2]);
        }
        std::string name = cols.size() >= 2 ? cols[1] : std::string();
        if (!AddFile(file, name.empty() ? NameFor(fs::path(cols[0]).filename()) : name, kind, error)) {
            // AddFile's message knows nothing of the list, so the list file and line number are
            // put in front of it.
            if (error) *error = listFile.string() + ":" + std::to_string(lineNo) + ": " + *error;
            return false;
        }
    }
    return true;
}

// Each check has the form "passes || Fail(...)", so the message is written only when the check
// fails.
bool CheckAsset(AssetKind kind, const std::vector<uint8_t>& data, std::string* error) {
    std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    switch (kind) {
        case AssetKind::Text:
            return true;
        case AssetKind::Texture:
            return ImageDecoder::Probe(data) || Fail(error, "not a PNG or JPEG image (or too large)");
        case AssetKind::Template: {
            std::string why;
            return TemplateJson::Parse(text, &why).has_value() || Fail(error, "template: " + why);
        }
        case AssetKind::AudioClip:
            return WavReader::Read(data).has_value() || Fail(error, "not a readable WAV file");
        case AssetKind::ShaderVariants: {
            // The final false turns off exceptions, so bad JSON comes back as a discarded value
            // and has to be tested for.
            auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
            if (j.is_discarded() || !j.is_object()) return Fail(error, "not a JSON object");
            auto it = j.find("variants");
            // A missing "variants" member is accepted; one that is present must be an array.
            return it == j.end() || it->is_array() || Fail(error, "variants: variants must be a list");
        }
        case AssetKind::Material:
        case AssetKind::Shader:
        case AssetKind::Sprite:
        case AssetKind::Mesh:
        case AssetKind::Texture3D:
        case AssetKind::AnimatorController:
        case AssetKind::AnimationClip: {
            auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
            return (!j.is_discarded() && j.is_object()) || Fail(error, "not a JSON object");
        }
    }
    // The switch has no default label, so a value outside the listed kinds ends up here and is
    // refused.
    return Fail(error, "unknown kind");
}

std::optional<std::vector<uint8_t>> BundlePacker::Build(BundleCompression compression, uint32_t blockSize,
                                                        std::string* error) const {
    std::vector<BundleSource> sources;
    std::set<std::pair<std::string, AssetKind>> seen;
    for (const PackInput& in : inputs_) {
        // Uniqueness covers name and kind together: "icon.png" and "icon.sprite" may both be
        // called "icon", but "icon.png" and "icon.jpg" clash, as both are textures.
        if (!seen.emplace(in.name, in.kind).second) {
            Fail(error,
                 "two " + std::string(AssetKinds::Name(in.kind)) + " assets are named '" + in.name + "'");
            return std::nullopt;
        }
        // Tests whether bytes were given, not whether there are any, so an empty buffer is still
        // used. The bytes are copied because Build is const; the later move empties only this
        // copy, and Build can be run again.
        auto bytes = in.data ? in.data : ReadFile(in.file);
        const std::string source = in.data ? "'" + in.name + "'" : in.file.string();
        if (!bytes) {
            Fail(error, "cannot read " + source);
            return std::nullopt;
        }
        std::string why;
        if (!CheckAsset(in.kind, *bytes, &why)) {
            Fail(error, source + ": " + why);
            return std::nullopt;
        }
        sources.push_back({in.name, in.kind, std::move(*bytes)});
    }
    std::string why;
    std::vector<uint8_t> image = BundleWriter::Write(sources, compression, &why, blockSize);
    // An empty image is how a failed BundleWriter::Write is recognised; the reason is in why.
    if (image.empty()) {
        Fail(error, "cannot build the bundle: " + why);
        return std::nullopt;
    }
    return image;
}

bool BundlePacker::Write(const fs::path& output, BundleCompression compression, uint32_t blockSize,
                         std::string* error) const {
    std::optional<std::vector<uint8_t>> built = Build(compression, blockSize, error);
    if (!built) return false;
    const std::vector<uint8_t>& image = *built;

    std::error_code ec;
    // The error is not examined here: if the folder could not be made, opening the temporary file
    // fails and is reported below.
    if (output.has_parent_path()) fs::create_directories(output.parent_path(), ec);
    fs::path tmp = output;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
        // Without the flush, a write error could first appear in the destructor, after the check,
        // and a cut-off file would be renamed into place.
        out.flush();
        if (!out) {
            fs::remove(tmp, ec);
            return Fail(error, "cannot write " + tmp.string());
        }
    }
    fs::rename(tmp, output, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return Fail(error, "cannot move the bundle into place at " + output.string());
    }
    return true;
}

}  // namespace vessa::pack
