// Sampling clips onto transforms through a graph output: curves by path and property, blending by
// the record's weights, wrap modes, and an animator that is disabled is not posed.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationClipPlayable.h"
#include "engine/anim/AnimationMixerPlayable.h"
#include "engine/anim/AnimationPlayableOutput.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipSampler.h"
#include "engine/assets/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/player/Player.h"

namespace vessa {
namespace {

AnimationClip* Clip(float to, WrapMode mode) {
    auto* c = Object::New<AnimationClip>();
    c->SetCurve("Arm", "Transform", "localPosition.x", AnimationCurve::Linear(0, 0, 1, to));
    c->SetCurve("", "", "localScale.y", AnimationCurve::Linear(0, 1, 1, 1 + to));
    c->SetCurve("", "Transform", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 1, 90));
    c->SetCurve("Arm", "MeshRenderer", "material._Color.r", AnimationCurve::Linear(0, 0, 1, 1));
    c->set_wrapMode(mode);
    return c;
}

// Guards the property binding (transform curves only), the weighted average of the carriers, the
// wrapped sampling time, and that a disabled animator is left alone.
TEST(ClipSamplingTest, OutputPosesTransformsByWeight) {
    Player player(std::make_unique<ManualClock>());
    GameObject* model = GameObject::Create("Model");
    Transform* arm = GameObject::Create("Arm")->transform();
    arm->SetParent(model->transform(), false);
    auto* animator = model->AddComponent<Animator>();
    AnimationClip* a = Clip(10, WrapMode::Loop);
    AnimationClip* b = Clip(20, WrapMode::Once);
    EXPECT_EQ(a->curves()[3].transformProperty, ClipTransformProperty::None);

    PlayableGraph graph = PlayableGraph::Create();
    Playable mixer = AnimationMixerPlayable::Create(graph, 2, true);
    Playable pa = AnimationClipPlayable::Create(graph, a);
    Playable pb = AnimationClipPlayable::Create(graph, b);
    graph.Connect(pa, 0, mixer, 0);
    graph.Connect(pb, 0, mixer, 1);
    mixer.SetInputWeight(0, 1);
    mixer.SetInputWeight(1, 1);
    auto out = AnimationPlayableOutput::Create(graph, "Animation", animator);
    out.SetSourcePlayable(mixer);

    graph.Evaluate(0.5f);
    EXPECT_NEAR(arm->localPosition().x, (5 + 10) / 2.0f, 1e-4);
    EXPECT_NEAR(model->transform()->localScale().y, 1 + (5 + 10) / 2.0f, 1e-4);
    EXPECT_NEAR(model->transform()->localEulerAngles().z, 45, 1e-3);

    // At 1.25 s the looping clip is back at 0.25 s, the once clip holds its end.
    mixer.SetInputWeight(0, 3);
    graph.Evaluate(0.75f);
    EXPECT_NEAR(arm->localPosition().x, 0.75f * 2.5f + 0.25f * 20, 1e-4);

    animator->set_enabled(false);
    arm->set_localPosition(Vector3(-1, 0, 0));
    graph.Evaluate(0.1f);
    EXPECT_FLOAT_EQ(arm->localPosition().x, -1);
    EXPECT_EQ(out.evaluation().size(), 2u) << "the record is kept without an animator";

    ClipSampler::SampleClip(*b, model->transform(), 0.5);
    EXPECT_NEAR(arm->localPosition().x, 10, 1e-4);
    graph.Destroy();
}

}  // namespace
}  // namespace vessa
