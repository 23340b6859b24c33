#include <gtest/gtest.h>

#include "engine/player/Player.h"
#include "tests/engine/core/Recorder.h"

using namespace vessa;

namespace {

struct FixedCounter : Behaviour {
    VESSA_OBJECT(FixedCounter, Behaviour)
public:
    int fixed = 0;
    std::vector<float> dts;
    void FixedUpdate() override {
        ++fixed;
        dts.push_back(Time::deltaTime());
    }
};

// A long frame is clamped by maximumDeltaTime, so it runs a bounded number of fixed steps.
TEST(PlayerTest, FixedStepsUnderLongFrame) {
    Player player(std::make_unique<ManualClock>());
    Time::set_fixedDeltaTime(0.033333335f);
    Time::set_maximumDeltaTime(0.1f);
    auto* c = GameObject::Create("f")->AddComponent<FixedCounter>();
    player.Step(0.0);  // Start
    player.Step(5.0);  // a 5 s hitch
    EXPECT_EQ(c->fixed, 3);
    EXPECT_NEAR(Time::deltaTime(), 0.1f, 1e-6f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 5.0f, 1e-6f);
    EXPECT_FLOAT_EQ(c->dts[0], 0.033333335f);  // deltaTime inside FixedUpdate is the fixed step
    for (int i = 0; i < 30; ++i) player.Step(1.0 / 30);
    EXPECT_EQ(c->fixed, 33);  // one per 1/30 s frame, no drift
    Time::set_timeScale(0);
    player.Step(1.0);
    EXPECT_EQ(c->fixed, 33);  // paused time runs no fixed steps
}

// The frame phases run in the documented order.
TEST(PlayerTest, PhaseOrder) {
    Player player(std::make_unique<ManualClock>());
    Time::set_fixedDeltaTime(0.1f);
    std::vector<std::string> order;
    for (auto [phase, name] : std::initializer_list<std::pair<PlayerPhase, const char*>>{
             {PlayerPhase::FrameEnd, "end"}, {PlayerPhase::Render, "render"}, {PlayerPhase::FixedStep, "fixed"},
             {PlayerPhase::Messages, "messages"}, {PlayerPhase::Input, "input"}, {PlayerPhase::Gui, "gui"},
             {PlayerPhase::EndOfFrame, "eof"}, {PlayerPhase::Events, "events"}, {PlayerPhase::LateUpdate, "late"}}) {
        player.AddHook(phase, [&order, name = std::string(name)] { order.push_back(name); });
    }
    player.Post([&] { order.push_back("posted"); });
    player.Step(0.1);
    EXPECT_EQ(order, (std::vector<std::string>{"fixed", "posted", "messages", "input", "events", "late", "render",
                                               "gui", "eof", "end"}));
}

// Work posted from other threads runs on the main thread, in order.
TEST(PlayerTest, PostFromThreads) {
    Player player(std::make_unique<ManualClock>());
    std::vector<int> got;
    std::thread::id main = std::this_thread::get_id();
    bool allMain = true;
    std::thread t([&] {
        for (int i = 0; i < 100; ++i)
            player.Post([&, i] {
                got.push_back(i);
                allMain = allMain && std::this_thread::get_id() == main;
            });
    });
    t.join();
    player.Step(0.1);
    ASSERT_EQ(got.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(got[i], i);
    EXPECT_TRUE(allMain);
}

// Run stops on a quit request and delivers OnApplicationQuit once.
struct Quitter : Behaviour {
    VESSA_OBJECT(Quitter, Behaviour)
public:
    int frames = 0, quits = 0;
    void Update() override {
        if (++frames == 3) Player::Current()->RequestQuit(7);
    }
    void OnApplicationQuit() override { ++quits; }
};

TEST(PlayerTest, RunUntilQuit) {
    Player player(std::make_unique<ManualClock>());
    Time::set_targetFrameRate(30);
    auto* q = GameObject::Create("q")->AddComponent<Quitter>();
    EXPECT_EQ(player.Run(100), 7);
    EXPECT_EQ(q->frames, 3);
    EXPECT_EQ(q->quits, 1);
    EXPECT_NEAR(Time::time(), 0.1f, 1e-4f);
}

}  // namespace
