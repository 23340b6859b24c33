// The loader as the VM's file hook: the VM starts from base scripts in the core bundle, scripts are
// required from every place, precompiled chunks (string.dump and luac5.3 output) load from bundles,
// and the script-visible operations work from Lua.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "lua/BaseScripts.h"
#include "script_runtime/Util.h"
#include "tests/script_runtime/RuntimeTestSupport.h"

namespace {

using Game::Vek::LuaLoader;
using runtimetest::MakeTextBundle;

class LoaderVmTest : public runtimetest::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        loader = LuaLoader::New();
    }
    // The binding's base scripts, as the core bundle must carry them.
    static std::vector<std::pair<std::string, std::string>> BaseScripts() {
        std::vector<std::pair<std::string, std::string>> out;
        for (std::string_view name : lua::BaseScripts::Names()) {
            std::string key(name.substr(0, name.size() - 4));  // without ".lua"
            out.emplace_back("System/" + key, std::string(*lua::BaseScripts::Find(name)));
        }
        return out;
    }
    // A function compiled to a binary chunk in a VM of its own. Disposing that VM disposes the
    // installed hook, so the loader is installed again afterwards.
    std::string Dump(const std::string& body) {
        std::string chunk;
        {
            lua::State helper;
            chunk = helper.DoString("return string.dump(function() " + body + " end)").front().AsString();
        }
        loader = LuaLoader::New();
        return chunk;
    }
    std::shared_ptr<LuaLoader> loader;
};

// Guards the whole read path: the VM starts from base scripts found in the core bundle, the entry
// script resolves by its key, and requires find scripts in the main bundle, an extra bundle and the
// inserted scripts; two module paths with one last segment load one script (as two modules); the
// core bundle shadows the others.
TEST_F(LoaderVmTest, VmReadsEveryPlaceThroughTheLoader) {
    auto core = BaseScripts();
    core.emplace_back("Lua/LuaCore", R"(
        local p1, p2 = require "Game.Net.Proto", require "UI.Proto"
        return p1 ~= p2 and p1.where == p2.where, p1.where, require("Logic.ExtMod").where,
               require("Inserted").where, require("Shadow")
    )");
    core.emplace_back("Shadow", "return 'core'");
    LuaLoader::SetLuaCoreLoadBundle(MakeTextBundle(core));
    LuaLoader::SetLuaLoadBundle(
        MakeTextBundle({{"Net/Proto", "return {where = 'main'}"}, {"Shadow", "return 'main'"}}));
    LuaLoader::AddExtLuaLoadBundle(MakeTextBundle({{"Logic/ExtMod", "return {where = 'ext'}"}}));
    LuaLoader::InsertLuaScriptBytes("Inserted", runtimetest::Bytes("return {where = 'inserted'}"), false);
    LuaLoader::InsertLuaScriptBytes("Shadow", runtimetest::Bytes("return 'inserted'"), false);

    lua::State& st = NewState();
    st.Start();
    ASSERT_TRUE(st.started());
    EXPECT_TRUE(Eval("type(UpdateBeat) == 'table' and Vector3 ~= nil").AsBool());
    auto r = st.DoFile("LuaCore.lua");
    ASSERT_EQ(r.size(), 5u);
    EXPECT_TRUE(r[0].AsBool());
    EXPECT_EQ(r[1].AsString(), "main");
    EXPECT_EQ(r[2].AsString(), "ext");
    EXPECT_EQ(r[3].AsString(), "inserted");
    EXPECT_EQ(r[4].AsString(), "core");
    EXPECT_NE(ErrorOf("require 'Nowhere.Nope'").find("Nowhere/Nope"), std::string::npos);
}

// Guards that bytes reach the VM unchanged: a string.dump chunk is required from a bundle and a
// precompiled entry script runs through DoFile.
TEST_F(LoaderVmTest, DumpedChunksLoadFromBundles) {
    LuaLoader::SetLuaLoadBundle(MakeTextBundle({
        {"Dumped", Dump("return {origin = 'dump', answer = 42}")},
        {"Lua/LuaCore", Dump("return 'entry from bytecode'")},
    }));
    lua::State& st = NewState();
    EXPECT_EQ(Eval("require('Dumped').answer").AsInteger(), 42);
    EXPECT_EQ(st.DoFile("LuaCore.lua").front().AsString(), "entry from bytecode");
}

// Guards the same for the output of the stand-alone compiler, luac5.3.
TEST_F(LoaderVmTest, LuacChunksLoadFromBundles) {
    std::string path = VESSA_LUAC_CHUNK;
    if (path.empty()) GTEST_SKIP() << "luac5.3 is not installed (Debian package lua5.3)";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream chunk;
    chunk << in.rdbuf();
    ASSERT_EQ(chunk.str().substr(0, 4), "\x1bLua");
    LuaLoader::AddExtLuaLoadBundle(MakeTextBundle({{"Compiled", chunk.str()}}));
    NewState();
    EXPECT_EQ(Eval("require('Tools.Compiled').answer()").AsInteger(), 42);
    EXPECT_EQ(Eval("require('Compiled').origin").AsString(), "luac");
}

// Guards the script-visible surface: inserting and reading scripts, registering a bundle, New
// replacing the installed hook, the data path and the local-file switch.
TEST_F(LoaderVmTest, ScriptVisibleOperations) {
    lua::State& st = NewState();
    st.SetGlobal("mainBundle", MakeTextBundle({{"FromBundle", "return 'bundle'"}}));
    st.SetGlobal("textAsset", vessa::Object::New<vessa::TextAsset>(std::string("return 'asset'")));
    auto r = Run(R"(
        local L = Game.Vek.LuaLoader
        L.InsertLuaScriptBytes("FromScript", "return 7", false)
        L.InsertLuaScript("FromAsset", textAsset, false)
        L.SetLuaLoadBundle(mainBundle)
        local a, b, c = require("FromScript"), require("A.FromAsset"), require("FromBundle")
        local other = L.New()
        local bytes = other:ReadFile("Dir/FromScript.lua")
        L.bExeLoadLocalFiles = true
        return a, b, c, bytes:ToLuaString(), other:ReadFile("Missing") == nil, Game.Vek.Util.DataPath,
               L.bExeLoadLocalFiles
    )");
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[0].AsInteger(), 7);
    EXPECT_EQ(r[1].AsString(), "asset");
    EXPECT_EQ(r[2].AsString(), "bundle");
    EXPECT_EQ(r[3].AsString(), "return 7");
    EXPECT_TRUE(r[4].AsBool());
    EXPECT_EQ(r[5].AsString(), Game::Vek::Util::DataPath());
    EXPECT_TRUE(r[6].AsBool());
    EXPECT_NE(lua::FileHook::Current(), loader);  // the script's loader replaced the host's
    EXPECT_NE(ErrorOf("Game.Vek.LuaLoader.InsertLuaScriptBytes('X', nil, false)").find("bytes expected"),
              std::string::npos);
}

// Guards lifetimes: disposing the VM uninstalls the hook, while the static state (here the
// read-delete switch and an inserted script) outlives it for the next VM.
TEST_F(LoaderVmTest, StaticStateOutlivesTheVm) {
    NewState();
    Run("Game.Vek.LuaLoader.SetReadDelete(true) Game.Vek.LuaLoader.InsertLuaScriptBytes('Kept', 'return 1', "
        "false)");
    state->Dispose();
    EXPECT_FALSE(lua::FileHook::Installed());
    EXPECT_TRUE(LuaLoader::readDelete());
    LuaLoader::New();
    NewState();
    EXPECT_EQ(Eval("require 'Kept'").AsInteger(), 1);
    EXPECT_FALSE(LuaLoader::HasLuaScript("Kept"));  // read once, removed: read-delete is still on
}

}  // namespace
