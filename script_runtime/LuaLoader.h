// The script file hook: the only place the VM reads script source from. A read turns the file or
// module name into a script key (".lua" dropped, then the text after the last "." and after the last
// "/") and looks the key up, first as a text asset of the core script bundle, then of the main script
// bundle, then of each extra script bundle in registration order, and last among the script bytes
// inserted at run time. The bytes go to the VM unchanged, so bundles may hold source text or
// precompiled chunks. Nothing is read from loose files.
//
// The bundles, the inserted scripts and the read-delete switch are process-wide and outlive every
// loader and VM; only ClearAllLuaScript empties them. Each VM host creates one loader (New), which
// installs itself as the binding's file hook; disposing the VM disposes it, which unloads the
// bundles it registered by name (AddBundle). Main thread only: the static state has no lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "lua/FileHook.h"

namespace Game::Vek {

class LuaLoader : public lua::FileHook {
public:
    // Creates a loader and installs it as the file hook, replacing any other for every later read.
    static std::shared_ptr<LuaLoader> New();
    LuaLoader() = default;

    // The binding's read: the script's bytes, or none.
    std::optional<std::string> ReadFile(std::string_view fileName) override;
    // The VM using this hook was disposed: unloads the bundles added with AddBundle (with what was
    // loaded from them) and forgets them.
    void Dispose() override;

    // The key a file or module name is looked up under.
    static std::string ScriptKey(std::string_view fileName);

    static void SetLuaCoreLoadBundle(vessa::AssetBundle* bundle);
    static void SetLuaLoadBundle(vessa::AssetBundle* bundle);
    // Appends unless already listed (null is ignored).
    static void AddExtLuaLoadBundle(vessa::AssetBundle* bundle);
    static void RemoveExtLuaLoadBundle(vessa::AssetBundle* bundle);
    // Empties the extra-bundle list; unloads nothing.
    static void ClearAllExtLuaLoadBundle();

    // Stores a copy of a text asset's bytes under key. Content that is not a text asset, or a key
    // already present without replace, is refused with an error line.
    static void InsertLuaScript(const std::string& key, vessa::Object* content, bool replace);
    static void InsertLuaScriptBytes(const std::string& key, std::span<const uint8_t> bytes, bool replace);
    static void RemoveLuaScript(std::string_view key);
    // Unloads the script bundles (keeping what was loaded from them), forgets them and every
    // inserted script.
    static void ClearAllLuaScript();
    // When on, every read of a key removes that key from the inserted scripts.
    static void SetReadDelete(bool value);

    // Loads "<Util.DataPath><bundleName lower-cased>" and keeps it under the name without "lua/"
    // and ".vessa3d". Reads never consult these bundles.
    void AddBundle(const std::string& bundleName);
    // The bundle AddBundle kept under that name, or null.
    vessa::AssetBundle* FindAddedBundle(const std::string& name) const;

    // Script-visible switch of the local-file route, which this build does not have.
    static inline bool bExeLoadLocalFiles = false;

    // ---- introspection ----
    static vessa::AssetBundle* luaCoreLoadBundle();
    static vessa::AssetBundle* luaLoadBundle();
    static std::vector<vessa::AssetBundle*> extLuaLoadBundles();  // live entries, in order
    static bool HasLuaScript(std::string_view key);
    static bool readDelete();

private:
    static std::optional<std::string> ReadFrom(vessa::AssetBundle* bundle, const std::string& key);

    std::map<std::string, vessa::Ref<vessa::AssetBundle>> added_;
};

}  // namespace Game::Vek
