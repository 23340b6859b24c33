// The script surface of the resource paths and ciphers through the real binding: a script uses
// Resource.ResourcePath, Resource.EorEncrypt and AESEncryptScript the way game scripts do.
#include <gtest/gtest.h>

#include "launcher/resources/ResourceRegistration.h"
#include "lua/Binding.h"
#include "tests/launcher/resources/PathsTestSupport.h"

namespace paths_test {
namespace {

class ResourceLuaTest : public PathsFixture {
protected:
    void SetUp() override {
        PathsFixture::SetUp();
        lua::FileHook::Install(nullptr);
        state = std::make_unique<lua::State>([](lua::State& s) {
            s.SetGlobal("FIXTURES", std::string(VESSA_SOURCE_DIR) + "/tests/fixtures/paths");
            s.SetGlobal("DEFAULT_FILLER", DefaultFiller());
        });
        state->Start();
        lua::Registry reg(*state);
        RegisterLauncherResources(reg);
    }
    void TearDown() override {
        state.reset();
        lua::FileHook::Install(nullptr);
        PathsFixture::TearDown();
    }
    std::unique_ptr<lua::State> state;
};

// Guards the registration as scripts see it: which members are readable, writable or hidden, the
// byte-array forms working in place, overloads by argument count, and failures that are script
// errors (bad Base64, missing key, bad game-setting text) versus nil results.
TEST_F(ResourceLuaTest, ScriptUsesPathsAndCiphers) {
    std::string code =
        ReadText(fs::path(VESSA_SOURCE_DIR) / "tests/launcher/resources/scripts/ResourceCiphers.lua");
    ASSERT_FALSE(code.empty());
    std::vector<lua::Value> result;
    try {
        result = state->DoString(code, "@ResourceCiphers.lua");
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].AsNumber(), DefaultFiller() ? 40 : 38);  // every check ran
}

}  // namespace
}  // namespace paths_test
