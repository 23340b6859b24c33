// The VM state: construction hook, base scripts, running files and strings through the file hook,
// require, global lookups, collection and disposal.
#include <filesystem>
#include <fstream>
#include <map>

#include "BindingFixture.h"

namespace bindingtest {
namespace {

// A file hook serving scripts from a map (and the base scripts), counting every read.
class MapHook : public lua::FileHook {
public:
    std::map<std::string, std::string> files;
    std::vector<std::string> reads;
    int disposed = 0;
    std::optional<std::string> ReadFile(std::string_view name) override {
        reads.emplace_back(name);
        auto it = files.find(std::string(name));
        if (it != files.end()) return it->second;
        if (auto base = lua::BaseScripts::Find(name)) return std::string(*base);
        return std::nullopt;
    }
    void Dispose() override { ++disposed; }
};

class StateTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        hook = std::make_shared<MapHook>();
        lua::FileHook::Install(hook);
    }
    std::shared_ptr<MapHook> hook;
};

// Guards: globals set by the construction hook must exist before the first script (a base script
// included) is read, so build symbols are visible to every script.
TEST_F(StateTest, ConstructionHookRunsBeforeAnyScript) {
    size_t readsAtHook = 99;
    lua::State s([&](lua::State& st) {
        readsAtHook = hook->reads.size();
        st.SetGlobal("VESSA_ANDROID", true);
    });
    hook->files["Probe.lua"] = "return VESSA_ANDROID";
    s.Start();
    EXPECT_EQ(readsAtHook, 0u);
    EXPECT_GE(hook->reads.size(), lua::BaseScripts::Names().size());  // base scripts came through the hook
    auto r = s.DoFile("Probe.lua");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0].AsBool());
}

// Guards: DoFile must read through the hook, return the chunk's results, and turn a missing file,
// a syntax error and a runtime error into lua::Exception (with the traceback for runtime errors).
TEST_F(StateTest, DoFileResultsAndFailures) {
    hook->files["Two.lua"] = "return 1, 'two'";
    hook->files["Bad.lua"] = "return +";
    hook->files["Boom.lua"] = "local function f() error('boom') end\nf()";
    auto r = state->DoFile("Two.lua");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].AsInteger(), 1);
    EXPECT_EQ(r[1].AsString(), "two");
    EXPECT_THROW(state->DoFile("Missing.lua"), lua::Exception);
    EXPECT_THROW(state->DoFile("Bad.lua"), lua::Exception);
    try {
        state->DoFile("Boom.lua");
        FAIL() << "no exception";
    } catch (const lua::Exception& e) {
        EXPECT_NE(e.message().find("Boom.lua:1: boom"), std::string::npos) << e.message();
        EXPECT_NE(e.traceback().find("stack traceback:"), std::string::npos);
        EXPECT_NE(e.traceback().find("Boom.lua:2"), std::string::npos) << e.traceback();
    }
}

// Guards: the chunk name given to DoString must show in error positions, so script authors can
// find the failing chunk.
TEST_F(StateTest, DoStringUsesTheChunkName) {
    try {
        state->DoString("local x = nil; return x.y", "@MyChunk.lua");
        FAIL();
    } catch (const lua::Exception& e) {
        EXPECT_NE(e.message().find("MyChunk.lua:1:"), std::string::npos) << e.message();
    }
    EXPECT_EQ(state->DoString("return 6 * 7")[0].AsInteger(), 42);
}

// Guards: require must go through the hook with "." turned into "/", run a module once, and never
// read loose files or load native libraries, whatever a script does to package.path.
TEST_F(StateTest, RequireOnlyThroughTheHook) {
    hook->files["game/net/Proto"] = "loads = (loads or 0) + 1; return {name = 'proto'}";
    EXPECT_EQ(state->Require("game.net.Proto").AsTable().Get<std::string>("name"), "proto");
    state->Require("game.net.Proto");
    EXPECT_EQ(Eval("loads").AsInteger(), 1);
    EXPECT_NE(std::find(hook->reads.begin(), hook->reads.end(), "game/net/Proto"), hook->reads.end());

    auto dir = std::filesystem::temp_directory_path() / "vessa_binding_loose";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "loosemod.lua") << "return 1";
    state->SetGlobal("looseDir", dir.string());
    EXPECT_FALSE(Eval("pcall(function() package.path = looseDir .. '/?.lua'; return require('loosemod') end)")
                     .AsBool());
    EXPECT_FALSE(Eval("pcall(dofile, looseDir .. '/loosemod.lua')").AsBool());
    EXPECT_TRUE(Eval("loadfile(looseDir .. '/loosemod.lua') == nil").AsBool());
    EXPECT_TRUE(Eval("package.loadlib == nil").AsBool());
    std::filesystem::remove_all(dir);
}

// Guards: lookups must find dotted paths, log a miss only when asked, and stay raw so a strict
// guard on _G (which raises on unknown names) cannot fire outside protected mode.
TEST_F(StateTest, GlobalLookups) {
    Run("Game = {Vek = {Hello = function() return 'hi' end, Data = {}}}"
        "setmetatable(_G, {__index = function(_, k) error('undefined global ' .. k) end})");
    EXPECT_EQ(state->GetFunction("Game.Vek.Hello").Invoke<std::string>(), "hi");
    EXPECT_TRUE(state->GetTable("Game.Vek.Data").IsAlive());
    LogCapture log;
    EXPECT_FALSE(state->GetFunction("Missing.Fn", false).IsAlive());
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(state->GetFunction("NoSuchFunction").IsAlive());
    EXPECT_FALSE(state->GetTable("Game.Vek.Hello").IsAlive());  // a function is not a table
    EXPECT_TRUE(log.Contains("Lua function NoSuchFunction not exists"));
    EXPECT_TRUE(log.Contains("Lua table Game.Vek.Hello not exists"));
}

// Guards: a full collection must free unreachable script garbage, and SetTop must reset the stack.
TEST_F(StateTest, CollectAndSetTop) {
    Run("junk = {} for i = 1, 20000 do junk[i] = {i} end");
    size_t before = state->MemoryBytes();
    Run("junk = nil");
    state->Collect();
    EXPECT_LT(state->MemoryBytes(), before / 2);
    lua_pushinteger(state->L(), 1);
    lua_pushinteger(state->L(), 2);
    state->SetTop(0);
    EXPECT_EQ(state->GetTop(), 0);
}

// Guards: disposing must make every handle dead (calls and releases do nothing, also for handles
// that outlive the State object) and dispose and uninstall the file hook.
TEST_F(StateTest, DisposeKillsHandlesAndTheHook) {
    auto fn = state->GetFunction("BeatUpdate");
    auto copy = fn;
    ASSERT_TRUE(fn.IsAlive());
    state->Dispose();
    EXPECT_TRUE(state->disposed());
    EXPECT_FALSE(fn.IsAlive());
    EXPECT_FALSE(copy.IsAlive());
    EXPECT_NO_THROW(fn.Call(1, 2));
    EXPECT_EQ(fn.Invoke<int>(), 0);
    EXPECT_TRUE(state->DoString("return 1").empty());
    EXPECT_EQ(hook->disposed, 1);
    EXPECT_FALSE(lua::FileHook::Installed());
    state.reset();
    copy = {};  // released after the State object is gone: nothing to do, nothing to crash
}

// Guards: without an installed hook a State still starts from the embedded base scripts, which are
// also found by their bare script names for a host's own hook.
TEST_F(StateTest, EmbeddedBaseScripts) {
    lua::FileHook::Install(nullptr);
    lua::State s;
    s.Start();
    EXPECT_TRUE(s.started());
    EXPECT_TRUE(s.GetTable("UpdateBeat").IsAlive());
    EXPECT_TRUE(lua::BaseScripts::Find("BaseEvent").has_value());
    EXPECT_TRUE(lua::BaseScripts::Find("BaseEvent.lua").has_value());
    EXPECT_FALSE(lua::BaseScripts::Find("BaseEvent.LUA").has_value());
}

}  // namespace
}  // namespace bindingtest
