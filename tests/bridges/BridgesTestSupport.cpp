#include "tests/bridges/BridgesTestSupport.h"

#include "bridges/AndroidHelper.h"
#include "bridges/BridgesRegistration.h"
#include "bridges/DeviceStandIns.h"
#include "bridges/TextClipboard.h"
#include "engine/core/GameObject.h"
#include "engine/log/Logger.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/NativeMessages.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "script_api/cstools/CsTools.h"
#include "tests/lua/runner/EngineBindings.h"

namespace Game::Vek::Testing {

void ResetBridgeStatics() {
    vessa::Application::ResetForTests();
    vessa::Screen::ResetForTests();
    vessa::SystemInfo::ResetForTests();
    vessa::NativeMessages::Clear();
    AndroidHelper::ResetForTests();
    TextClipboard::set_systemCopyBuffer("");
    CsTools::SetPackagedFileReader(nullptr);
    // A fresh Java side: whatever a test took away or replaced (classes, methods, the permission
    // backend) is put back.
    DeviceStandIns::Instance().Uninstall();
    DeviceStandIns::Instance().Install();
    DeviceStandIns::Instance().Reset();
}

BridgesVm::BridgesVm(const std::string& plainDir) {
    logId_ = vessa::Logger::AddMainThreadCallback(
        [this](const std::string& c, const std::string&, vessa::LogType t) {
            logs_.lines.push_back(std::string(vessa::LogTypeName(t)) + ": " + c);
        });
    lua::Preloads::RegisterStandard(state_);
    state_.Start();
    lua::Registry reg(state_);
    luatest::RegisterTestEngine(reg);
    RegisterBridges(reg);
    luatest::RegisterTestHelper(reg, logs_);
    RegisterStandIns(reg, plainDir);
}

BridgesVm::~BridgesVm() {
    state_.Dispose();
    vessa::Logger::RemoveCallback(logId_);
}

void BridgesVm::Run(const std::string& code) {
    try {
        state_.DoString(code, "@bridges.lua");
    } catch (const lua::Exception& e) {
        ADD_FAILURE() << e.what();
    }
}

std::string BridgesVm::ErrorOf(const std::string& code) {
    try {
        state_.DoString(code, "@bridges.lua");
    } catch (const lua::Exception& e) {
        return e.message();
    }
    return {};
}

void BridgesTest::SetUp() {
    lua::FileHook::Install(nullptr);
    ResetBridgeStatics();
    player_ = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
    device_.AddPackagedFile("PlatformAll/gamesetting.json", R"({"LoadVersion":"3"})");
    device_.AddPackagedFile("Android/lua/luacore.assetbundle", "core bytes");
    device_.AddPackagedFile("Android/lua/other.assetbundle", "other bytes");
    ASSERT_TRUE(device_.Write());
    ASSERT_TRUE(vessa::Device::Mount(device_.folder()));
    plainDir_ = std::filesystem::path(device_.folder()) / "plain";
    std::filesystem::create_directories(plainDir_);
    log_ = std::make_unique<vessa::test::LogCapture>();
}

void BridgesTest::TearDown() {
    vm_.reset();
    DeviceStandIns::Instance().WaitPosted();
    vessa::Device::Unmount();
    player_.reset();
    log_.reset();
    ResetBridgeStatics();
    lua::FileHook::Install(nullptr);
}

BridgesVm& BridgesTest::vm() {
    if (!vm_) vm_ = std::make_unique<BridgesVm>(plainDir_.string());
    return *vm_;
}

void BridgesTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) player_->Step(1.0 / 30.0);
}

void BridgesTest::DeliverNative() {
    ASSERT_TRUE(DeviceStandIns::Instance().WaitPosted());
    Step();
}

std::string BridgesTest::PackagedRoot() const {
    return vessa::Application::streamingAssetsPath() + "/";
}

}  // namespace Game::Vek::Testing
