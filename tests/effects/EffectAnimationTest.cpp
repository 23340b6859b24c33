// The effect animation family: EffectDelay's switching table, EffectRendererAnimation's colour
// kinds sampled per frame through the property block (the gradient rise, the TEXTURECOLOR fall
// switching the renderer off, a "_TintColor"-only material, the loop), the presets and their guards,
// EffectTransformAnimation's SCALE increments next to an outside change, and the trail helpers.
#include <cmath>

#include "effects/EffectDelay.h"
#include "effects/EffectRendererAnimation.h"
#include "effects/EffectTrailAdapt.h"
#include "effects/EffectTrailClear.h"
#include "effects/EffectTransformAnimation.h"
#include "engine/core/Transform.h"
#include "engine/render/TrailRenderer.h"
#include "tests/effects/EffectTestSupport.h"

namespace vessa::test {
namespace {

using RA = EffectRendererAnimation;
using Kind = RA::AnimationType;

// Guards the switching table: off from enabling until the first frame at or after the delay, on
// until the first frame at or after delay + life, then off for good; a life of 0 switches once; a
// re-enable starts the cycle again. Frames of 1/8 s land exactly on the times.
TEST_F(EffectTest, EffectDelaySwitchesOnTimeAndRestartsOnEnable) {
    GameObject* root = GameObject::Create("fx");
    GameObject* target = GameObject::Create("target");
    GameObject* once = GameObject::Create("once");
    target->transform()->SetParent(root->transform(), false);
    once->transform()->SetParent(root->transform(), false);
    auto* delay = root->AddComponent<EffectDelay>();
    delay->targetList.emplace_back(target, true, 0.5f, 1.0f);
    delay->targetList.emplace_back(once, false, 0.25f, 0.0f);
    delay->OnEnable();  // the list was filled after the component woke
    EXPECT_FALSE(target->activeSelf());
    EXPECT_TRUE(once->activeSelf()) << "DelayToActive false: on until the delay";
    const bool expected[] = {false, false, false, true, true,  true, true,
                             true,  true,  true,  true, false, false};
    for (int frame = 1; frame <= 13; ++frame) {
        Step(0.125);
        EXPECT_EQ(target->activeSelf(), expected[frame - 1]) << "frame " << frame;
        if (frame >= 2) {
            EXPECT_FALSE(once->activeSelf()) << "frame " << frame;
        }
    }
    EXPECT_EQ(delay->targetList[0].IsOver, 0);
    Run(5, 0.125);
    EXPECT_FALSE(target->activeSelf()) << "off for good";
    delay->set_enabled(false);
    delay->set_enabled(true);
    EXPECT_FALSE(target->activeSelf());
    EXPECT_EQ(delay->targetList[0].IsOver, 1);
    Run(0.5, 0.125);
    EXPECT_TRUE(target->activeSelf()) << "the re-enabled cycle switches again";
    EXPECT_TRUE(once->activeSelf() == false);

    EffectDelay::DelayData d;
    EXPECT_FALSE(d.SetActive(true));
    EXPECT_TRUE(d.SetActive(false));
    EXPECT_TRUE(d.SetDelayTime(2));
    EXPECT_FALSE(d.SetDelayTime(2));
    EXPECT_TRUE(d.SetTarget(target));
    EXPECT_FALSE(d.SetTarget(target));
}

class RendererAnimationTest : public EffectTest {
protected:
    RA* Make(std::initializer_list<const char*> colors, RA::AnimationCurveInfo entry) {
        go = MakeRendered(MakeMaterial(colors));
        auto* a = go->AddComponent<RA>();
        a->curveInfoList.push_back(std::move(entry));
        go->SetActive(true);
        return a;
    }
    GameObject* go = nullptr;
};

// Guards the default entry on the default 0.6 s duration: (1, 1, 1, 0) after initialisation, the
// alpha rising linearly to 1 over 0.6 s, then finished; with the loop it repeats and never finishes.
TEST_F(RendererAnimationTest, GradientDefaultRisesOverTheDuration) {
    RA* a = Make({"_Color"}, RA::AnimationCurveInfo());
    EXPECT_TRUE(BlockColor(go, "_Color").Equals(Color(1, 1, 1, 0)));
    const struct {
        int frame;
        float alpha;
    } table[] = {{9, 0.25f}, {18, 0.5f}, {27, 0.75f}, {36, 1.0f}, {60, 1.0f}};
    int frame = 0;
    for (const auto& row : table) {
        for (; frame < row.frame; ++frame) Step();
        EXPECT_NEAR(BlockColor(go, "_Color").a, row.alpha, 1e-4f) << "frame " << row.frame;
        EXPECT_NEAR(BlockColor(go, "_Color").r, 1.0f, 1e-6f);
    }
    EXPECT_TRUE(a->curveInfoList[0].isOver);
    EXPECT_TRUE(go->GetComponent<Renderer>()->enabled()) << "a rise does not switch the renderer off";

    // Looping: the rise repeats every gradientDuration x durationTime seconds.
    a->curveInfoList[0].SetGradientLoop(true);
    a->set_enabled(false);
    a->set_enabled(true);
    Run(0.75);  // 45 frames: a quarter into the second cycle
    EXPECT_NEAR(BlockColor(go, "_Color").a, 0.25f, 1e-3f);
    Run(3);
    EXPECT_FALSE(a->curveInfoList[0].isOver);
}

// Guards the TEXTURECOLOR preset: alpha 0 at initialisation, about 1 on the first animated frame,
// then down the curve; on the step where it reaches 0.0001 or less the renderer is switched off and
// the entry stops. The material's colour other than alpha stays as it was.
TEST_F(RendererAnimationTest, TextureColorFallSwitchesTheRendererOff) {
    RA::AnimationCurveInfo e;
    EXPECT_TRUE(e.SetAnimationType(Kind::TEXTURECOLOR));
    EXPECT_FALSE(e.SetAnimationType(Kind::TEXTURECOLOR));
    EXPECT_EQ(e.includeList, (std::array<bool, 4>{false, false, false, true}));
    Make({"_Color"}, e);
    EXPECT_EQ(BlockColor(go, "_Color").a, 0.0f);
    Step();
    EXPECT_NEAR(BlockColor(go, "_Color").a, 1 - 1.0f / 36, 1e-4f);
    EXPECT_NEAR(BlockColor(go, "_Color").g, 0.4f, 1e-6f);
    Renderer* r = go->GetComponent<Renderer>();
    for (int frame = 2; frame <= 35; ++frame) {
        Step();
        ASSERT_TRUE(r->enabled()) << "frame " << frame;
        EXPECT_NEAR(BlockColor(go, "_Color").a, 1 - frame / 36.0f, 1e-4f) << "frame " << frame;
    }
    Step();
    EXPECT_FALSE(r->enabled()) << "faded out at frame 36";
    EXPECT_TRUE(go->GetComponent<RA>()->curveInfoList[0].isOver);
    EXPECT_EQ(go->GetComponent<Renderer>()->sharedMaterial()->GetColor("_Color").a, 0.8f)
        << "the shared material is never written";
    // Enabling again switches the renderer back on and replays.
    go->GetComponent<RA>()->set_enabled(false);
    go->GetComponent<RA>()->set_enabled(true);
    EXPECT_TRUE(r->enabled());
}

// Guards the colour-name lookup order: a material with "_TintColor" but no "_Color" animates
// "_TintColor"; a colour another component writes meanwhile keeps its change (increments only).
TEST_F(RendererAnimationTest, TintColorOnlyMaterialAndIncrements) {
    RA* a = Make({"_TintColor"}, RA::AnimationCurveInfo());
    EXPECT_EQ(a->mColorName, "_TintColor");
    EXPECT_FALSE(go->GetComponent<Renderer>()->propertyBlock().HasProperty(Shader::PropertyToID("_Color")));
    Run(0.3);
    EXPECT_NEAR(BlockColor(go, "_TintColor").a, 0.5f, 1e-3f);
    // Someone else lowers red; the animation's increments leave that change in place.
    Renderer* r = go->GetComponent<Renderer>();
    MaterialPropertyBlock b;
    r->GetPropertyBlock(b);
    Color c = b.GetColor("_TintColor");
    c.r = 0.5f;
    b.SetColor("_TintColor", c);
    r->SetPropertyBlock(&b);
    Run(0.1);
    EXPECT_NEAR(BlockColor(go, "_TintColor").r, 0.5f, 1e-5f);
}

// Guards the presets and the guards of the setters: SetGradientDuration(0) or a negative value is
// ignored (an infinite slope would put NaN into the colour), a kind with no preset keeps vectors,
// the (owner, kind) constructor stores both without a preset, and durationTime 0 reads the curve in
// seconds after the delay.
TEST_F(RendererAnimationTest, PresetsGuardsAndSecondsTiming) {
    RA::AnimationCurveInfo e;
    EXPECT_FALSE(e.SetGradientDuration(0));
    EXPECT_FALSE(e.SetGradientDuration(-1));
    EXPECT_FALSE(e.SetGradientDuration(1)) << "unchanged";
    EXPECT_TRUE(e.SetGradientDuration(2));
    EXPECT_NEAR(e.animationCurve.Evaluate(1), 0.5f, 1e-6f);
    EXPECT_EQ(e.animationCurve.postWrapMode, WrapMode::ClampForever);
    EXPECT_TRUE(e.SetGradientLoop(true));
    EXPECT_EQ(e.animationCurve.preWrapMode, WrapMode::Loop);
    e.startVector = Vector4(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(e.SetAnimationType(Kind::MESHCOLOR));
    EXPECT_EQ(e.startVector, Vector4(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(e.SetAnimationType(Kind::TEXTUREUV));
    EXPECT_EQ(e.includeList, (std::array<bool, 4>{false, false, true, false}));
    EXPECT_EQ(e.animationCurve.postWrapMode, WrapMode::Loop);
    RA::AnimationCurveInfo bare(nullptr, Kind::TEXTURECOLOR);
    EXPECT_EQ(bare.animationCurve.length(), 0);
    EXPECT_EQ(bare.includeList, (std::array<bool, 4>{true, false, false, false}));

    RA* a = Make({"_Color"}, RA::AnimationCurveInfo());
    a->curveInfoList[0].SetGradientDuration(2);  // rise over 2 curve-time units
    a->durationTime = 0;
    a->delayTime = 0.5f;
    a->set_enabled(false);
    a->set_enabled(true);
    Run(0.5);
    EXPECT_NEAR(BlockColor(go, "_Color").a, 0.0f, 1e-3f) << "nothing before the delay";
    Run(1.0);
    EXPECT_NEAR(BlockColor(go, "_Color").a, 0.5f, 2e-2f) << "one second after the delay: half of 2";
}

// Guards TEXTUREUV: the offset x follows the clamped interpolation of the looping preset curve, the
// scale part keeps the material's; MESHCOLOR recolours the filter's own mesh copy.
TEST_F(RendererAnimationTest, TextureUvScrollsTheOffset) {
    RA::AnimationCurveInfo e;
    e.SetAnimationType(Kind::TEXTUREUV);
    e.startVector = Vector4(1, 1, 0, 0);
    e.endVector = Vector4(1, 1, 1, 0);
    Make({"_Color"}, e);
    Run(0.3);  // curve at 0.5: falls 1 -> 0, so v.z = 0.5
    Vector4 st = BlockVector(go, "_MainTex_ST");
    EXPECT_NEAR(st.z, 0.5f, 1e-3f);
    EXPECT_EQ(st.x, 1.0f);
    Run(0.6);  // loops: at 1.5 the curve is at 0.5 of its next cycle
    EXPECT_NEAR(BlockVector(go, "_MainTex_ST").z, 0.5f, 2e-2f);
}

// Guards SCALE: with changeScale 1 and a rising curve the object ends at twice its scale at
// initialisation, and a scale change made meanwhile by something else stays in effect.
TEST_F(EffectTest, TransformScaleDoublesAndKeepsOutsideChanges) {
    GameObject* go = GameObject::Create("fx");
    go->SetActive(false);
    go->transform()->set_localScale(Vector3(1, 2, 1));
    auto* a = go->AddComponent<EffectTransformAnimation>();
    EffectTransformAnimation::AnimationCurveInfo e;
    e.SetAnimationType(EffectTransformAnimation::AnimationType::SCALE);
    e.includeList = {true, true, false, false};
    e.animationCurve = AnimationCurve::Linear(0, 0, 1, 1);
    a->curveInfoList.push_back(e);
    go->SetActive(true);
    Run(0.3);
    EXPECT_NEAR(go->transform()->localScale().x, 1.5f, 1e-3f);
    Vector3 s = go->transform()->localScale();
    go->transform()->set_localScale(Vector3(s.x + 0.25f, s.y, s.z));
    Run(0.5);
    EXPECT_NEAR(go->transform()->localScale().x, 2.25f, 1e-3f);
    EXPECT_NEAR(go->transform()->localScale().y, 4.0f, 1e-3f);
    EXPECT_EQ(go->transform()->localScale().z, 1.0f) << "z not included";
    EXPECT_FALSE(a->curveInfoList[0].isOver) << "ClampForever does not finish a transform entry";
    a->curveInfoList[0].animationCurve.postWrapMode = WrapMode::Once;
    Step();
    EXPECT_TRUE(a->curveInfoList[0].isOver) << "Once does";
    // Re-enabling restores the captured pose and replays.
    a->set_enabled(false);
    a->set_enabled(true);
    EXPECT_EQ(go->transform()->localScale(), Vector3(1, 2, 1));

    auto clone = a->curveInfoList[0].Clone();
    EXPECT_EQ(clone.animationCurve, a->curveInfoList[0].animationCurve);
    EXPECT_EQ(clone.includeList, a->curveInfoList[0].includeList);
}

// Guards the trail table: a trail 1 s long on an object at 15 units per second gets minTime
// (0.1 s), at 7.5 it gets 0.55 s, at 5 or less it keeps 1 s. The speed is measured every fifth frame.
TEST_F(EffectTest, TrailAdaptLengthTable) {
    const struct { float speed, length; } table[] = {{15, 0.1f}, {7.5f, 0.55f}, {5, 1.0f}, {0, 1.0f}};
    for (const auto& row : table) {
        GameObject* go = GameObject::Create("trail");
        auto* trail = go->AddComponent<TrailRenderer>();
        trail->set_time(1);
        go->AddComponent<EffectTrailAdapt>();
        Step();  // Start: adopt the length and the position
        for (int f = 0; f < 10; ++f) {
            go->transform()->set_position(go->transform()->position() + Vector3(row.speed / 60, 0, 0));
            Step();
        }
        EXPECT_NEAR(trail->time(), row.length, 1e-3f) << row.speed;
        Object::DestroyImmediate(go);
    }
}

// Guards the trail clear: the trails of the object and its active children are cleared on every
// enable, and a destroyed one is skipped.
TEST_F(EffectTest, TrailClearOnEnable) {
    GameObject* go = GameObject::Create("fx");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(go->transform(), false);
    auto* a = go->AddComponent<TrailRenderer>();
    auto* b = child->AddComponent<TrailRenderer>();
    auto* clear = go->AddComponent<EffectTrailClear>();
    EXPECT_EQ(clear->trailRenders.size(), 2u);
    Object::DestroyImmediate(b);
    clear->set_enabled(false);
    clear->set_enabled(true);
    EXPECT_EQ(a->clearCount(), 2);
}

}  // namespace
}  // namespace vessa::test
