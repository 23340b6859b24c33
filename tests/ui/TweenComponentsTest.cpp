// The six tween components: the shared time line (one delay, loops and reversals without a second
// delay, the end of a Once pass), the start and reset rules, styles outside the enumeration,
// durations of 0 and below, and each component's own value (rotation without wrapping, the
// unclamped factor of the Bézier and alpha tweens).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/player/Player.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UITestSupport.h"
#include "ui/TweenBezier.h"
#include "ui/TweenPosition.h"
#include "ui/TweenRotation.h"
#include "ui/TweenScale.h"
#include "ui/TweenTransform.h"
#include "ui/TweenUIAlpha.h"

namespace {

using namespace vessa;

class TweenComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = std::make_unique<Player>(std::make_unique<ManualClock>());
        Time::set_maximumDeltaTime(10);  // frames of up to a few seconds, unclamped
    }
    void TearDown() override { player.reset(); }
    void Step(double dt) { player->Step(dt); }

    // A component made on an inactive object, set up by `init`, then woken (as a template would).
    template <class T, class F>
    T* Make(F init) {
        GameObject* go = GameObject::Create(T::StaticType().name);
        go->SetActive(false);
        T* t = go->template AddComponent<T>();
        init(*t);
        go->SetActive(true);
        return t;
    }
    static TweenPosition* Setup(TweenPosition& p, TweenStyle style) {
        p.from = {0, 0, 0};
        p.to = {10, 0, 0};
        p.duration = 2;
        p.delay = 1;
        p.tweenStyle = style;
        return &p;
    }

    std::unique_ptr<Player> player;
};

TEST_F(TweenComponentsTest, EnumerationNumbers) {
    EXPECT_EQ(static_cast<int>(TweenStyle::Once), 1);
    EXPECT_EQ(static_cast<int>(TweenStyle::Loop), 2);
    EXPECT_EQ(static_cast<int>(TweenStyle::PingPhone), 3);
    EXPECT_EQ(static_cast<int>(TweenBezier::Method::Quad), 1);
    EXPECT_EQ(static_cast<int>(TweenBezier::Method::Cube), 2);
}

// Guards the Once time line: 1 s delay, 2 s pass; the end calls onTweenEnd once and disables.
TEST_F(TweenComponentsTest, OncePositionTimeLine) {
    int ends = 0;
    auto* p = Make<TweenPosition>([&](TweenPosition& p) {
        Setup(p, TweenStyle::Once);
        p.onTweenEnd = [&] { ++ends; };
    });
    Transform* t = p->transform();
    Step(0.5);  // Start: the start value; this frame's Update waits in the delay
    EXPECT_EQ(t->localPosition().x, 0.0f);
    Step(1.0);  // 1.5 s
    EXPECT_NEAR(t->localPosition().x, 2.5f, 1e-4f);
    Step(1.5);  // 3 s
    EXPECT_NEAR(t->localPosition().x, 10.0f, 1e-4f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(p->enabled());
    EXPECT_TRUE(p->isEnd());
    p->Play();  // an ended Once tween stays ended
    Step(0.5);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(t->localPosition().x, 10.0f, 1e-4f);
}

// Guards the ping-pong: back to 0 over the next 2 s without waiting for the delay again, then
// forward again; a Loop restarts at the start value the same way.
TEST_F(TweenComponentsTest, PingPongAndLoopWithoutSecondDelay) {
    auto* pp = Make<TweenPosition>([&](TweenPosition& p) { Setup(p, TweenStyle::PingPhone); });
    auto* lp = Make<TweenPosition>([&](TweenPosition& p) { Setup(p, TweenStyle::Loop); });
    std::vector<float> ping, loop;
    for (int i = 0; i < 12; ++i) {  // 0.5 s frames: 0.5 .. 6.0
        Step(0.5);
        ping.push_back(pp->transform()->localPosition().x);
        loop.push_back(lp->transform()->localPosition().x);
    }
    // 0.5: delay; 1.0: 0; then 2.5 a frame up to 10 at 3.0; the reverse pass starts at 10 and
    // runs down (no delay) to 0 at 5.5; then forward again.
    std::vector<float> wantPing = {0, 0, 2.5f, 5, 7.5f, 10, 10, 7.5f, 5, 2.5f, 0, 0};
    std::vector<float> wantLoop = {0, 0, 2.5f, 5, 7.5f, 10, 0, 2.5f, 5, 7.5f, 10, 0};
    for (size_t i = 0; i < ping.size(); ++i) {
        EXPECT_NEAR(ping[i], wantPing[i], 1e-4f) << i;
        EXPECT_NEAR(loop[i], wantLoop[i], 1e-4f) << i;
    }
    EXPECT_TRUE(pp->enabled());
    EXPECT_TRUE(lp->enabled());
}

// Guards a style outside the enumeration: the end value is written again every frame, nothing ends.
TEST_F(TweenComponentsTest, OtherStyleValueKeepsTheEndValue) {
    int ends = 0;
    auto* p = Make<TweenPosition>([&](TweenPosition& p) {
        Setup(p, TweenStyle::Once);
        p.set_intTweenStyle(7);
        p.onTweenEnd = [&] { ++ends; };
    });
    EXPECT_EQ(p->intTweenStyle(), 7);
    Step(3.5);
    Step(0.01);
    EXPECT_NEAR(p->transform()->localPosition().x, 10, 1e-4f);
    p->transform()->set_localPosition({-1, 0, 0});
    Step(0.5);
    EXPECT_NEAR(p->transform()->localPosition().x, 10, 1e-4f);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(p->enabled());
}

// Guards the start rules: tweenOnStart false applies the start value and waits for Play;
// ResetToBeginning mid-pass goes back at once and disables; onEnableReset keeps a Once tween
// enabled and restarts it on every enable.
TEST_F(TweenComponentsTest, StartResetAndEnableRules) {
    auto* p = Make<TweenPosition>([&](TweenPosition& p) {
        Setup(p, TweenStyle::Once);
        p.delay = 0;
        p.tweenOnStart = false;
    });
    p->transform()->set_localPosition({5, 5, 5});
    Step(0.5);
    EXPECT_EQ(p->transform()->localPosition(), Vector3::zero());
    EXPECT_FALSE(p->enabled());
    p->Play();
    Step(0.5);
    EXPECT_NEAR(p->transform()->localPosition().x, 2.5f, 1e-4f);
    p->ResetToBeginning();
    EXPECT_EQ(p->transform()->localPosition(), Vector3::zero());
    EXPECT_FALSE(p->enabled());
    EXPECT_EQ(p->curTime(), 0.0f);

    int ends = 0;
    auto* r = Make<TweenScale>([&](TweenScale& s) {
        s.from = {1, 1, 1};
        s.to = {2, 2, 2};
        s.onEnableReset = true;
        s.onTweenEnd = [&] { ++ends; };
    });
    Step(0.5);
    Step(1.0);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(r->enabled());
    Step(0.5);
    EXPECT_EQ(r->transform()->localScale(), Vector3(2, 2, 2));
    r->set_enabled(false);
    r->set_enabled(true);
    EXPECT_EQ(r->transform()->localScale(), Vector3(1, 1, 1));
    Step(0.5);
    EXPECT_NEAR(r->transform()->localScale().x, 1.5f, 1e-4f);
}

// Guards durations of 0 and below: the pass ends at once, forward at the end value, backward at
// the start value; never NaN.
TEST_F(TweenComponentsTest, DurationZeroAndBelowEndsThePassAtOnce) {
    for (float d : {0.0f, -1.0f}) {
        int ends = 0;
        auto* once = Make<TweenPosition>([&](TweenPosition& p) {
            Setup(p, TweenStyle::Once);
            p.delay = 0;
            p.duration = d;
            p.onTweenEnd = [&] { ++ends; };
        });
        auto* ping = Make<TweenPosition>([&](TweenPosition& p) {
            Setup(p, TweenStyle::PingPhone);
            p.delay = 0;
            p.duration = d;
        });
        Step(0.1);
        EXPECT_EQ(once->transform()->localPosition().x, 10.0f);
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(once->enabled());
        EXPECT_EQ(ping->transform()->localPosition().x, 10.0f);
        Step(0.1);
        EXPECT_EQ(ping->transform()->localPosition().x, 0.0f);
        Step(0.1);
        EXPECT_EQ(ping->transform()->localPosition().x, 10.0f);
    }
}

// Guards the rotation: Euler components blend linearly, 350 to 10 passes through 180.
TEST_F(TweenComponentsTest, RotationDoesNotTakeTheShortestPath) {
    auto* r = Make<TweenRotation>([&](TweenRotation& r) {
        r.from = {0, 350, 0};
        r.to = {0, 10, 0};
    });
    std::vector<float> seen;
    for (int i = 0; i < 3; ++i) {
        Step(0.25);
        seen.push_back(r->transform()->localEulerAngles().y);
    }
    // 350 - 340 f: 265, 180, 95, turning backwards all the way.
    EXPECT_NEAR(seen[0], 265, 1e-2f);
    EXPECT_NEAR(seen[1], 180, 1e-2f);
    EXPECT_NEAR(seen[2], 95, 1e-2f);
}

// Guards the factor: a curve above 1 stops a position tween at `to` but moves the Bézier tween
// and the alpha tween beyond their ends.
TEST_F(TweenComponentsTest, CurveAboveOneClampsOnlyWhereItShould) {
    AnimationCurve over = AnimationCurve::Linear(0, 0, 1, 1.5f);
    auto* p = Make<TweenPosition>([&](TweenPosition& p) {
        p.to = {10, 0, 0};
        p.curve = over;
    });
    auto* b = Make<TweenBezier>([&](TweenBezier& b) {
        b.to = {10, 0, 0};
        b.ControlPoint1 = {5, 0, 0};
        b.ControlPoint2 = {5, 0, 0};
        b.speedCurve = over;
    });
    auto* c = Make<TweenBezier>([&](TweenBezier& b) {
        b.to = {10, 0, 0};
        b.BesizerType = TweenBezier::Method::Cube;
        b.ControlPoint1 = {10.0f / 3, 0, 0};
        b.ControlPoint2 = {20.0f / 3, 0, 0};
    });
    auto* a = Make<TweenUIAlpha>([&](TweenUIAlpha& a) {
        a.fromAlpha = 0;
        a.toAlpha = 0.5f;
        a.curve = over;
        a.tweenStyle = TweenStyle::Once;
    });
    Step(0.1);  // Start
    Step(1.0);
    EXPECT_NEAR(p->transform()->localPosition().x, 10, 1e-4f);
    // Quad with the control point in the middle is linear: f = 1.5 gives 15.
    EXPECT_NEAR(b->transform()->localPosition().x, 15, 1e-3f);
    EXPECT_NEAR(c->transform()->localPosition().x, 10, 1e-3f);
    EXPECT_NEAR(a->gameObject()->GetComponent<CanvasGroup>()->alpha(), 0.75f, 1e-4f);
}

// Guards the alpha tween's creation rule and default: a canvas group is added, and it fades 1 to
// 0 and back, forever.
TEST_F(TweenComponentsTest, UIAlphaAddsAGroupAndPingPongs) {
    auto* a = Make<TweenUIAlpha>([](TweenUIAlpha&) {});
    CanvasGroup* g = a->gameObject()->GetComponent<CanvasGroup>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(a->canvasGroup.Get(), g);
    EXPECT_EQ(a->tweenStyle, TweenStyle::PingPhone);
    std::vector<float> seen;
    for (int i = 0; i < 10; ++i) {
        Step(0.5);
        seen.push_back(g->alpha());
    }
    std::vector<float> want = {0.5f, 0, 0, 0.5f, 1, 1, 0.5f, 0, 0, 0.5f};
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(seen[i], want[i], 1e-4f) << i;
}

// Guards TweenTransform's switches and the world-space flag; and the callback drop on destroy.
TEST_F(TweenComponentsTest, TransformSwitchesAndDestroy) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->set_position({100, 0, 0});
    auto* tt = Make<TweenTransform>([&](TweenTransform& t) {
        t.transform()->SetParent(parent->transform(), false);
        t.bTweenPosition = true;
        t.bTweenScale = true;
        t.worldSpace = true;
        t.fromPosition = {0, 0, 0};
        t.toPosition = {10, 0, 0};
        t.fromScale = {1, 1, 1};
        t.toScale = {3, 3, 3};
        t.fromRotation = {0, 90, 0};
        t.toRotation = {0, 90, 0};
        t.onTweenEnd = [] {};
    });
    Step(0.5);
    EXPECT_NEAR(tt->transform()->position().x, 5, 1e-4f);
    EXPECT_NEAR(tt->transform()->localScale().x, 2, 1e-4f);
    EXPECT_NEAR(tt->transform()->localEulerAngles().y, 0, 1e-4f);  // rotation switched off
    tt->gameObject()->SetActive(false);
    Object::DestroyImmediate(tt);
    SUCCEED();
}

}  // namespace
