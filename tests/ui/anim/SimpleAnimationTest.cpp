// The clip player: Play()'s result, the default state made from the main clip, enable/disable
// cycles and the done notice once per play, default clips through PlayableGenInfo, the legacy and
// null clip errors, state views that start the graph, and the animator it poses.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/player/Player.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/anim/KeeperFixture.h"
#include "ui/AnimationRegistration.h"
#include "ui/PlayableGenInfo.h"
#include "ui/SimpleAnimation.h"
#include "ui/SimpleAnimationState.h"

namespace animtest {
namespace {

using vessa::AnimationClip;
using vessa::GameObject;
using vessa::WrapMode;

class ClipPlayerTest : public ::testing::Test {
public:
    void SetUp() override {
        RegisterUiAnimationTypes();
        player = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
        idle = MakeClip("idle", 1, WrapMode::Loop);
        idle->SetCurve("Arm", "Transform", "localPosition.y", vessa::AnimationCurve::Linear(0, 0, 1, 4));
        attack = MakeClip("attack", 0.25f, WrapMode::Once);
    }
    void TearDown() override { player.reset(); }
    // A model whose clip player gets `setup` before it wakes (as a template's fields would be).
    SimpleAnimation* Model(const std::function<void(SimpleAnimation&)>& setup = nullptr) {
        model = GameObject::Create("Hero");
        GameObject::Create("Arm")->transform()->SetParent(model->transform(), false);
        model->SetActive(false);
        auto* anim = model->AddComponent<SimpleAnimation>();
        if (setup) setup(*anim);
        model->SetActive(true);
        return anim;
    }
    void Step(double dt = 0.125) { player->Step(dt); }

    vessa::test::LogCapture logs;
    std::unique_ptr<vessa::Player> player;
    AnimationClip* idle = nullptr;
    AnimationClip* attack = nullptr;
    GameObject* model = nullptr;
};

// Guards the main clip without configured states: initialisation puts it in "Default", auto-play
// plays it, Play() gives false every time (also when it starts the default clip), and the animator
// it made is posed.
TEST_F(ClipPlayerTest, MainClipBecomesDefaultStateAndPlayGivesFalse) {
    SimpleAnimation* anim = Model([&](SimpleAnimation& a) { a.set_clip(idle); });
    ASSERT_TRUE(anim->initialized());
    ASSERT_TRUE(anim->states().has_value());
    EXPECT_EQ(anim->GetStatesNamesArray(), (std::vector<std::string>{"Default"}));
    EXPECT_TRUE(anim->IsPlaying("Default"));
    EXPECT_EQ(anim->animator(), model->GetComponent<vessa::Animator>());
    EXPECT_EQ(anim->intCullingMode(), 1);
    Step();
    Step();
    EXPECT_NEAR(model->transform()->Find("Arm")->localPosition().y, 0.5f, 1e-4);

    EXPECT_FALSE(anim->Play()) << "starts the default clip";
    anim->set_playAutomatically(false);
    EXPECT_FALSE(anim->Play());
    SimpleAnimation* bare = Model();
    EXPECT_FALSE(bare->Play()) << "nothing to play";
    EXPECT_EQ(bare->GetClipCount(), 0);
    EXPECT_TRUE(bare->Play("Default") == false);
}

// Guards enable/disable cycles and the done notice: disabling stops every state and the graph,
// enabling restarts the default clip; a once clip that ends stops the graph, and the next play
// restarts it, once per play.
TEST_F(ClipPlayerTest, EnableDisableCyclesAndDoneOncePerPlay) {
    SimpleAnimation* anim = Model([&](SimpleAnimation& a) { a.set_clip(attack); });
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        EXPECT_TRUE(anim->IsPlaying("Default"));
        anim->set_enabled(false);
        EXPECT_FALSE(anim->isPlaying());
        EXPECT_FALSE(anim->graph().IsPlaying());
        Step();
        anim->set_enabled(true);
        EXPECT_TRUE(anim->graph().IsPlaying());
    }
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play);
        for (int i = 0; i < 4; ++i) Step();
        EXPECT_FALSE(anim->isPlaying());
        EXPECT_FALSE(anim->graph().IsPlaying()) << "the done notice stopped the graph";
        EXPECT_FALSE(anim->graphRunning());
        EXPECT_TRUE(anim->Play("Default"));
        EXPECT_TRUE(anim->graph().IsPlaying());
    }
    // Stop() marks the keeper done without a notice; the next play still ends with one.
    anim->Stop();
    anim->Play("Default");
    for (int i = 0; i < 4; ++i) Step();
    EXPECT_FALSE(anim->graph().IsPlaying());
    // The playing animator is switched back on by a play, not by a rewind.
    anim->animator()->set_enabled(false);
    anim->Rewind();
    EXPECT_TRUE(anim->graph().IsPlaying());
    EXPECT_FALSE(anim->animator()->enabled());
    anim->Play("Default");
    EXPECT_TRUE(anim->animator()->enabled());
}

// Guards the default clip switch: with true each part plays its configured default state from
// then on; an unknown name (or false) turns auto-play off. Index reads out of range give none.
TEST_F(ClipPlayerTest, PlayableUseDefaultAnimation) {
    SimpleAnimation* known = Model([&](SimpleAnimation& a) {
        a.set_playAutomatically(false);
        a.set_states({{idle, "idle", false}, {attack, "attack", false}});
        a.set_defaultAnimationName("idle");
    });
    GameObject* first = model;
    SimpleAnimation* unknown = Model([&](SimpleAnimation& a) {
        a.set_states({{idle, "idle", false}});
        a.set_defaultAnimationName("run");
    });
    auto* info = first->AddComponent<PlayableGenInfo>();
    EXPECT_EQ(info->GetPlayable(0), nullptr) << "no list";
    info->playables = std::vector<vessa::Ref<SimpleAnimation>>{known, nullptr, unknown};
    info->PlayableUseDefaultAnimation(true);
    EXPECT_TRUE(known->playAutomatically());
    EXPECT_EQ(known->defaultAnimationClip(), idle);
    EXPECT_FALSE(unknown->playAutomatically());
    EXPECT_EQ(unknown->defaultAnimationClip(), nullptr);
    EXPECT_FALSE(known->Play());
    EXPECT_TRUE(known->IsPlaying("idle"));
    known->set_enabled(false);
    known->set_enabled(true);
    EXPECT_TRUE(known->IsPlaying("idle")) << "auto-play on enabling";
    info->PlayableUseDefaultAnimation(false);
    EXPECT_FALSE(known->playAutomatically());

    EXPECT_EQ(info->GetPlayable(-1), nullptr);
    EXPECT_EQ(info->GetPlayable(3), nullptr);
    EXPECT_EQ(info->GetPlayable(2), unknown);
    EXPECT_FALSE(info->GetAnimBundleName(0).has_value());
    info->animBundleNames = std::vector<std::string>{"anim/hero"};
    EXPECT_EQ(info->GetAnimBundleName(0).value_or(""), "anim/hero");
    EXPECT_FALSE(info->GetAnimBundleName(1).has_value());
}

// Guards the refused clips: a legacy clip and a null clip fail with their errors and add nothing;
// a refused name logs the component's failure line; removals rebuild the configured states.
TEST_F(ClipPlayerTest, LegacyAndNullClipsAreRefused) {
    SimpleAnimation* anim = Model();
    attack->set_legacy(true);
    try {
        anim->AddState("attack", attack);
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(
            e.what(),
            "Legacy clip attack cannot be used in this component. Set .legacy property to false before "
            "using this clip");
    }
    EXPECT_THROW(anim->set_clip(attack), std::invalid_argument);
    EXPECT_EQ(anim->clip(), nullptr);
    for (auto fn : {std::function<void()>([&] { anim->AddClip(nullptr, "x"); }),
                    std::function<void()>([&] { anim->RemoveClip(nullptr); })}) {
        try {
            fn();
            ADD_FAILURE();
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("clip"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(anim->GetClipCount(), 0);
    anim->AddClip(idle, "idle");
    anim->AddClip(idle, "idle");
    EXPECT_TRUE(logs.Has(vessa::LogType::Error, "SimpleAnimation AddState failed, Hero, idle"));
    anim->AddClip(idle, "idle2");
    EXPECT_EQ(anim->states()->size(), 2u);
    anim->RemoveClip(idle);
    EXPECT_EQ(anim->states()->size(), 0u);
}

// Guards the state views: they forward to the keeper, their setters restart a stopped graph,
// wrapMode is not writable, and a view of a removed state fails.
TEST_F(ClipPlayerTest, StateViewsForwardAndStartTheGraph) {
    SimpleAnimation* anim = Model([&](SimpleAnimation& a) { a.set_states({{attack, "attack", false}}); });
    anim->Play("attack");
    for (int i = 0; i < 4; ++i) Step();
    ASSERT_FALSE(anim->graph().IsPlaying());
    auto state = anim->GetState("attack");
    ASSERT_NE(state, nullptr);
    EXPECT_FLOAT_EQ(state->length(), 0.25f);
    state->set_normalizedTime(0.5f);
    EXPECT_TRUE(anim->graph().IsPlaying());
    EXPECT_FLOAT_EQ(state->time(), 0.125f);
    state->set_enabled(true);
    state->set_speed(2);
    EXPECT_FLOAT_EQ(state->length(), 0.125f);
    state->set_wrapMode(static_cast<int>(WrapMode::Loop));
    EXPECT_TRUE(logs.Has(vessa::LogType::Error, "Not Implemented"));
    EXPECT_EQ(state->wrapMode(), static_cast<int>(WrapMode::Once));
    EXPECT_EQ(anim->GetState("nope"), nullptr);
    EXPECT_EQ(anim->GetStates().size(), 1u);
    anim->RemoveState("attack");
    EXPECT_FALSE(state->isValid());
    EXPECT_THROW((void)state->time(), std::runtime_error);

    // The component's speed scales its clips' times, not its fades.
    anim->AddClip(idle, "idle");
    anim->set_speed(2);
    anim->Play("idle");
    Step();
    Step();
    EXPECT_NEAR(anim->GetStatePlayingTime("idle"), 0.25f, 1e-5);
}

// Guards the queue through the component (CrossFadeQueued, PlayQueued) and Sample with a zero delta.
TEST_F(ClipPlayerTest, QueuedCallsAndSample) {
    SimpleAnimation* anim = Model([&](SimpleAnimation& a) {
        a.set_states({{attack, "attack", false}, {idle, "idle", false}});
    });
    anim->Play("attack");
    anim->CrossFadeQueued("idle", 0.125f, SimpleAnimationPlayable::kQueueCompleteOthers);
    EXPECT_TRUE(anim->IsPlaying("attack"));
    EXPECT_EQ(anim->GetStatesNamesArray().back(), "idleQueued Clone");
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_TRUE(anim->IsPlaying("idle")) << "its queued copy plays";
    anim->PlayQueued("attack", SimpleAnimationPlayable::kQueuePlayNow);
    anim->Sample();
    EXPECT_TRUE(anim->IsPlaying("attack"));
    EXPECT_FALSE(anim->IsPlaying("idle"));
}

}  // namespace
}  // namespace animtest
