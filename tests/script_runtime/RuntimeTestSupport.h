// Shared pieces of the script runtime tests: bundles made in memory with the engine's bundle writer,
// the engine asset classes registered for scripts (the engine's own registration is not part of
// this folder), and a fixture with a headless Player on a manual clock and a VM that has the runtime
// registered. The fixture resets the loader's process-wide state around each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/player/Player.h"
#include "launcher/log/CustomLog.h"
#include "lua/Binding.h"
#include "script_runtime/LuaLoader.h"
#include "script_runtime/ScriptRuntimeRegistration.h"
#include "tests/lua/runner/EngineBindings.h"

namespace runtimetest {

inline std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// A bundle of assets (text assets unless a kind is given), loaded from memory.
inline vessa::AssetBundle* MakeBundle(const std::vector<vessa::BundleSource>& assets) {
    std::string error;
    auto image = vessa::BundleWriter::Write(assets, vessa::BundleCompression::Uncompressed, &error);
    EXPECT_FALSE(image.empty()) << error;
    return vessa::AssetBundle::LoadFromMemory(std::move(image));
}

inline vessa::AssetBundle* MakeTextBundle(const std::vector<std::pair<std::string, std::string>>& texts) {
    std::vector<vessa::BundleSource> assets;
    for (auto& [name, text] : texts) assets.push_back({name, vessa::AssetKind::Text, Bytes(text)});
    return MakeBundle(assets);
}

// The engine asset classes the tests hand to scripts.
inline void RegisterTestAssets(lua::Registry& reg) {
    reg.Class<vessa::AssetBundle>("VessaEngine.AssetBundle").Method("Unload", &vessa::AssetBundle::Unload);
    reg.Class<vessa::TextAsset>("VessaEngine.TextAsset").Property("text", &vessa::TextAsset::text);
    reg.Class<vessa::Texture>("VessaEngine.Texture").Property("width", &vessa::Texture::width);
    reg.Class<vessa::Texture2D>("VessaEngine.Texture2D");
    reg.Class<vessa::Sprite>("VessaEngine.Sprite");
    reg.Class<vessa::Material>("VessaEngine.Material");
    reg.Class<vessa::GameObjectTemplate>("VessaEngine.GameObjectTemplate");
}

// Empties the loader's process-wide state (it outlives every VM by design).
inline void ResetLoaderStatics() {
    Game::Vek::LuaLoader::ClearAllLuaScript();
    Game::Vek::LuaLoader::SetReadDelete(false);
    Game::Vek::LuaLoader::bExeLoadLocalFiles = false;
}

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        CustomLog::ResetForTests();
        ResetLoaderStatics();
        lua::FileHook::Install(nullptr);
        player = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
    }
    void TearDown() override {
        state.reset();
        ResetLoaderStatics();
        player.reset();
        lua::FileHook::Install(nullptr);
    }
    // A VM with the test engine, the asset classes and the runtime registered (not started).
    lua::State& NewState() {
        state = std::make_unique<lua::State>();
        lua::Registry reg(*state);
        luatest::RegisterTestEngine(reg);
        RegisterTestAssets(reg);
        RegisterScriptRuntime(reg);
        return *state;
    }
    std::vector<lua::Value> Run(const std::string& code) { return state->DoString(code, "@test.lua"); }
    lua::Value Eval(const std::string& expr) {
        auto r = Run("return " + expr);
        return r.empty() ? lua::Value() : r.front();
    }
    // The error text of a chunk that must fail (empty when it did not).
    std::string ErrorOf(const std::string& code) {
        try {
            Run(code);
        } catch (const lua::Exception& e) {
            return e.message();
        }
        return {};
    }

    std::unique_ptr<vessa::Player> player;
    std::unique_ptr<lua::State> state;
};

}  // namespace runtimetest
