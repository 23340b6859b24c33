// The beat looper on a manual clock: the three beats in frame order, the release steps after them,
// a missing beat table, and script errors inside beat listeners.
#include <thread>

#include "BindingFixture.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "lua/StateToken.h"

namespace bindingtest {
namespace {

class LooperTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        vessa::Time::set_fixedDeltaTime(0.02f);
        host = vessa::GameObject::Create("LuaManager");
    }
    lua::LuaLooper* AddLooper() { return lua::LuaLooper::AddTo(host, state.get()); }
    vessa::GameObject* host = nullptr;
};

// Guards: each frame must fire FixedUpdateBeat once per fixed step (with the fixed step), then
// UpdateBeat (scaled and unscaled step), then LateUpdateBeat, in that order.
TEST_F(LooperTest, ThreeBeatsInFrameOrder) {
    Run("log = {}"
        "FixedUpdateBeat:Add(function(dt) log[#log + 1] = string.format('fixed %.2f', dt) end)"
        "UpdateBeat:Add(function(dt, udt) log[#log + 1] = string.format('update %.2f %.2f', dt, udt) end)"
        "LateUpdateBeat:Add(function() log[#log + 1] = 'late' end)");
    AddLooper();
    player->Step(0.05);  // first frame: the looper starts (fixed steps ran before its Start)
    Run("log = {}");
    vessa::Time::set_timeScale(0.5f);
    player->Step(0.08);  // scaled 0.04: two fixed steps
    EXPECT_EQ(Eval("table.concat(log, '|')").AsString(), "fixed 0.02|fixed 0.02|update 0.04 0.08|late");
    vessa::Time::set_timeScale(1.0f);
}

// Guards: listeners with an object are called with it, added listeners wait for the next fire and
// removed ones stop at once, even when changed from inside a fire.
TEST_F(LooperTest, EventTableAddRemove) {
    Run("obj = {n = 0}; function obj.tick(self) self.n = self.n + 1 end; UpdateBeat:Add(obj.tick, obj)\n"
        "late = 0; function addLate() late = late + 1 end\n"
        "function adder() UpdateBeat:Add(addLate); UpdateBeat:Remove(adder) end; UpdateBeat:Add(adder)");
    AddLooper();
    player->Step(0.02);
    EXPECT_EQ(Eval("obj.n").AsInteger(), 1);
    EXPECT_EQ(Eval("late").AsInteger(), 0);  // added during the fire: runs from the next frame
    player->Step(0.02);
    EXPECT_EQ(Eval("late").AsInteger(), 1);
    EXPECT_TRUE(Eval("UpdateBeat:Remove(obj.tick, obj) and not UpdateBeat:Remove(obj.tick, obj)").AsBool());
    player->Step(0.02);
    EXPECT_EQ(Eval("obj.n").AsInteger(), 2);
}

// Guards: an error in one listener must be logged with its script position and traceback, the
// other listeners of that beat must still run, and the looper must keep beating next frame.
TEST_F(LooperTest, ErrorInListenerIsReportedAndFrameGoesOn) {
    Run("count = 0\n"
        "UpdateBeat:Add(function() error('beat failed') end)\n"
        "UpdateBeat:Add(function() count = count + 1 end)\n"
        "lateCount = 0; LateUpdateBeat:Add(function() lateCount = lateCount + 1 end)");
    auto* looper = AddLooper();
    LogCapture log;
    player->Step(0.02);
    player->Step(0.02);
    EXPECT_EQ(Eval("count").AsInteger(), 2);
    EXPECT_EQ(Eval("lateCount").AsInteger(), 2);
    ASSERT_FALSE(log.lines.empty());
    const auto& line = log.lines.front();
    EXPECT_EQ(line.type, vessa::LogType::Exception);
    EXPECT_NE(line.text.find("test.lua:2: beat failed"), std::string::npos) << line.text;
    EXPECT_NE((line.text + line.stack).find("stack traceback:"), std::string::npos);
    EXPECT_TRUE(looper->running());
}

// Guards: a missing beat table must be reported and the looper must remove itself, while the VM
// keeps running.
TEST_F(LooperTest, MissingBeatTableRemovesTheLooper) {
    Run("FixedUpdateBeat = nil");
    LogCapture log;
    AddLooper();
    player->Step(0.02);
    player->Step(0.02);
    EXPECT_EQ(host->GetComponent<lua::LuaLooper>(), nullptr);
    EXPECT_TRUE(log.Contains("Lua table FixedUpdateBeat not exists"));
    EXPECT_TRUE(log.Contains("LuaLooper: a beat table is missing"));
    EXPECT_EQ(Eval("1 + 1").AsInteger(), 2);
}

// Guards: references dropped on other threads are freed by the update step, collected userdata by
// the late-update step, without anyone calling the release functions by hand.
TEST_F(LooperTest, ReleaseStepsRunEachFrame) {
    AddLooper();
    player->Step(0.02);
    Run("held = {}");
    auto t = state->GetTable("held");
    std::thread([h = std::move(t)]() mutable { h = {}; }).join();
    EXPECT_EQ(state->token()->PendingCount(), 1u);
    player->Step(0.02);
    EXPECT_EQ(state->token()->PendingCount(), 0u);
    lua::ByteArray bytes(std::vector<uint8_t>{1, 2, 3});
    auto weak = std::weak_ptr<std::vector<uint8_t>>(bytes.shared());
    lua::Push(state->L(), bytes);
    lua_pop(state->L(), 1);
    bytes = {};
    state->Collect();
    EXPECT_FALSE(weak.expired());  // collected, released only by the late step
    player->Step(0.02);
    EXPECT_TRUE(weak.expired());
}

// Guards: RemoveLooper must stop the beats at once (not only at the deferred destroy) and ignore
// objects without a looper.
TEST_F(LooperTest, RemoveLooper) {
    Run("n = 0; UpdateBeat:Add(function() n = n + 1 end)");
    AddLooper();
    player->Step(0.02);
    lua::LuaLooper::RemoveLooper(host);
    lua::LuaLooper::RemoveLooper(vessa::GameObject::Create("Other"));
    player->Step(0.02);
    player->Step(0.02);
    EXPECT_EQ(Eval("n").AsInteger(), 1);
    EXPECT_EQ(host->GetComponent<lua::LuaLooper>(), nullptr);
}

}  // namespace
}  // namespace bindingtest
