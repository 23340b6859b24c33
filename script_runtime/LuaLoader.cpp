#include "script_runtime/LuaLoader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/assets/TextAsset.h"
#include "launcher/log/CustomLog.h"
#include "script_runtime/Util.h"

namespace Game::Vek {

namespace {

struct Static {
    vessa::Ref<vessa::AssetBundle> core;
    vessa::Ref<vessa::AssetBundle> main;
    std::vector<vessa::Ref<vessa::AssetBundle>> ext;
    std::map<std::string, std::string, std::less<>> scripts;
    bool readDelete = false;
};

Static& S() {
    static Static* s = new Static();  // outlives every VM; engine handles must not run at exit
    return *s;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void Erase(std::string& s, std::string_view part) {
    for (size_t at; (at = s.find(part)) != std::string::npos;) s.erase(at, part.size());
}

}  // namespace

std::shared_ptr<LuaLoader> LuaLoader::New() {
    auto loader = std::make_shared<LuaLoader>();
    lua::FileHook::Install(loader);
    return loader;
}

std::string LuaLoader::ScriptKey(std::string_view fileName) {
    std::string_view key = fileName;
    if (key.size() >= 4 && key.substr(key.size() - 4) == ".lua") key.remove_suffix(4);
    if (size_t dot = key.rfind('.'); dot != std::string_view::npos) key.remove_prefix(dot + 1);
    if (size_t slash = key.rfind('/'); slash != std::string_view::npos) key.remove_prefix(slash + 1);
    return std::string(key);
}

std::optional<std::string> LuaLoader::ReadFrom(vessa::AssetBundle* bundle, const std::string& key) {
    if (!bundle) return std::nullopt;
    auto* text = bundle->LoadAsset<vessa::TextAsset>(key);
    if (!text) return std::nullopt;
    const auto& bytes = text->bytes();
    return std::string(bytes.begin(), bytes.end());
}

std::optional<std::string> LuaLoader::ReadFile(std::string_view fileName) {
    Static& s = S();
    const std::string key = ScriptKey(fileName);
    std::optional<std::string> found = ReadFrom(s.core.Get(), key);
    if (!found) found = ReadFrom(s.main.Get(), key);
    for (size_t i = 0; !found && i < s.ext.size(); ++i) found = ReadFrom(s.ext[i].Get(), key);
    auto it = s.scripts.find(key);
    if (!found && it != s.scripts.end()) found = it->second;
    // Whatever the outcome: a script read once is not served from the inserted scripts again.
    if (s.readDelete && it != s.scripts.end()) s.scripts.erase(it);
    return found;
}

void LuaLoader::Dispose() {
    for (auto& [name, ref] : added_)
        if (vessa::AssetBundle* b = ref.Get()) b->Unload(true);
    added_.clear();
}

void LuaLoader::SetLuaCoreLoadBundle(vessa::AssetBundle* bundle) {
    S().core = bundle;
}
void LuaLoader::SetLuaLoadBundle(vessa::AssetBundle* bundle) {
    S().main = bundle;
}

void LuaLoader::AddExtLuaLoadBundle(vessa::AssetBundle* bundle) {
    if (!bundle) return;
    auto& ext = S().ext;
    if (std::none_of(ext.begin(), ext.end(), [&](const auto& r) { return r.Get() == bundle; }))
        ext.emplace_back(bundle);
}

void LuaLoader::RemoveExtLuaLoadBundle(vessa::AssetBundle* bundle) {
    if (!bundle) return;
    auto& ext = S().ext;
    auto it = std::find_if(ext.begin(), ext.end(), [&](const auto& r) { return r.Get() == bundle; });
    if (it != ext.end()) ext.erase(it);
}

void LuaLoader::ClearAllExtLuaLoadBundle() {
    S().ext.clear();
}

void LuaLoader::InsertLuaScript(const std::string& key, vessa::Object* content, bool replace) {
    auto* text =
        content && content->Is<vessa::TextAsset>() ? static_cast<vessa::TextAsset*>(content) : nullptr;
    if (!text) {
        CustomLog::LogerError("error: can not cast lua text file:" + key);
        return;
    }
    auto& scripts = S().scripts;
    auto it = scripts.find(key);
    if (it != scripts.end() && !replace) {
        CustomLog::LogerError("error: exits sample lua file:" + key);
        return;
    }
    scripts[key] = std::string(text->bytes().begin(), text->bytes().end());
}

void LuaLoader::InsertLuaScriptBytes(const std::string& key, std::span<const uint8_t> bytes, bool replace) {
    auto& scripts = S().scripts;
    if (scripts.count(key) && !replace) {
        CustomLog::LogerError("error: exits sample file:" + key);
        return;
    }
    scripts[key] = std::string(bytes.begin(), bytes.end());
}

void LuaLoader::RemoveLuaScript(std::string_view key) {
    auto& scripts = S().scripts;
    if (auto it = scripts.find(key); it != scripts.end()) scripts.erase(it);
}

void LuaLoader::ClearAllLuaScript() {
    Static& s = S();
    if (auto* b = s.core.Get()) b->Unload(false);
    if (auto* b = s.main.Get()) b->Unload(false);
    for (auto& r : s.ext)
        if (auto* b = r.Get()) b->Unload(false);
    s.core = nullptr;
    s.main = nullptr;
    s.ext.clear();
    s.scripts.clear();
}

void LuaLoader::SetReadDelete(bool value) {
    S().readDelete = value;
}

void LuaLoader::AddBundle(const std::string& bundleName) {
    std::string lower = Lower(bundleName);
    std::string path = Util::DataPath() + lower;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return;
    vessa::AssetBundle* bundle = vessa::AssetBundle::LoadFromFile(path);
    if (!bundle) return;
    std::string name = lower;
    Erase(name, "lua/");
    Erase(name, ".vessa3d");
    auto& slot = added_[name];
    // A second bundle under one name replaces the first; the first is not leaked.
    if (vessa::AssetBundle* old = slot.Get(); old && old != bundle) old->Unload(true);
    slot = bundle;
}

vessa::AssetBundle* LuaLoader::FindAddedBundle(const std::string& name) const {
    auto it = added_.find(name);
    return it == added_.end() ? nullptr : it->second.Get();
}

vessa::AssetBundle* LuaLoader::luaCoreLoadBundle() {
    return S().core.Get();
}
vessa::AssetBundle* LuaLoader::luaLoadBundle() {
    return S().main.Get();
}

std::vector<vessa::AssetBundle*> LuaLoader::extLuaLoadBundles() {
    std::vector<vessa::AssetBundle*> out;
    for (auto& r : S().ext)
        if (auto* b = r.Get()) out.push_back(b);
    return out;
}

bool LuaLoader::HasLuaScript(std::string_view key) {
    return S().scripts.find(key) != S().scripts.end();
}
bool LuaLoader::readDelete() {
    return S().readDelete;
}

}  // namespace Game::Vek
