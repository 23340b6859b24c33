// The engine's tweens: the frame they start moving in, eases, completion and update callbacks,
// kill with and without completing, death with the target, durations of 0 and below, and the
// handle's active and playing states.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/player/Player.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace vessa;

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = std::make_unique<Player>(std::make_unique<ManualClock>());
        Time::set_maximumDeltaTime(10);  // frames of up to a few seconds, unclamped
    }
    void TearDown() override { player.reset(); }
    void Step(double dt) { player->Step(dt); }

    std::unique_ptr<Player> player;
};

// Guards the timing rule: made between frames, a tween moves in the next frame by that frame's
// time; its end writes the end value exactly, then update, then completion, once.
TEST_F(TweenTest, ScaleTimeLineAndCallbacks) {
    GameObject* go = GameObject::Create("Button");
    Transform* t = go->transform();
    std::vector<std::string> calls;
    Tween tw = Tweens::DOScale(t, {2, 2, 2}, 0.5f).SetEase(Ease::Linear);
    tw.OnUpdate([&] { calls.push_back("update"); }).OnComplete([&] { calls.push_back("complete"); });
    EXPECT_EQ(tw.ease(), Ease::Linear);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_TRUE(tw.IsPlaying());
    Step(0.25);
    EXPECT_NEAR(t->localScale().x, 1.5f, 1e-5f);
    tw.Pause();
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    Step(0.25);
    EXPECT_NEAR(t->localScale().x, 1.5f, 1e-5f);
    tw.Play();
    Step(0.5);  // past the end: the end value, not an overshoot
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "update", "complete"}));
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(Tweens::activeCount(), 0);
    Step(0.1);
    EXPECT_EQ(calls.size(), 3u);
}

// Guards the start frame: a tween made inside a frame (here by a completion during the tick, and
// by a component's Update) first moves in the next frame.
TEST_F(TweenTest, MadeDuringAFrameMovesFromTheNext) {
    GameObject* go = GameObject::Create("A");
    Transform* t = go->transform();
    Tween second;
    Tweens::DOScale(t, {2, 2, 2}, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
        second = Tweens::DOScale(t, {4, 4, 4}, 0.2f).SetEase(Ease::Linear);
    });
    Step(0.1);
    EXPECT_EQ(t->localScale().x, 2.0f);
    ASSERT_TRUE(second.IsActive());
    EXPECT_EQ(second.elapsed(), 0.0f);
    Step(0.1);
    EXPECT_NEAR(t->localScale().x, 3.0f, 1e-5f);
}

// Guards kill: without completing, neither end value nor completion; with it, both; a kill from
// inside its own completion does nothing more.
TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    Transform* t = GameObject::Create("A")->transform();
    int completed = 0;
    Tween a = Tweens::DOScale(t, {3, 3, 3}, 1.0f).OnComplete([&] { ++completed; });
    Step(0.5);
    float mid = t->localScale().x;
    a.Kill();
    EXPECT_FALSE(a.IsActive());
    Step(0.5);
    EXPECT_EQ(t->localScale().x, mid);
    EXPECT_EQ(completed, 0);

    Tween b;
    b = Tweens::DOScale(t, {5, 5, 5}, 1.0f).OnComplete([&] {
        ++completed;
        b.Kill(true);
    });
    b.Kill(true);
    EXPECT_EQ(t->localScale().x, 5.0f);
    EXPECT_EQ(completed, 1);
    a.Kill(true);  // already over: harmless
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::activeCount(), 0);
}

// Guards the target rule: a tween dies with its target, without a setter call or completion.
TEST_F(TweenTest, DiesWithItsTarget) {
    GameObject* go = GameObject::Create("A");
    int sets = 0, completed = 0;
    Tween tw = Tweens::To<float>(
                   go, [] { return 0.0f; }, [&](const float&) { ++sets; }, 1.0f, 1.0f)
                   .OnComplete([&] { ++completed; });
    Step(0.1);
    EXPECT_EQ(sets, 1);
    Object::DestroyImmediate(go);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(Tweens::activeCount(), 0);
    Step(2);
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(completed, 0);
}

// Guards durations that cannot divide: 0, negative and NaN end at the first step with the end value.
TEST_F(TweenTest, DurationsOfZeroAndBelowEndAtOnce) {
    for (float d : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        float v = 0;
        int completed = 0;
        Tweens::To<float>(
            nullptr, [&] { return v; }, [&](const float& x) { v = x; }, 7.0f, d)
            .OnComplete([&] { ++completed; });
        Step(0.016);
        EXPECT_EQ(v, 7.0f) << d;
        EXPECT_EQ(completed, 1) << d;
    }
}

// Guards the default ease and the ease table's ends.
TEST_F(TweenTest, EasesMapEndsAndDefault) {
    EXPECT_EQ(Tweens::kDefaultEase, Ease::OutQuad);
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutCubic); ++e) {
        EXPECT_NEAR(EaseEvaluate(static_cast<Ease>(e), 0), 0, 1e-6f) << e;
        EXPECT_NEAR(EaseEvaluate(static_cast<Ease>(e), 1), 1, 1e-6f) << e;
    }
    EXPECT_FLOAT_EQ(EaseEvaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EaseEvaluate(Ease::InQuad, 0.5f), 0.25f);
    Vector2 p;
    Tweens::To<Vector2>(
        nullptr, [&] { return p; }, [&](const Vector2& v) { p = v; }, {1, 0}, 1.0f);
    Step(0.5);
    EXPECT_FLOAT_EQ(p.x, 0.75f);
}

// Guards the Player rule: tweens are dropped when the Player shuts down.
TEST_F(TweenTest, DroppedWithThePlayer) {
    float v = 0;
    Tween tw = Tweens::To<float>(
        nullptr, [&] { return v; }, [&](const float& x) { v = x; }, 1.0f, 1.0f);
    player.reset();
    EXPECT_EQ(Tweens::activeCount(), 0);
    EXPECT_FALSE(tw.IsActive());
    player = std::make_unique<Player>(std::make_unique<ManualClock>());
    Time::set_maximumDeltaTime(10);
    Step(2);
    EXPECT_EQ(v, 0.0f);
}

}  // namespace
