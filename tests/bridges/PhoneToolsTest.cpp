// The device-tools facade from C++: the instance when the activity cannot be fetched, results posted
// by the stand-ins' native thread, the script API's packaged-file reads going through the facade,
// and the self-removing IOS_RBT_Component.
#include <gtest/gtest.h>

#include <thread>

#include "bridges/AndroidTools.h"
#include "bridges/DeviceStandIns.h"
#include "bridges/IOS_RBT_Component.h"
#include "bridges/PhoneTools.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AndroidInterop.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/NativeMessages.h"
#include "launcher/resources/PlatformTools.h"
#include "script_api/cstools/CsTools.h"
#include "tests/bridges/BridgesTestSupport.h"

namespace Game::Vek::Testing {
namespace {

using vessa::LogType;

class PhoneToolsTest : public BridgesTest {};

// Swaps the engine's player class for one without the current-activity field, so reading the
// activity fails as a broken interop would, and puts the real one back afterwards.
class BrokenPlayerClass {
public:
    BrokenPlayerClass() : real_(vessa::AndroidInterop::FindClass(vessa::AndroidInterop::kPlayerClass)) {
        vessa::AndroidInterop::RegisterClass(vessa::AndroidInterop::kPlayerClass,
                                             std::make_shared<vessa::JavaClass>());
    }
    ~BrokenPlayerClass() { vessa::AndroidInterop::RegisterClass(vessa::AndroidInterop::kPlayerClass, real_); }

private:
    std::shared_ptr<vessa::JavaClass> real_;
};

// Guards the mended fault: a failed activity fetch left a half-made facade (no activity) as the
// instance. Now nothing is attached or kept, the failure is logged once, and the next read, once
// the activity can be read, makes a working facade on the same object.
TEST_F(PhoneToolsTest, FailedActivityFetchLeavesNoInstance) {
    {
        BrokenPlayerClass broken;
        EXPECT_EQ(PhoneTools::Instance(), nullptr);
        EXPECT_EQ(log_->Count(LogType::Error, "----AndroidCall Exception----: java.lang.NoSuchFieldError"),
                  1u);
        vessa::GameObject* host = vessa::GameObject::Find(PhoneTools::PhoneObjName);
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->GetComponent<PhoneTools>(), nullptr) << "no half-made component";
        EXPECT_EQ(PhoneTools::Instance(), nullptr) << "still failing, still nothing kept";
    }
    PhoneTools* tools = PhoneTools::Instance();
    ASSERT_NE(tools, nullptr);
    auto* android = dynamic_cast<AndroidTools*>(tools);
    ASSERT_NE(android, nullptr);
    EXPECT_FALSE(android->activity().isNull());
    EXPECT_EQ(tools->gameObject()->GetComponents<PhoneTools>().size(), 1u);
    EXPECT_EQ(tools->GetMaxMediaVolume(), 15.0);
}

// Guards against creating engine objects with no engine world (the facade would leak and never be
// found again).
TEST_F(PhoneToolsTest, NoWorldNoFacade) {
    vessa::Device::Unmount();
    player_.reset();
    EXPECT_EQ(PhoneTools::Instance(), nullptr);
    EXPECT_TRUE(log_->Has(LogType::Error, "PhoneTools.Instance: no engine world"));
    player_ = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
    ASSERT_TRUE(vessa::Device::Mount(device_.folder()));
}

// Guards the thread hand-over: a result the Java side posts from its own thread reaches the script
// callback only in the frame's message step, on the main thread.
TEST_F(PhoneToolsTest, NativeThreadResultsReachTheCallbackOnTheMainThread) {
    vm().Run(R"(
        received = {}
        Game.Vek.PhoneTools.Instance.onMethodCallBack = function(text)
            received[#received + 1] = { text = text, main = StandIns.OnMainThread() }
        end
        Game.Vek.PhoneTools.Instance:GetBatteryStatus()
        Game.Vek.PhoneTools.Instance:GetWifiStatus()
    )");
    ASSERT_TRUE(DeviceStandIns::Instance().WaitPosted());
    EXPECT_NE(DeviceStandIns::Instance().nativeThreadId(), std::thread::id());
    EXPECT_NE(DeviceStandIns::Instance().nativeThreadId(), std::this_thread::get_id());
    vm().Run(R"(assert(#received == 0, "nothing before the frame"))");
    Step();
    vm().Run(R"(
        assert(#received == 2, "two results, got " .. #received)
        assert(received[1].main and received[2].main, "on the main thread")
        assert(received[1].text:find(ZtFixPhoneNameDefine.OnBatteryChange, 1, true), received[1].text)
        assert(received[2].text:find(ZtFixPhoneNameDefine.OnWifiChange, 1, true), received[2].text)
    )");
}

// Guards the life test of the stored callback: a result that arrives after the callback's VM is gone
// is dropped quietly instead of calling into a closed VM.
TEST_F(PhoneToolsTest, CallbackOfAClosedVmIsNotCalled) {
    vm().Run("Game.Vek.PhoneTools.Instance.onMethodCallBack = function(text) error('must not run') end");
    vm_.reset();
    PhoneTools* tools = PhoneTools::Instance();
    ASSERT_NE(tools, nullptr);
    vessa::NativeMessages::Post(PhoneTools::PhoneObjName, "OnInvokeMethodCallback", "late");
    Step();
    EXPECT_EQ(log_->Count(LogType::Error, ""), 0u);
    EXPECT_EQ(vessa::NativeMessages::pendingCount(), 0u);
}

// Guards the script API's packaged-file reads: on Android they go through the facade to the
// activity (plain access to the packaged root fails), and give none when that call fails.
TEST_F(PhoneToolsTest, ScriptApiPackagedReadsGoThroughTheFacade) {
    vm();  // registers the bridges, which install the reader
    const std::string path = PackagedRoot() + "Android/lua/luacore.assetbundle";
    auto bytes = CsTools::ReadAllBytes(path);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "core bytes");
    auto asked = DeviceStandIns::Instance().CallsOf("ReadApkFileBytes");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(*asked[0].args[0].GetIf<std::string>(), "Android/lua/luacore.assetbundle");

    DeviceStandIns::Instance().Fail("ReadApkFileBytes");
    EXPECT_EQ(CsTools::ReadAllBytes(path), std::nullopt);
    EXPECT_EQ(log_->Count(LogType::Error, "----AndroidCall Exception----: "), 1u);
}

// Guards the launcher's device calls, made before any VM exists: the restart reaches the utility
// stand-in instead of logging "GenericUtil Error:", and the activity answers the launcher's calls.
TEST_F(PhoneToolsTest, LauncherPlatformToolsReachTheStandIns) {
    Game::Plugin::PlatformTools::ResetForTests();
    Game::Plugin::PlatformTools& launcher = Game::Plugin::PlatformTools::Instance();
    launcher.RestartApp(3);
    EXPECT_EQ(DeviceStandIns::Instance().state().restarts, 1);
    EXPECT_FALSE(log_->Has(LogType::Error, "GenericUtil Error:"));
    EXPECT_TRUE(launcher.isAllowReadWrite());
    launcher.CopyTextToClipboard("from launcher");
    EXPECT_EQ(DeviceStandIns::Instance().state().clipboard, "from launcher");
    EXPECT_TRUE(launcher.GetPackageInfo().has_value());
    EXPECT_EQ(log_->Count(LogType::Error, ""), 0u);
    Game::Plugin::PlatformTools::ResetForTests();
}

// Guards the component's one job: its object is gone 0.1 s after it started, not before; and the
// log methods write only the text assets that exist.
TEST_F(PhoneToolsTest, RbtComponentRemovesItsObject) {
    vessa::GameObject* go = vessa::GameObject::Create("Rbt");
    vessa::Ref<vessa::GameObject> ref(go);
    auto* rbt = go->AddComponent<IOS_RBT_Component>();
    rbt->textAssets.push_back(vessa::Object::New<vessa::TextAsset>(std::string("first")));
    rbt->textAssets.push_back(vessa::Ref<vessa::TextAsset>());
    rbt->PrintLogMethod_0();
    rbt->PrintLogMethod_1();  // holds none
    rbt->PrintLogMethod_2();  // past the end
    EXPECT_EQ(log_->Count(LogType::Log, "first"), 1u);
    EXPECT_EQ(log_->entries().size(), 1u);

    Step(2);  // started, about 0.067 s in
    EXPECT_NE(ref.Get(), nullptr);
    Step(3);  // past 0.1 s
    EXPECT_EQ(ref.Get(), nullptr);
}

}  // namespace
}  // namespace Game::Vek::Testing
