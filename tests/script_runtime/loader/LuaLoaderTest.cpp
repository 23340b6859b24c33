// The loader on its own: the script-key rule, the search order, the extra-bundle list, inserted
// scripts, the read-delete switch, ClearAllLuaScript, AddBundle and the data path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Application.h"
#include "script_runtime/Util.h"
#include "tests/script_runtime/RuntimeTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using Game::Vek::LuaLoader;
using runtimetest::MakeTextBundle;
using vessa::AssetBundle;

class LuaLoaderTest : public runtimetest::RuntimeTest {
protected:
    std::string Read(std::string_view name) {
        auto bytes = loader.ReadFile(name);
        return bytes ? *bytes : "<null>";
    }
    LuaLoader loader;
};

// Guards the key rule: ".lua" dropped only as an exact suffix, then the text after the last "."
// and after the last "/"; module paths that share a last segment share a key.
TEST_F(LuaLoaderTest, ScriptKeyRule) {
    const std::pair<const char*, const char*> cases[] = {
        {"LuaCore.lua", "LuaCore"},
        {"LuaCore", "LuaCore"},
        {"LuaCore.LUA", "LUA"},
        {"Logic/View/MainView", "MainView"},
        {"a.b/c", "c"},
        {"Game/Net/Proto", "Proto"},
        {"UI/Proto", "Proto"},
        {"x.lua.lua", "lua"},
        {"a.b/c.d/e", "e"},
        {"dir/file.lua", "file"},
        {".lua", ""},
        {"", ""},
    };
    for (auto& [name, key] : cases) EXPECT_EQ(LuaLoader::ScriptKey(name), key) << name;
}

// Guards the search order: core bundle, main bundle, extra bundles in list order, inserted
// scripts; the first place holding the key wins, and a bundle unloaded elsewhere counts as absent.
TEST_F(LuaLoaderTest, SearchOrder) {
    enum : unsigned {
        kCore = 1,
        kMain = 2,
        kExt1 = 4,
        kExt2 = 8,
        kInserted = 16,
        kCoreGone = 32,
        kExt1Gone = 64
    };
    struct Case {
        unsigned places;
        const char* expected;
    };
    const Case cases[] = {
        {kCore | kMain | kExt1 | kExt2 | kInserted, "core"},
        {kMain | kExt1 | kExt2 | kInserted, "main"},
        {kExt1 | kExt2 | kInserted, "ext1"},
        {kExt2 | kInserted, "ext2"},
        {kExt1 | kExt2, "ext1"},
        {kInserted, "inserted"},
        {0, "<null>"},
        {kCore | kCoreGone | kMain, "main"},
        {kExt1 | kExt1Gone | kExt2, "ext2"},
        {kCore | kCoreGone | kInserted, "inserted"},
    };
    for (const Case& c : cases) {
        auto bundle = [&](unsigned bit, const char* text) {
            return MakeTextBundle({{"Scripts/Mod", (c.places & bit) ? text : "-- other"}, {"Other", "x"}});
        };
        AssetBundle* core = bundle(kCore, "core");
        AssetBundle* ext1 = bundle(kExt1, "ext1");
        LuaLoader::SetLuaCoreLoadBundle((c.places & kCore) ? core : nullptr);
        LuaLoader::SetLuaLoadBundle((c.places & kMain) ? bundle(kMain, "main") : nullptr);
        if (c.places & kExt1) LuaLoader::AddExtLuaLoadBundle(ext1);
        if (c.places & kExt2) LuaLoader::AddExtLuaLoadBundle(bundle(kExt2, "ext2"));
        if (c.places & kInserted)
            LuaLoader::InsertLuaScriptBytes("Mod", runtimetest::Bytes("inserted"), false);
        if (c.places & kCoreGone) core->Unload(true);
        if (c.places & kExt1Gone) ext1->Unload(true);
        EXPECT_EQ(Read("Scripts.Mod.lua"), c.expected) << "places " << c.places;
        runtimetest::ResetLoaderStatics();
    }
}

// Guards the extra list: no duplicates, null ignored, removing an unlisted bundle changes nothing,
// clearing unloads nothing.
TEST_F(LuaLoaderTest, ExtraBundleList) {
    AssetBundle* a = MakeTextBundle({{"A", "a"}});
    AssetBundle* b = MakeTextBundle({{"B", "b"}});
    LuaLoader::AddExtLuaLoadBundle(a);
    LuaLoader::AddExtLuaLoadBundle(a);
    LuaLoader::AddExtLuaLoadBundle(nullptr);
    LuaLoader::RemoveExtLuaLoadBundle(b);
    EXPECT_EQ(LuaLoader::extLuaLoadBundles(), std::vector<AssetBundle*>{a});
    LuaLoader::AddExtLuaLoadBundle(b);
    EXPECT_EQ(LuaLoader::extLuaLoadBundles(), (std::vector<AssetBundle*>{a, b}));
    LuaLoader::RemoveExtLuaLoadBundle(a);
    EXPECT_EQ(Read("A"), "<null>");
    EXPECT_EQ(Read("B"), "b");
    LuaLoader::ClearAllExtLuaLoadBundle();
    EXPECT_TRUE(LuaLoader::extLuaLoadBundles().empty());
    EXPECT_FALSE(a->IsDestroyed());
    EXPECT_FALSE(b->IsDestroyed());
}

// Guards the insert rules and their exact refusal lines: non-text content and duplicates without
// replace are refused and keep the old entry; replace overwrites with a copy.
TEST_F(LuaLoaderTest, InsertRules) {
    vessa::test::LogCapture logs;
    auto* text = vessa::Object::New<vessa::TextAsset>(std::string("return 'asset'"));
    auto* texture = vessa::Object::New<vessa::Texture2D>(2, 2);

    LuaLoader::InsertLuaScript("K", texture, false);
    LuaLoader::InsertLuaScript("K", nullptr, false);
    EXPECT_EQ(logs.Count(vessa::LogType::Error, "error: can not cast lua text file:K"), 2u);
    EXPECT_FALSE(LuaLoader::HasLuaScript("K"));

    LuaLoader::InsertLuaScript("K", text, false);
    text->set_bytes(runtimetest::Bytes("changed later"));  // the loader keeps its own copy
    EXPECT_EQ(Read("K"), "return 'asset'");
    LuaLoader::InsertLuaScript("K", text, false);
    EXPECT_EQ(logs.Count(vessa::LogType::Error, "error: exits sample lua file:K"), 1u);
    EXPECT_EQ(Read("K"), "return 'asset'");
    LuaLoader::InsertLuaScript("K", text, true);
    EXPECT_EQ(Read("K"), "changed later");

    LuaLoader::InsertLuaScriptBytes("K", runtimetest::Bytes("bytes"), false);
    EXPECT_EQ(logs.Count(vessa::LogType::Error, "error: exits sample file:K"), 1u);
    EXPECT_EQ(Read("K"), "changed later");
    LuaLoader::InsertLuaScriptBytes("K", runtimetest::Bytes("bytes"), true);
    EXPECT_EQ(Read("K"), "bytes");
    LuaLoader::RemoveLuaScript("K");
    LuaLoader::RemoveLuaScript("K");
    EXPECT_EQ(Read("K"), "<null>");
}

// Guards the read-delete switch: a key read from a bundle still removes a same-key inserted
// script, and a key that only an inserted script had reads once.
TEST_F(LuaLoaderTest, ReadDelete) {
    LuaLoader::SetLuaLoadBundle(MakeTextBundle({{"Shared", "bundle"}}));
    LuaLoader::InsertLuaScriptBytes("Shared", runtimetest::Bytes("inserted"), false);
    LuaLoader::InsertLuaScriptBytes("Once", runtimetest::Bytes("once"), false);
    LuaLoader::SetReadDelete(true);
    EXPECT_EQ(Read("Shared"), "bundle");
    EXPECT_FALSE(LuaLoader::HasLuaScript("Shared"));
    EXPECT_EQ(Read("Once.lua"), "once");
    EXPECT_EQ(Read("Once.lua"), "<null>");
    LuaLoader::SetReadDelete(false);
    LuaLoader::InsertLuaScriptBytes("Kept", runtimetest::Bytes("kept"), false);
    EXPECT_EQ(Read("Kept"), "kept");
    EXPECT_EQ(Read("Kept"), "kept");
}

// Guards ClearAllLuaScript: every read gives null until bundles are registered again; the bundles
// are unloaded but what was loaded from them stays.
TEST_F(LuaLoaderTest, ClearAllLuaScript) {
    AssetBundle* core = MakeTextBundle({{"Core", "core"}});
    AssetBundle* ext = MakeTextBundle({{"Ext", "ext"}});
    LuaLoader::SetLuaCoreLoadBundle(core);
    LuaLoader::AddExtLuaLoadBundle(ext);
    LuaLoader::InsertLuaScriptBytes("Ins", runtimetest::Bytes("ins"), false);
    vessa::Ref<vessa::TextAsset> loaded(core->LoadAsset<vessa::TextAsset>("Core"));
    vessa::Ref<AssetBundle> coreRef(core), extRef(ext);
    EXPECT_EQ(Read("Core"), "core");

    LuaLoader::ClearAllLuaScript();
    for (const char* key : {"Core", "Ext", "Ins"}) EXPECT_EQ(Read(key), "<null>") << key;
    EXPECT_FALSE(coreRef);
    EXPECT_FALSE(extRef);
    EXPECT_NE(loaded.Get(), nullptr);
    EXPECT_EQ(LuaLoader::luaCoreLoadBundle(), nullptr);

    LuaLoader::SetLuaLoadBundle(MakeTextBundle({{"Core", "again"}}));
    EXPECT_EQ(Read("Core"), "again");
}

// Guards AddBundle: the bundle file under the data path (lower-cased name) is kept under the name
// without "lua/" and ".vessa3d", never serves reads, and is unloaded with all its assets when the
// hook is disposed; a missing file does nothing.
TEST_F(LuaLoaderTest, AddBundle) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("vessa_loader_" + std::to_string(::getpid()));
    fs::create_directories(root / "persistent" / "luaframework" / "lua");
    vessa::Application::set_platform(vessa::RuntimePlatform::Android);
    vessa::Application::SetPaths((root / "data").string(), (root / "persistent").string(), "", "");
    {
        std::string error;
        auto image = vessa::BundleWriter::Write({{"Logic", vessa::AssetKind::Text, runtimetest::Bytes("x")}},
                                                vessa::BundleCompression::Uncompressed, &error);
        std::ofstream(root / "persistent" / "luaframework" / "lua" / "lua_logic.vessa3d", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    loader.AddBundle("Lua/Lua_Logic.vessa3d");
    loader.AddBundle("lua/missing.vessa3d");
    AssetBundle* added = loader.FindAddedBundle("lua_logic");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(loader.FindAddedBundle("missing"), nullptr);
    EXPECT_EQ(Read("Logic"), "<null>");
    vessa::Ref<vessa::Object> asset(added->LoadAsset("Logic"));
    vessa::Ref<AssetBundle> ref(added);
    ASSERT_TRUE(asset);
    loader.Dispose();
    EXPECT_EQ(loader.FindAddedBundle("lua_logic"), nullptr);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(asset);
    vessa::Application::ResetForTests();
    fs::remove_all(root);
}

// Guards the data path by platform.
TEST_F(LuaLoaderTest, DataPathByPlatform) {
    using vessa::Application;
    using P = vessa::RuntimePlatform;
    Application::SetPaths("/app/Game_Data", "/persist", "/stream", "/tmp");
    const std::pair<P, const char*> cases[] = {
        {P::Android, "/persist/luaframework/"}, {P::IPhonePlayer, "/persist/luaframework/"},
        {P::WindowsPlayer, "/stream/"},         {P::OSXEditor, "/app/luaframework/"},
        {P::LinuxPlayer, "c:/luaframework/"},   {P::WindowsEditor, "c:/luaframework/"},
    };
    for (auto& [platform, expected] : cases) {
        Application::set_platform(platform);
        EXPECT_EQ(Game::Vek::Util::DataPath(), expected) << static_cast<int>(platform);
    }
    Application::ResetForTests();
}

}  // namespace
