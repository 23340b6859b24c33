#include <gtest/gtest.h>

#include <thread>

#include "engine/log/Debug.h"
#include "engine/player/Player.h"
#include "launcher/log/CustomLog.h"
#include "lua/Binding.h"
#include "script_runtime/ClientErrorManager.h"
#include "script_runtime/Loom.h"
#include "script_runtime/ScriptRuntimeRegistration.h"
#include "tests/support/LogCapture.h"

using Game::Vek::Loom;

namespace {

// A VM with the runtime registered, a live dispatcher, and a manager made by the script whose
// callback records (message, type, on the main thread).
struct ClientErrorManagerTest : ::testing::Test {
    vessa::Player player{std::make_unique<vessa::ManualClock>()};
    std::unique_ptr<lua::State> state;
    std::thread::id mainThread = std::this_thread::get_id();

    void SetUp() override {
        CustomLog::ResetForTests();
        Loom::Clear();
        Loom::Create();
        player.Step(0.02);
        lua::FileHook::Install(nullptr);
        state = std::make_unique<lua::State>();
        lua::Registry reg(*state);
        RegisterScriptRuntime(reg);
        reg.Function("OnMainThread", [this] { return std::this_thread::get_id() == mainThread; });
        Run(R"(
            got = {}
            mgr = Game.Vek.ClientErrorManager.New()
            mgr:SetHandLogFunc(function(msg, stack, t)
                got[#got + 1] = {msg = msg, t = t, main = OnMainThread()}
            end)
            mgr:Register()
        )");
    }
    void TearDown() override {
        state.reset();
        Loom::Destroy();
        Loom::Clear();
    }
    lua::Value Run(const std::string& code) {
        auto r = state->DoString(code, "@test.lua");
        return r.empty() ? lua::Value() : r.front();
    }
    // Logs from a thread of its own, as a worker would.
    static void LogOffMain(vessa::LogType type, const std::string& msg) {
        std::thread([&] { vessa::Logger::Write(type, msg); }).join();
    }
    // "t@main" for each received message equal to msg.
    std::string Received(const std::string& msg) {
        return Run("local out = {} for _, g in ipairs(got) do if g.msg == '" + msg +
                   "' then out[#out + 1] = g.t .. (g.main and '@main' or '@other') end end "
                   "return table.concat(out, ',')")
            .AsString();
    }
};

// With cullNormal on, a warning from a worker never reaches the callback; an error does, in the next
// frame, on the main thread, with the type name "Error".
TEST_F(ClientErrorManagerTest, ForwardsErrorsFromWorkersOnTheMainThread) {
    LogOffMain(vessa::LogType::Warning, "w1");
    LogOffMain(vessa::LogType::Error, "e1");
    EXPECT_EQ(Received("e1"), "");  // nothing runs before the frame's drain
    player.Step(0.02);
    EXPECT_EQ(Received("w1"), "");
    EXPECT_EQ(Received("e1"), "Error@main");
}

// With cullNormal off, warnings and plain lines are forwarded under their own type names.
TEST_F(ClientErrorManagerTest, CullNormalOffForwardsEverything) {
    Run("mgr.cullNormal = false");
    LogOffMain(vessa::LogType::Warning, "w2");
    LogOffMain(vessa::LogType::Exception, "x2");
    player.Step(0.02);
    EXPECT_EQ(Received("w2"), "Warning@main");
    EXPECT_EQ(Received("x2"), "Exception@main");
}

// Register twice installs the handler once (one message, one call); UnRegister removes it, and the
// bRegister flag follows.
TEST_F(ClientErrorManagerTest, RegisterIsIdempotent) {
    Run("mgr:Register() mgr:Register()");
    LogOffMain(vessa::LogType::Error, "once");
    player.Step(0.02);
    EXPECT_EQ(Received("once"), "Error@main");
    Run("mgr:UnRegister()");
    EXPECT_FALSE(Run("return mgr.bRegister").AsBool());
    LogOffMain(vessa::LogType::Error, "after");
    player.Step(0.02);
    EXPECT_EQ(Received("after"), "");
    Run("mgr.bRegister = true");
    LogOffMain(vessa::LogType::Error, "again");
    player.Step(0.02);
    EXPECT_EQ(Received("again"), "Error@main");
}

// Replacing the callback releases the old script function (it can be collected), and so does
// ClearCallback.
TEST_F(ClientErrorManagerTest, ReplacingTheCallbackReleasesTheOldOne) {
    EXPECT_TRUE(Run(R"(
        weak = setmetatable({}, {__mode = "v"})
        do local f = function() end weak.f = f mgr:SetHandLogFunc(f) end
        mgr:SetHandLogFunc(function() end)
        collectgarbage() collectgarbage()
        return weak.f == nil
    )")
                    .AsBool());
    EXPECT_TRUE(Run(R"(
        do local g = function() end weak.g = g mgr:SetHandLogFunc(g) end
        mgr:ClearCallback()
        collectgarbage() collectgarbage()
        return weak.g == nil
    )")
                    .AsBool());
}

// Without a live dispatcher nothing is queued (nothing would ever drain it) and nothing fails.
TEST_F(ClientErrorManagerTest, ToleratesLoomBeingAbsent) {
    Loom::Destroy();
    LogOffMain(vessa::LogType::Error, "lost");
    EXPECT_EQ(Loom::QueuedCount(), 0u);
}

// A callback of a disposed VM drops messages on the logging thread, before anything is queued.
TEST_F(ClientErrorManagerTest, DeadCallbackDropsMessages) {
    auto mgr = Game::Vek::ClientErrorManager::New();
    mgr->SetHandLogFunc(state->GetFunction("tostring"));
    mgr->Register();
    state->Dispose();
    Loom::Clear();
    LogOffMain(vessa::LogType::Error, "dead");
    EXPECT_EQ(Loom::QueuedCount(), 0u);
    player.Step(0.02);
}

// A callback that fails is reported once in the engine log, and that report is not forwarded back
// to it, so a broken callback cannot call itself again frame after frame.
TEST_F(ClientErrorManagerTest, FailingCallbackDoesNotFeedItself) {
    vessa::test::LogCapture logs;
    Run("calls = 0 mgr:SetHandLogFunc(function() calls = calls + 1 error('callback broke') end)");
    LogOffMain(vessa::LogType::Error, "boom");
    for (int i = 0; i < 4; ++i) player.Step(0.02);
    EXPECT_EQ(Run("return calls").AsInteger(), 1);
    EXPECT_EQ(logs.Count(vessa::LogType::Error, "ClientErrorManager log callback failed"), 1u);
}

// The script sees one process-wide manager under Instance.
TEST_F(ClientErrorManagerTest, InstanceIsOneManager) {
    EXPECT_TRUE(
        Run("return Game.Vek.ClientErrorManager.Instance == Game.Vek.ClientErrorManager.Instance").AsBool());
    EXPECT_TRUE(Run("return Game.Vek.ClientErrorManager.Instance.cullNormal").AsBool());
}

}  // namespace
