// The loader's script surface through the real binding: a script makes a request, starts it, polls
// it while the Player steps, reads the result fields and disposes it, the way the game's scripts
// and the core-bundle caller do; and the housekeeping refuses a path out of its folder.
#include <filesystem>

#include "launcher/resources/ResourcePath.h"
#include "lua/Binding.h"
#include "tests/launcher/LauncherTestRegistration.h"
#include "tests/launcher/loader/LoaderTestSupport.h"
#include "tests/lua/runner/EvalVm.h"
#include "tests/support/FrameWait.h"

namespace loader_test {
namespace {

class LoaderLuaTest : public LoaderFixture {
protected:
    void SetUp() override {
        LoaderFixture::SetUp();
        vm = std::make_unique<luatest::EvalVm>(&launcher_test::RegisterLauncherLibraries, "@loader_test.lua");
    }
    void TearDown() override {
        vm.reset();
        LoaderFixture::TearDown();
    }
    lua::Value Eval(const std::string& code) { return vm->Eval(code); }
    std::unique_ptr<luatest::EvalVm> vm;
};

// Guards the script-visible request: fields readable and writable, the start through Instance, the
// poll of isDone, the bundle and bytes handed over, Dispose, and a refused ".." deletion.
TEST_F(LoaderLuaTest, ScriptLoadsPollsAndDisposes) {
    Bytes plain = MakeBundle({{"Lua/LuaCore", "return 42"}});
    AddPackagedBundle("lua/luacore", plain, Cipher::Xor);
    Start(Cipher::Xor);
    Eval(R"(
        local M = Resource.EncryptLoadManager
        assert(M.Instance ~= nil and M.Instance.isEncrypt == true)
        assert(M.DecodeStreamAssetFolderName == "DecodeStreamAsset/")
        req = Resource.EncryptLoadInfo.NewLoadBundle("lua/luacore", nil)
        assert(req.suffix == ".assetbundle" and req.loadInfoType == 1 and req.bValid)
        req.loadMode = 2
        req:StartLoadAssetBundle()
    )");
    ASSERT_TRUE(vessa::test::StepUntil(*player, [&] { return Eval("return req.isDone").AsBool(); }));
    lua::Value checked = Eval(R"(
        assert(req.bundle ~= nil, "bundle")
        assert(req.error == nil, "error")
        assert(req.progress == 1)
        local n = #req.bytes
        req.bundle = nil   -- writable
        req:Dispose()
        assert(req.isDone == false and req.bValid == false and req.bytes == nil and req.loadMode == 2)
        Resource.EncryptLoadManager.DeleteDecodeStreamAssetDir("..", true)
        return n
    )");
    EXPECT_EQ(checked.AsNumber(), static_cast<double>(plain.size()));
    EXPECT_TRUE(log.Has(vessa::LogType::Error, "leaves the decoded-copy folder"));
    EXPECT_TRUE(std::filesystem::exists(Resource::ResourcePath::localPath));
}

}  // namespace
}  // namespace loader_test
