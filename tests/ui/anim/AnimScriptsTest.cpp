// Runs every scripts/*.lua next to this file as one test case, against a test bundle holding a
// model template (an object with an Animator and a SimpleAnimation, and a child "Arm") and three
// clips, in a fresh headless Player and a VM with the engine classes and the clip player's classes
// registered as the client registers them. The script sees the bundle as the global `bundle`
// (bundle:LoadAsset(name)) and instantiates templates with template:Instantiate().
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/log/Logger.h"
#include "engine/player/Player.h"
#include "lua/Binding.h"
#include "tests/lua/runner/EngineBindings.h"
#include "tests/lua/runner/SteppedScript.h"
#include "tests/lua/runner/TestHelper.h"
#include "ui/AnimationRegistration.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

vessa::AssetBundle* ModelBundle() {
    using vessa::AssetKind;
    std::vector<vessa::BundleSource> assets = {
        {"models/Hero", AssetKind::Template, Bytes(R"({"name": "Hero", "components": [
            {"type": "Animator"},
            {"type": "SimpleAnimation", "fields": {"m_PlayAutomatically": false, "m_CullingMode": 0}}],
            "children": [{"name": "Arm"}]})")},
        {"anim/idle", AssetKind::AnimationClip, Bytes(R"({"wrapMode": "Loop", "curves": [
            {"path": "Arm", "type": "Transform", "property": "localPosition.y", "keys": [[0, 0], [1, 1]]}]})")},
        {"anim/walk", AssetKind::AnimationClip, Bytes(R"({"wrapMode": "Loop", "curves": [
            {"path": "Arm", "type": "Transform", "property": "localPosition.x", "keys": [[0, 0], [0.5, 2]]}]})")},
        {"anim/attack", AssetKind::AnimationClip, Bytes(R"({"wrapMode": "Once", "length": 0.5})")},
    };
    std::string error;
    auto image = vessa::BundleWriter::Write(assets, vessa::BundleCompression::Uncompressed, &error);
    EXPECT_FALSE(image.empty()) << error;
    return vessa::AssetBundle::LoadFromMemory(std::move(image));
}

fs::path ScriptDir() {
    return fs::path(VESSA_SOURCE_DIR) / "tests/ui/anim/scripts";
}

class AnimScript : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        RegisterUiAnimationTypes();
        logId = vessa::Logger::AddMainThreadCallback(
            [this](const std::string& c, const std::string&, vessa::LogType t) {
                logs.lines.push_back(std::string(vessa::LogTypeName(t)) + ": " + c);
            });
        lua::FileHook::Install(nullptr);
        player = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
        state = std::make_unique<lua::State>();
        state->Start();
        lua::Registry reg(*state);
        luatest::RegisterTestEngine(reg);
        reg.Class<vessa::AssetBundle>("VessaEngine.AssetBundle")
            .Method("LoadAsset", [](vessa::AssetBundle& b, std::string_view n) { return b.LoadAsset(n); });
        reg.Class<vessa::GameObjectTemplate>("VessaEngine.GameObjectTemplate")
            .Method("Instantiate", [](const vessa::GameObjectTemplate& t) { return t.Instantiate(); });
        RegisterUiAnimation(reg);
        luatest::RegisterTestHelper(reg, logs);
        state->SetGlobal("bundle", ModelBundle());
    }
    void TearDown() override {
        state.reset();
        player.reset();
        lua::FileHook::Install(nullptr);
        vessa::Logger::RemoveCallback(logId);
    }
    int logId = 0;
    luatest::LogLines logs;
    std::unique_ptr<vessa::Player> player;
    std::unique_ptr<lua::State> state;
};

// Guards: whatever each script checks, through the real binding.
TEST_P(AnimScript, Passes) {
    std::string source = luatest::ReadTextFile(ScriptDir() / GetParam());
    ASSERT_FALSE(source.empty()) << GetParam();
    luatest::RunSteppedScript(state->L(), source, "@" + GetParam(), [&](double dt) { player->Step(dt); },
                              {120, 5000});
}

std::string ScriptName(const ::testing::TestParamInfo<std::string>& info) {
    return luatest::CaseName(fs::path(info.param).stem().string());
}

INSTANTIATE_TEST_SUITE_P(Scripts, AnimScript, ::testing::ValuesIn(luatest::LuaScriptsIn(ScriptDir())),
                         ScriptName);

}  // namespace
