// The Lua test runner: one test case per *.lua file under the folders listed in VESSA_LUA_TEST_DIRS
// (files whose name starts with "_" are helpers, required but not run); a listed folder that does
// not exist fails the run. Each script runs as a coroutine in a fresh headless Player on a manual
// clock, with a started State, the standard preloads, the test engine classes and the `test`
// helper, and a beat looper. A script fails by raising an error. Scripts may require modules from
// their own folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/log/Logger.h"
#include "engine/player/Player.h"
#include "lua/Binding.h"
#include "tests/lua/runner/EngineBindings.h"
#include "tests/lua/runner/SteppedScript.h"
#include "tests/lua/runner/TestHelper.h"

namespace luatest {
namespace {

namespace fs = std::filesystem;

// Serves the base scripts and the files of one folder (paths never leave it).
class FolderHook : public lua::FileHook {
public:
    explicit FolderHook(fs::path dir) : dir_(std::move(dir)) {}
    std::optional<std::string> ReadFile(std::string_view name) override {
        if (auto base = lua::BaseScripts::Find(name)) return std::string(*base);
        fs::path rel(std::string{name});
        if (rel.is_absolute()) return std::nullopt;
        for (auto& part : rel)
            if (part == "..") return std::nullopt;
        if (rel.extension() != ".lua") rel += ".lua";
        std::ifstream in(dir_ / rel, std::ios::binary);
        if (!in) return std::nullopt;
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

private:
    fs::path dir_;
};

// The listed folders, in the order given (empty entries dropped).
std::vector<std::string> ListedFolders() {
    std::vector<std::string> out;
    std::string dirs = VESSA_LUA_SCRIPT_DIRS;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t bar = dirs.find('|', start);
        std::string dir = dirs.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        start = bar == std::string::npos ? dirs.size() + 1 : bar + 1;
        if (!dir.empty()) out.push_back(dir);
    }
    return out;
}

std::vector<std::string> FindScripts() {
    std::vector<std::string> out;
    for (const std::string& dir : ListedFolders()) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;  // reported by ListedFoldersExist
        for (auto& e : fs::recursive_directory_iterator(dir, ec)) {
            if (e.is_regular_file() && e.path().extension() == ".lua" &&
                e.path().filename().string()[0] != '_') {
                out.push_back(e.path().string());
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
    // The path under tests/ without ".lua": tests/lua/binding/scripts/beats.lua -> lua_binding_scripts_beats.
    fs::path p(info.param);
    std::error_code ec;
    fs::path rel = fs::relative(p, fs::path(VESSA_SOURCE_DIR) / "tests", ec);
    if (ec || rel.empty() || *rel.begin() == "..") rel = p.filename();
    return CaseName(rel.replace_extension().string());
}

class LuaScript : public testing::TestWithParam<std::string> {};

// Guards: whatever the script checks; the runner itself guarantees a fresh VM and scene per script
// and a bounded run (simulated time and frame count both capped).
TEST_P(LuaScript, Passes) {
    constexpr double kMaxSimulatedSeconds = 600;
    constexpr int kMaxFrames = 100000;
    const fs::path script(GetParam());

    LogLines logs;
    int logId = vessa::Logger::AddMainThreadCallback(
        [&logs](const std::string& c, const std::string&, vessa::LogType t) {
            logs.lines.push_back(std::string(vessa::LogTypeName(t)) + ": " + c);
        });
    {
        vessa::Player player(std::make_unique<vessa::ManualClock>());
        lua::FileHook::Install(std::make_shared<FolderHook>(script.parent_path()));
        lua::State state([](lua::State& s) { s.SetGlobal("VESSA_TEST", true); });
        lua::Preloads::RegisterStandard(state);
        lua::Registry reg(state);
        RegisterTestEngine(reg);
        RegisterTestHelper(reg, logs);
        state.Start();
        lua::LuaLooper::AddTo(vessa::GameObject::Create("LuaManager"), &state);

        auto source = lua::FileHook::Current()->ReadFile(script.filename().string());
        ASSERT_TRUE(source.has_value()) << "cannot read " << script;
        RunSteppedScript(state.L(), *source, "@" + script.filename().string(),
                         [&](double dt) { player.Step(dt); }, {kMaxSimulatedSeconds, kMaxFrames});
        state.Dispose();
    }
    vessa::Logger::RemoveCallback(logId);
}

// Guards the list itself: a listed folder that is missing (moved, misspelt) fails the run instead of
// running no scripts in silence.
TEST(LuaScriptFolders, ListedFoldersExist) {
    for (const std::string& dir : ListedFolders()) {
        std::error_code ec;
        EXPECT_TRUE(fs::is_directory(dir, ec)) << "listed Lua test folder does not exist: " << dir;
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, LuaScript, testing::ValuesIn(FindScripts()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LuaScript);

}  // namespace
}  // namespace luatest
