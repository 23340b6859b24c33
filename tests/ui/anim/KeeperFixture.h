// A state keeper in a playing graph on a headless Player with a manual clock, clips made in code,
// the weights of the last evaluation by clip, and a count of the keeper's done notices.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/AnimationPlayableOutput.h"
#include "engine/anim/PlayableGraph.h"
#include "engine/anim/ScriptPlayable.h"
#include "engine/assets/AnimationClip.h"
#include "engine/player/Player.h"
#include "tests/support/LogCapture.h"
#include "ui/SimpleAnimationPlayable.h"

namespace animtest {

inline vessa::AnimationClip* MakeClip(const std::string& name, float length, vessa::WrapMode mode) {
    auto* c = vessa::Object::New<vessa::AnimationClip>();
    c->set_name(name);
    c->set_length(length);
    c->set_wrapMode(mode);
    return c;
}

class KeeperTest : public ::testing::Test {
public:
    void SetUp() override {
        player = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
        graph = vessa::PlayableGraph::Create("keeper");
        keeper = std::make_shared<SimpleAnimationPlayable>();
        vessa::ScriptPlayable::Create(graph, keeper, 1);
        output = vessa::AnimationPlayableOutput::Create(graph, "Animation", nullptr);
        output.SetSourcePlayable(keeper->playable());
        keeper->onDone.Add([this] { ++doneCount; });
        graph.Play();
    }
    void TearDown() override {
        graph.Destroy();
        player.reset();
    }
    vessa::AnimationClip* Add(const std::string& name, float length, vessa::WrapMode mode) {
        vessa::AnimationClip* c = MakeClip(name, length, mode);
        EXPECT_TRUE(keeper->AddClip(c, name));
        return c;
    }
    void Step(double dt) { player->Step(dt); }
    // The clip's share of the last evaluation (its queued copies included).
    float W(const vessa::AnimationClip* clip) const {
        float w = 0;
        for (auto& e : output.evaluation())
            if (e.clip.Get() == clip) w += e.weight;
        return w;
    }
    int Exceptions() const { return static_cast<int>(logs.Count(vessa::LogType::Exception, "")); }

    vessa::test::LogCapture logs;
    std::unique_ptr<vessa::Player> player;
    vessa::PlayableGraph graph;
    std::shared_ptr<SimpleAnimationPlayable> keeper;
    vessa::AnimationPlayableOutput output;
    int doneCount = 0;
};

}  // namespace animtest
