// The graph's rules: times advance before prepare-frame, node speed scales times but not the
// prepare-frame delta, reaching the duration marks done without stopping or clamping, Play clears
// done marks, Stop and Destroy from inside a callback, mixer normalisation in the evaluation record,
// handles of reused slots, refused connections, and which graphs the frame loop advances.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/AnimationClipPlayable.h"
#include "engine/anim/AnimationMixerPlayable.h"
#include "engine/anim/AnimationPlayableOutput.h"
#include "engine/anim/ScriptPlayable.h"
#include "engine/assets/AnimationClip.h"
#include "engine/core/Object.h"
#include "engine/player/Player.h"
#include "engine/time/Time.h"

namespace vessa {
namespace {

// A script node that records what it sees and runs a step of the test inside its callbacks.
struct Probe : PlayableBehaviour {
    std::vector<double> ownTimes, inputTimes;
    std::vector<float> deltas;
    int created = 0, stops = 0;
    std::function<void(const Playable&)> onPrepare;
    void OnPlayableCreate(const Playable&) override { ++created; }
    void PrepareFrame(const Playable& p, const FrameData& info) override {
        ownTimes.push_back(p.GetTime());
        inputTimes.push_back(p.GetInput(0).GetTime());
        deltas.push_back(info.deltaTime);
        if (onPrepare) onPrepare(p);
    }
    void OnGraphStop(const Playable&) override { ++stops; }
};

class PlayableGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = std::make_unique<Player>(std::make_unique<ManualClock>());
        clip = Object::New<AnimationClip>();
        clip->set_length(1.0f);
        graph = PlayableGraph::Create("test");
        probe = std::make_shared<Probe>();
        node = ScriptPlayable::Create(graph, probe, 1);
        player1 = AnimationClipPlayable::Create(graph, clip);
        graph.Connect(player1, 0, node, 0);
        node.SetInputWeight(0, 1);
        output = AnimationPlayableOutput::Create(graph, "out", nullptr);
        output.SetSourcePlayable(node);
    }
    void TearDown() override {
        graph.Destroy();
        player.reset();
        EXPECT_EQ(PlayableGraph::LiveGraphCount(), 0);
    }

    std::unique_ptr<Player> player;
    AnimationClip* clip = nullptr;
    PlayableGraph graph;
    std::shared_ptr<Probe> probe;
    Playable node, player1;
    AnimationPlayableOutput output;
};

// Guards the order and scale rules: every node's time has advanced (by dt times the product of the
// speeds above it) before the prepare-frame callback, whose delta is the graph's, unscaled.
TEST_F(PlayableGraphTest, TimesAdvanceBeforePrepareFrameAndSpeedScalesOnlyTimes) {
    EXPECT_EQ(probe->created, 1);
    node.SetSpeed(2);
    graph.Evaluate(0.25f);
    ASSERT_EQ(probe->deltas.size(), 1u);
    EXPECT_FLOAT_EQ(probe->deltas[0], 0.25f);
    EXPECT_DOUBLE_EQ(probe->ownTimes[0], 0.5);
    EXPECT_DOUBLE_EQ(probe->inputTimes[0], 0.5);
    player1.SetSpeed(0.5);
    graph.Evaluate(0.25f);
    EXPECT_DOUBLE_EQ(player1.GetTime(), 0.75);
    // A paused node keeps its time, and so does what feeds it.
    node.Pause();
    graph.Evaluate(1.0f);
    EXPECT_DOUBLE_EQ(node.GetTime(), 1.0);
    EXPECT_DOUBLE_EQ(player1.GetTime(), 0.75);
    EXPECT_EQ(probe->deltas.size(), 2u) << "a paused script node is not prepared";
}

// Guards the done rule: reaching the duration marks done, time neither stops nor clamps (a looping
// clip keeps cycling in the record), and Play clears the mark. Duration defaults to the clip length.
TEST_F(PlayableGraphTest, DurationMarksDoneWithoutStoppingOrClamping) {
    for (WrapMode mode : {WrapMode::Once, WrapMode::Loop}) {
        clip->set_wrapMode(mode);
        Playable p = AnimationClipPlayable::Create(graph, clip);
        EXPECT_DOUBLE_EQ(p.GetDuration(), 1.0) << static_cast<int>(mode);
        p.Destroy();
    }
    graph.Evaluate(0.75f);
    EXPECT_FALSE(player1.IsDone());
    graph.Evaluate(0.5f);
    EXPECT_TRUE(player1.IsDone());
    EXPECT_DOUBLE_EQ(player1.GetTime(), 1.25);
    EXPECT_EQ(player1.GetPlayState(), PlayState::Playing);
    ASSERT_EQ(output.evaluation().size(), 1u);
    EXPECT_DOUBLE_EQ(output.evaluation()[0].time, 1.25);
    clip->set_wrapMode(WrapMode::Once);
    EXPECT_FLOAT_EQ(clip->WrapTime(1.25), 1.0f) << "a once clip poses its end";
    clip->set_wrapMode(WrapMode::Loop);
    EXPECT_FLOAT_EQ(clip->WrapTime(1.25), 0.25f) << "a looping clip cycles";
    player1.Play();
    EXPECT_FALSE(player1.IsDone());
    // A backward step never marks done.
    player1.SetSpeed(-1);
    graph.Evaluate(0.5f);
    EXPECT_FALSE(player1.IsDone());
}

// Guards the script node's done mark across plays of the graph: Play clears it, so a keeper that
// fires its notice when first marked done fires once per play.
TEST_F(PlayableGraphTest, PlayClearsScriptNodesDoneMarks) {
    node.SetDone(true);
    player1.SetDone(true);
    graph.Play();
    EXPECT_FALSE(node.IsDone());
    EXPECT_TRUE(player1.IsDone()) << "a clip player's mark follows its own play";
}

// Guards Stop from inside prepare-frame: the update in progress finishes (the output is still
// evaluated), the graph-stopped callbacks run once, after it; the frame loop no longer advances it.
TEST_F(PlayableGraphTest, StopInsidePrepareFrameFinishesTheUpdate) {
    graph.Play();
    int stopsSeenInside = -1;
    probe->onPrepare = [&](const Playable&) {
        graph.Stop();
        stopsSeenInside = probe->stops;
        EXPECT_FALSE(graph.IsPlaying());
    };
    player->Step(0.1);
    EXPECT_EQ(stopsSeenInside, 0);
    EXPECT_EQ(probe->stops, 1);
    EXPECT_EQ(output.evaluationCount(), 1);
    probe->onPrepare = nullptr;
    player->Step(0.1);
    EXPECT_EQ(output.evaluationCount(), 1);
    EXPECT_NEAR(player1.GetTime(), 0.1, 1e-6);
    graph.Stop();
    EXPECT_EQ(probe->stops, 1) << "stopping a stopped graph calls nothing";
}

// Guards Destroy from inside prepare-frame and node destruction from a callback: no use after free,
// every handle reads invalid at once.
TEST_F(PlayableGraphTest, DestroyInsideCallbacks) {
    probe->onPrepare = [&](const Playable& self) {
        player1.Destroy();
        EXPECT_TRUE(self.GetInput(0).IsNull());
    };
    graph.Evaluate(0.1f);
    EXPECT_FALSE(player1.IsValid());
    EXPECT_TRUE(output.evaluation().empty());
    probe->onPrepare = [&](const Playable&) { graph.Destroy(); };
    graph.Evaluate(0.1f);
    EXPECT_FALSE(graph.IsValid());
    EXPECT_FALSE(node.IsValid());
    EXPECT_FALSE(output.IsOutputValid());
    EXPECT_EQ(PlayableGraph::LiveGraphCount(), 0);
}

// Guards the mixer and the record: normalised weights are weight / sum, unnormalised are as set,
// disconnected, zero and negative inputs contribute nothing, weights multiply down the graph.
TEST_F(PlayableGraphTest, MixerWeightsInTheEvaluationRecord) {
    struct Case {
        bool normalize;
        float w0, w1, upper;
        float e0, e1;  // expected record weights, 0 = absent
    };
    const Case cases[] = {
        {true, 1, 3, 1, 0.25f, 0.75f},    {true, 0.5f, 0, 1, 1, 0}, {false, 0.5f, 0.25f, 1, 0.5f, 0.25f},
        {true, 1, 1, 0.5f, 0.25f, 0.25f}, {true, -1, 2, 1, 0, 1},   {true, 0, 0, 1, 0, 0},
    };
    AnimationClip* other = Object::New<AnimationClip>();
    for (const Case& c : cases) {
        Playable mixer = AnimationMixerPlayable::Create(graph, 2, c.normalize);
        Playable a = AnimationClipPlayable::Create(graph, clip);
        Playable b = AnimationClipPlayable::Create(graph, other);
        ASSERT_TRUE(graph.Connect(a, 0, mixer, 0));
        ASSERT_TRUE(graph.Connect(b, 0, mixer, 1));
        mixer.SetInputWeight(0, c.w0);
        mixer.SetInputWeight(1, c.w1);
        graph.Disconnect(node, 0);
        ASSERT_TRUE(graph.Connect(mixer, 0, node, 0));
        node.SetInputWeight(0, c.upper);
        graph.Evaluate(0);
        float got0 = 0, got1 = 0;
        for (auto& e : output.evaluation()) (e.clip.Get() == clip ? got0 : got1) = e.weight;
        EXPECT_FLOAT_EQ(got0, c.e0) << c.w0 << "," << c.w1;
        EXPECT_FLOAT_EQ(got1, c.e1) << c.w0 << "," << c.w1;
        graph.DestroySubgraph(mixer);
        EXPECT_FALSE(a.IsValid());
    }
}

// Guards handle identity: a handle to a destroyed node stays invalid after a new node takes its
// slot, and connections are refused for occupied ports, cycles and other graphs.
TEST_F(PlayableGraphTest, HandlesAndConnections) {
    Playable old = AnimationClipPlayable::Create(graph, clip);
    old.Destroy();
    Playable fresh = AnimationClipPlayable::Create(graph, clip);
    EXPECT_FALSE(old.IsValid());
    EXPECT_TRUE(fresh.IsValid());
    EXPECT_FALSE(old == fresh);
    old.SetTime(5);
    EXPECT_DOUBLE_EQ(fresh.GetTime(), 0);

    Playable mixer = AnimationMixerPlayable::Create(graph, 1);
    EXPECT_FALSE(graph.Connect(fresh, 0, node, 0)) << "port taken";
    EXPECT_FALSE(graph.Connect(player1, 0, mixer, 0)) << "output taken";
    EXPECT_TRUE(graph.Connect(fresh, 0, mixer, 0));
    EXPECT_EQ(node.AddInput(mixer, 0, 1), 1);
    Playable top = AnimationMixerPlayable::Create(graph, 1);
    Playable mid = AnimationMixerPlayable::Create(graph, 1);
    EXPECT_TRUE(graph.Connect(mid, 0, top, 0));
    EXPECT_FALSE(graph.Connect(top, 0, mid, 0)) << "a cycle";
    PlayableGraph second = PlayableGraph::Create();
    Playable stranger = AnimationMixerPlayable::Create(second, 1);
    EXPECT_FALSE(graph.Connect(stranger, 0, top, 0));
    second.Destroy();
    EXPECT_FALSE(stranger.IsValid());
    EXPECT_EQ(node.GetInput(5), Playable::Null());
    EXPECT_FLOAT_EQ(node.GetInputWeight(-1), 0);
}

// Guards which graphs the frame loop advances: playing ones, by scaled time in GameTime mode and
// by unscaled time in UnscaledGameTime mode; stopped and Manual graphs only by Evaluate.
TEST_F(PlayableGraphTest, FrameLoopAdvancesPlayingGraphsByTheirClock) {
    Time::set_timeScale(0.5f);
    player->Step(0.2);
    EXPECT_DOUBLE_EQ(player1.GetTime(), 0) << "not playing";
    graph.Play();
    player->Step(0.2);
    EXPECT_NEAR(player1.GetTime(), 0.1, 1e-6);
    graph.SetTimeUpdateMode(DirectorUpdateMode::UnscaledGameTime);
    player->Step(0.2);
    EXPECT_NEAR(player1.GetTime(), 0.3, 1e-6);
    graph.SetTimeUpdateMode(DirectorUpdateMode::Manual);
    player->Step(0.2);
    EXPECT_NEAR(player1.GetTime(), 0.3, 1e-6);
    graph.Evaluate(0.1f);
    EXPECT_NEAR(player1.GetTime(), 0.4, 1e-6);
    Time::set_timeScale(1);
}

// Guards the quit rule: graphs a component forgot are destroyed with the Player.
TEST_F(PlayableGraphTest, PlayerQuitDestroysGraphs) {
    PlayableGraph forgotten = PlayableGraph::Create();
    player->Shutdown();
    EXPECT_FALSE(forgotten.IsValid());
    EXPECT_FALSE(graph.IsValid());
}

}  // namespace
}  // namespace vessa
