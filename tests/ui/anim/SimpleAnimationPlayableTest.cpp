// The state keeper frame by frame: cross-fades, blends, queued copies and their start times,
// wrap-once ends, the done notice; and the fault probes: a play after a queued request, a zero-time
// queued cross-fade sampled with a zero delta, the queue changing while it is walked, handles of
// reused slots, enumerators after a change, and the messages for missing names. A state's clip
// player starts moving in the frame after the state was played (the keeper plays it in that
// frame's update, after the graph advanced the times), so a state played from t reaches t + dt at
// the end of the second frame.
#include <cmath>
#include <functional>
#include <vector>

#include "tests/ui/anim/KeeperFixture.h"

namespace animtest {
namespace {

using vessa::AnimationClip;
using vessa::WrapMode;

// A keeper with clips A (once, 1 s), B (loop, 1 s), C (once, 0.25 s), L (loop, 0.5 s),
// P (ping-pong, 0.375 s) and R (once, 2 s).
class KeeperFrames : public KeeperTest {
public:
    void SetUp() override {
        KeeperTest::SetUp();
        A = Add("A", 1, WrapMode::Once);
        B = Add("B", 1, WrapMode::Loop);
        C = Add("C", 0.25f, WrapMode::Once);
        L = Add("L", 0.5f, WrapMode::Loop);
        P = Add("P", 0.375f, WrapMode::PingPong);
        R = Add("R", 2, WrapMode::Once);
        graph.Play();  // adding clips with nothing playing marked the node done
    }
    AnimationClip *A, *B, *C, *L, *P, *R;
};

struct Frame {
    float a, b, c;                                      // expected shares of A, B, C (-1: not checked)
    std::function<void(KeeperFrames&)> then = nullptr;  // runs after the frame's checks
};
struct Case {
    const char* name;
    std::function<void(KeeperFrames&)> setup;
    double dt;
    std::vector<Frame> frames;
    std::function<void(KeeperFrames&)> after;
};

constexpr float X = -1;

const Case kCases[] = {
    {"cross-fade to B over 0.3 s: linear, A stopped and rewound at the end",
     [](KeeperFrames& f) {
         f.keeper->Play("A");
         f.Step(0.05);
         f.keeper->Crossfade("B", 0.3f);
     },
     0.05,
     {{5 / 6.f, 1 / 6.f, 0},
      {4 / 6.f, 2 / 6.f, 0},
      {3 / 6.f, 3 / 6.f, 0},
      {2 / 6.f, 4 / 6.f, 0},
      {1 / 6.f, 5 / 6.f, 0},
      {0, 1, 0}},
     [](KeeperFrames& f) {
         EXPECT_FALSE(f.keeper->IsPlaying("A"));
         EXPECT_FLOAT_EQ(f.keeper->GetStateInfo("A")->GetTime(), 0);
         EXPECT_FLOAT_EQ(f.keeper->GetStateInfo("B")->weight(), 1);
     }},
    {"blend to 0.5 with nothing else playing: normalised to 1",
     [](KeeperFrames& f) { f.keeper->Blend("A", 0.5f, 0); },
     0.05,
     {{1, 0, 0}},
     [](KeeperFrames& f) { EXPECT_FLOAT_EQ(f.keeper->GetStateInfo("A")->weight(), 0.5f); }},
    {"a second, slower cross-fade to the same state keeps the first",
     [](KeeperFrames& f) {
         f.keeper->Play("A");
         f.Step(0.05);
         f.keeper->Crossfade("B", 0.2f);
     },
     0.05,
     {{0.75f, 0.25f, 0, [](KeeperFrames& f) { f.keeper->Crossfade("B", 1.0f); }},
      {0.5f, 0.5f, 0},
      {0.25f, 0.75f, 0},
      {0, 1, 0}},
     nullptr},
    {"queued play behind a once state with 0.5 s left: starts in the frame it ends; the copy goes "
     "at the end of its own last frame",
     [](KeeperFrames& f) {
         f.keeper->Play("A", 0.5f);
         f.keeper->PlayQueued("C", SimpleAnimationPlayable::kQueueCompleteOthers);
         EXPECT_NE(f.keeper->GetStateInfo("CQueued Clone"), nullptr);
     },
     0.125,
     {{1, 0, 0},
      {1, 0, 0},
      {1, 0, 0},
      {1, 0, 0},
      {0, 0, 1},
      {0, 0, 1},
      {0, 0, 0,
       [](KeeperFrames& f) {
           EXPECT_EQ(f.keeper->GetStateInfo("CQueued Clone"), nullptr);
           EXPECT_EQ(f.keeper->GetClipCount(), 6);
       }}},
     nullptr},
    {"a queued entry waits behind a loop state until it stops",
     [](KeeperFrames& f) {
         f.keeper->Play("L");
         f.keeper->PlayQueued("C", 0);
     },
     0.125,
     {{0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 0,
       [](KeeperFrames& f) {
           EXPECT_EQ(f.keeper->queue().size(), 1u);
           f.keeper->Stop("L");
       }},
      {0, 0, 1}},
     nullptr},
    {"a ping-pong clip (looping, wrap mode not loop) counts its first cycle",
     [](KeeperFrames& f) {
         f.keeper->Play("P");
         f.keeper->PlayQueued("C", 0);
     },
     0.125,
     {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}},
     nullptr},
    {"fade-0 entry behind a once state playing backward at -2 from 1 s starts 0.5 s later",
     [](KeeperFrames& f) {
         f.keeper->Play("R", 1);
         f.keeper->GetState("R")->set_speed(-2);
         f.keeper->PlayQueued("C", 0);
     },
     0.125,
     {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}},
     [](KeeperFrames& f) { EXPECT_FALSE(f.keeper->IsPlaying("R")); }},
    {"normalised time 1 on a once state: stops next frame, the node is marked done once",
     [](KeeperFrames& f) {
         f.keeper->PlayNormalizeTime("A", 1);
         EXPECT_TRUE(f.keeper->IsPlayTimeEnd("A"));
         f.doneCount = 0;
     },
     0.05,
     {{0, 0, 0}, {0, 0, 0}},
     [](KeeperFrames& f) {
         EXPECT_FALSE(f.keeper->IsPlaying("A"));
         EXPECT_TRUE(f.keeper->playable().IsDone());
         EXPECT_EQ(f.doneCount, 1);
     }},
    {"IsPlayTimeEnd: a looping clip never ends, a missing state always has",
     [](KeeperFrames& f) { f.keeper->Play("B"); },
     0.25,
     {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}},
     [](KeeperFrames& f) {
         EXPECT_FALSE(f.keeper->IsPlayTimeEnd("B"));
         EXPECT_TRUE(f.keeper->IsPlayTimeEnd("Nope"));
         EXPECT_FLOAT_EQ(f.keeper->GetStatePlayingTime("B"), 1.5f) << "a looping time keeps counting";
         EXPECT_FLOAT_EQ(f.keeper->GetStatePlayingTime("A"), -1);
     }},
};

// Guards every rule of the table (fades, normalisation, queue start times, copy removal, done
// notice) against the evaluation record, frame by frame.
TEST_F(KeeperFrames, FrameSteppedEdgeCases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.setup(*this);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            Step(c.dt);
            const Frame& f = c.frames[i];
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            if (f.a != X) { EXPECT_NEAR(W(A), f.a, 1e-4); }
            if (f.b != X) { EXPECT_NEAR(W(B), f.b, 1e-4); }
            if (f.c != X) { EXPECT_NEAR(W(C), f.c, 1e-4); }
            if (f.then) f.then(*this);
        }
        if (c.after) c.after(*this);
        EXPECT_EQ(Exceptions(), 0);
    }
}

// Guards the stale queue entry: Play of another state empties the queued copy's slot, and the
// entry must go with it instead of meeting an invalid handle (and throwing) in the next frame.
TEST_F(KeeperFrames, PlayAfterAQueuedRequestDropsTheEntry) {
    keeper->Play("A");
    keeper->PlayQueued("C", 0);
    ASSERT_EQ(keeper->queue().size(), 1u);
    keeper->Play("B");
    EXPECT_TRUE(keeper->queue().empty());
    keeper->AddClip(MakeClip("D", 1, WrapMode::Once), "D");  // may take the copy's old slot
    for (int i = 0; i < 5; ++i) Step(0.125);
    EXPECT_EQ(Exceptions(), 0);
    EXPECT_NEAR(W(B), 1, 1e-6);
    EXPECT_NEAR(W(C), 0, 1e-6);
    EXPECT_FALSE(keeper->IsPlaying("C"));
}

// Guards the infinite fade speed: a zero-time queued cross-fade evaluated with a zero delta lands
// on its targets instead of multiplying infinity by zero into NaN weights.
TEST_F(KeeperFrames, ZeroTimeQueuedCrossfadeThenSampleHasNoNaN) {
    for (int mode : {SimpleAnimationPlayable::kQueuePlayNow, SimpleAnimationPlayable::kQueueCompleteOthers}) {
        SCOPED_TRACE(mode);
        keeper->Play("B");
        Step(0.1);
        keeper->CrossfadeQueued("A", 0, mode);
        if (mode == SimpleAnimationPlayable::kQueueCompleteOthers) keeper->Stop("B");
        graph.Evaluate(0);
        for (auto& s : keeper->states()->m_States)
            if (s) { EXPECT_FALSE(std::isnan(s->weight())) << s->stateName(); }
        EXPECT_NEAR(W(A), 1, 1e-6);
        EXPECT_NEAR(W(B), 0, 1e-6);
        for (auto& e : output.evaluation()) EXPECT_FALSE(std::isnan(e.weight));
        keeper->StopAll();
        graph.Evaluate(0);
    }
    // A negative or NaN fade length from a script switches at once instead of diverging.
    for (float bad : {-0.5f, std::nanf("")}) {
        keeper->Play("B");
        keeper->Crossfade("A", bad);
        graph.Evaluate(0.1f);
        EXPECT_NEAR(W(A), 1, 1e-6) << bad;
        EXPECT_FALSE(keeper->IsPlaying("B")) << bad;
    }
}

// Guards the queue walk: only the head starts (later entries wait their turn, in order), and
// stopping or removing the state a queued copy copies takes its entries out without breaking
// the walk.
TEST_F(KeeperFrames, QueueChangesWhileWalked) {
    keeper->PlayQueued("C", 0);
    keeper->PlayQueued("A", 0);
    Step(0.125);
    EXPECT_NEAR(W(C), 1, 1e-6) << "the head starts at once: nothing plays";
    EXPECT_NEAR(W(A), 0, 1e-6) << "the second waits for the head's copy";
    Step(0.125);
    Step(0.125);
    EXPECT_NEAR(W(A), 1, 1e-6) << "it starts when the head's copy ends";
    EXPECT_EQ(keeper->queue().size(), 0u);

    keeper->Play("L");
    keeper->PlayQueued("C", 0);
    keeper->CrossfadeQueued("C", 0.5f, 0);
    keeper->PlayQueued("A", 0);
    EXPECT_EQ(keeper->queue().size(), 3u);
    keeper->Stop("C");
    EXPECT_EQ(keeper->queue().size(), 1u) << "stopping C drops its copies' entries";
    EXPECT_TRUE(keeper->RemoveClip(A));
    EXPECT_TRUE(keeper->queue().empty()) << "removing A's clip drops the copy's entry";
    for (int i = 0; i < 3; ++i) Step(0.125);
    EXPECT_NEAR(W(L), 1, 1e-6);
    EXPECT_EQ(Exceptions(), 0);
}

// Guards handle identity and the handle's errors: a handle whose slot was emptied and reused by
// another state reads invalid and fails, and weights cannot be negative.
TEST_F(KeeperFrames, OldHandleAfterSlotReuseIsInvalid) {
    auto handle = keeper->GetState("A");
    ASSERT_TRUE(handle && handle->IsValid());
    handle->set_normalizedTime(0.5f);
    EXPECT_FLOAT_EQ(handle->time(), 0.5f);
    EXPECT_THROW(
        {
            try {
                handle->set_weight(-0.1f);
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "Weights cannot be negative");
                throw;
            }
        },
        std::invalid_argument);
    EXPECT_TRUE(keeper->RemoveClip("A"));
    keeper->AddClip(MakeClip("D", 1, WrapMode::Once), "D");
    EXPECT_EQ(keeper->GetStateInfo("D")->index(), handle->index()) << "the slot is reused";
    EXPECT_FALSE(handle->IsValid());
    try {
        (void)handle->time();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "This StateHandle is not valid");
    }
    EXPECT_FALSE(keeper->ValidateInput(handle->index(), handle->m_Target));
    EXPECT_TRUE(keeper->ValidateInput(handle->index(), keeper->GetStateInfo("D")->playable()));
}

// Guards the enumerator: it walks the non-empty slots, and a clip added or removed since it began
// makes it fail; reading outside the slots fails too.
TEST_F(KeeperFrames, EnumeratorsAfterChanges) {
    keeper->RemoveClip("B");
    auto e = keeper->GetStates();
    std::vector<std::string> names;
    while (e.MoveNext()) names.push_back(e.Current().name());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "C", "L", "P", "R"}));
    try {
        (void)e.Current();
        ADD_FAILURE();
    } catch (const std::runtime_error& err) {
        EXPECT_STREQ(err.what(), "Enumerator is invalid");
    }
    auto f = keeper->GetStates();
    f.MoveNext();
    keeper->PlayQueued("A", 0);
    try {
        f.MoveNext();
        ADD_FAILURE();
    } catch (const std::runtime_error& err) {
        EXPECT_STREQ(err.what(), "The collection has been modified, this Enumerator is invalid");
    }
}

// Guards the failure texts and results for missing names, and that nothing changes.
TEST_F(KeeperFrames, MissingNamesAreLogged) {
    const std::pair<std::function<bool()>, const char*> calls[] = {
        {[&] { return keeper->Play("X"); },
         "Cannot play state with name X because there is no state with that name"},
        {[&] { return keeper->PlayNormalizeTime("X", 0.5f); },
         "Cannot play state with name X because there is no state with that name"},
        {[&] { return keeper->Crossfade("X", 0.2f); },
         "Cannot crossfade to state with name X because there is no state with that name"},
        {[&] { return keeper->Blend("X", 1, 0.2f); },
         "Cannot blend state with name X because there is no state with that name"},
        {[&] { return keeper->PlayQueued("X", 0); },
         "Cannot queue Play to state with name X because there is no state with that name"},
        {[&] { return keeper->CrossfadeQueued("X", 0.2f, 0); },
         "Cannot queue crossfade to state with name X because there is no state with that name"},
        {[&] { return keeper->Stop("X"); },
         "Cannot stop state with name X because there is no state with that name"},
        {[&] { return keeper->RemoveClip("X"); },
         "Cannot remove state with name X, because a state with that name doesn't exist"},
        {[&] { return keeper->Rewind("X"); },
         "Cannot Rewind state with name X because there is no state with that name"},
        {[&] { return keeper->AddClip(A, "A"); },
         "Cannot add state with name A, because a state with that name already exists"},
    };
    int version = keeper->statesVersion();
    for (auto& [call, text] : calls) {
        logs.Clear();
        EXPECT_FALSE(call()) << text;
        EXPECT_EQ(logs.Count(vessa::LogType::Error, text), 1u) << text;
    }
    EXPECT_EQ(keeper->statesVersion(), version);
    EXPECT_EQ(keeper->GetClipCount(), 6);
    EXPECT_THROW(keeper->RemoveClip(static_cast<AnimationClip*>(nullptr)), std::invalid_argument);
}

// Guards StopAll (done without a notice), the graph-stopped rewind of states at rest, play-now
// queueing, and disconnected stopped states when connections are not kept.
TEST_F(KeeperFrames, StopAllGraphStopAndConnections) {
    keeper->Play("B");
    Step(0.25);
    doneCount = 0;
    keeper->StopAll();
    EXPECT_TRUE(keeper->playable().IsDone());
    Step(0.1);
    EXPECT_EQ(doneCount, 0);

    keeper->Play("B", 0.5f);
    keeper->Blend("L", 0.5f, 1);  // fading: keeps its time at graph stop
    Step(0.25);
    keeper->Stop("B");  // at rest: weight 0, no fade, but its clip player's time was set to 0
    keeper->states()->At(keeper->GetStateInfo("B")->index())->playable().SetTime(0.7);
    float lTime = keeper->GetStateInfo("L")->playable().GetTime();
    graph.Stop();
    EXPECT_DOUBLE_EQ(keeper->GetInput(keeper->GetStateInfo("B")->index()).GetTime(), 0);
    EXPECT_FLOAT_EQ(static_cast<float>(keeper->GetStateInfo("L")->playable().GetTime()), lTime);
    graph.Play();

    keeper->PlayQueued("C", SimpleAnimationPlayable::kQueuePlayNow);
    EXPECT_TRUE(keeper->IsPlaying("C")) << "a playing copy counts for its state";
    EXPECT_TRUE(keeper->queue().empty());
    Step(0.1);
    EXPECT_NEAR(W(C), 1, 1e-6);

    keeper->set_keepStoppedPlayablesConnected(false);
    keeper->Play("B");
    Step(0.1);
    keeper->Play("A");
    Step(0.1);
    int b = keeper->GetStateInfo("B")->index();
    EXPECT_TRUE(keeper->GetInput(b).IsNull()) << "a disabled state is disconnected";
    keeper->Play("B");
    Step(0.1);
    EXPECT_FALSE(keeper->GetInput(b).IsNull());
    EXPECT_NEAR(W(B), 1, 1e-6);
    EXPECT_FALSE(keeper->GetInput(99).IsValid());
    EXPECT_FALSE(keeper->ValidateIndex(99));
}

}  // namespace
}  // namespace animtest
