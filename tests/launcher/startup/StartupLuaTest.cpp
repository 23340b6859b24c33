// The launcher component's script surface through the real binding: the instance, the read-only
// values, the writable scene values, the capture switches, and the review flag kept from scripts.
#include "lua/Binding.h"
#include "tests/launcher/LauncherTestRegistration.h"
#include "tests/launcher/startup/StartupTestSupport.h"
#include "tests/lua/runner/EvalVm.h"

namespace startup_test {
namespace {

class StartupLuaTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        vm = std::make_unique<luatest::EvalVm>(&launcher_test::RegisterLauncherLibraries, "@startup_test.lua");
    }
    void TearDown() override {
        vm.reset();
        StartupFixture::TearDown();
    }
    lua::Value Eval(const std::string& code) { return vm->Eval(code); }
    std::unique_ptr<luatest::EvalVm> vm;
};

// Guards what scripts may see and change: values read, scene values written back to the
// component, the capture armed from a script, and no way to the review flag.
TEST_F(StartupLuaTest, ScriptsReadAndWriteTheLauncherValues) {
    EXPECT_TRUE(Eval("return ApplicationStart.Instance == nil").AsBool());
    ApplicationStart* launcher = IdleLauncher();
    launcher->isInShenHeDay = true;
    EXPECT_TRUE(Eval(R"(
        local a = ApplicationStart.Instance
        assert(a ~= nil)
        assert(a.isKelp == false and a.buglyId == "" and a.uwaGo == nil)
        assert(a.intPackageType == 1 and a.networkType == 1 and a.miniGameType == 0)
        a.intPackageType = 3
        a.isUseSDK = true
        a.createRoleType = 2
        ApplicationStart.StartExecptionListen()
        ApplicationStart.MarkCSMainStart()
        local ok, v = pcall(function() return a.isInShenHeDay end)
        return not ok or v == nil
    )")
                    .AsBool());
    EXPECT_EQ(launcher->intPackageType, 3);
    EXPECT_TRUE(launcher->isUseSDK);
    EXPECT_EQ(launcher->createRoleType, 2);
    EXPECT_TRUE(launcher->isCSMainStart);
    vessa::Debug::Log("seen by the capture");
    EXPECT_EQ(launcher->errorCollectList().size(), 1u);
    EXPECT_TRUE(Eval("return TestHotCode ~= nil and TestHotCode.Test ~= nil").AsBool());
}

}  // namespace
}  // namespace startup_test
