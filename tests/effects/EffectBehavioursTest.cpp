// The Nc effect behaviours: curve entries (value scale, end rules by wrap, the stable kind sort,
// clones taken at creation), the flipbook table (cycle length, INVERSE order, frame offsets, the
// clamped start frame, a re-enable after a long run, the guards), the texture scroll with its
// zero-duration guard, the shader time, the added material, the render queue, delayed show and hide
// under a time scale, and the quality levels.
#include "effects/NcCurveAnimation.h"
#include "effects/NcEffectDelayHide.h"
#include "effects/NcEffectDelayShow.h"
#include "effects/NcEffectQualityControl.h"
#include "effects/NcMaterial.h"
#include "effects/NcShaderUVReset.h"
#include "effects/NcSpriteAnimation.h"
#include "effects/NcUvAnimation.h"
#include "effects/ZtRendererQueue.h"
#include "engine/core/Transform.h"
#include "tests/effects/EffectTestSupport.h"

namespace vessa::test {
namespace {

using namespace Game::Plugin;
using Apply = NcInfoCurve::APPLY_TYPE;

NcInfoCurve Entry(Apply kind, std::array<bool, 4> options, float scale = 1) {
    NcInfoCurve e;
    e.m_ApplyType = kind;
    e.m_bApplyOption = options;
    e.m_fValueScale = scale;
    return e;
}

// Guards POSITION with value scale 2 on a 0 -> 1 curve: 2 units along each selected axis over the
// duration, relative to where the object was at reset, even when something else moves it; the entry
// ends on ClampForever only, and entries cloned at creation ignore later edits.
TEST_F(EffectTest, CurveAnimationMovesByIncrementsAndEndsOnClampForever) {
    GameObject* go = GameObject::Create("fx");
    go->SetActive(false);
    go->transform()->set_localPosition(Vector3(1, 0, 0));
    auto* a = go->AddComponent<NcCurveAnimation>();
    a->m_CurveInfoList.push_back(Entry(Apply::SCALE, {true, false, false, false}));
    a->m_CurveInfoList.push_back(Entry(Apply::POSITION, {true, false, true, false}, 2));
    go->SetActive(true);
    ASSERT_EQ(a->runCurveInfoList.size(), 2u);
    EXPECT_EQ(a->runCurveInfoList[0].m_ApplyType, Apply::POSITION) << "sorted by kind";
    a->m_CurveInfoList[1].m_fValueScale = 100;  // after creation: does not reach the animation
    Run(0.3);
    EXPECT_NEAR(go->transform()->localPosition().x, 2.0f, 1e-3f);
    go->transform()->set_localPosition(go->transform()->localPosition() + Vector3(0, 5, 0));
    Run(0.4);
    EXPECT_NEAR(go->transform()->localPosition().x, 3.0f, 1e-3f);
    EXPECT_NEAR(go->transform()->localPosition().z, 2.0f, 1e-3f);
    EXPECT_NEAR(go->transform()->localPosition().y, 5.0f, 1e-5f) << "the outside move stays";
    EXPECT_NEAR(go->transform()->localScale().x, 2.0f, 1e-3f);
    EXPECT_TRUE(a->m_isEndAnimation) << "every entry ended on ClampForever";
    // Loop never ends; Once does not end a curve entry either.
    a->runCurveInfoList[0].m_AniCurve.postWrapMode = WrapMode::Loop;
    a->runCurveInfoList[1].m_AniCurve.postWrapMode = WrapMode::Once;
    a->set_enabled(false);
    a->set_enabled(true);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 0, 0)) << "reset to the captured pose";
    Run(3);
    EXPECT_FALSE(a->m_isEndAnimation);
}

// Guards the colour entries: MATERIAL_COLOR from From to To on the selected components, through the
// block, with the material's colour name looked up once.
TEST_F(EffectTest, CurveAnimationColour) {
    GameObject* go = MakeRendered(MakeMaterial({"_TintColor"}));
    auto* a = go->AddComponent<NcCurveAnimation>();
    NcInfoCurve e = Entry(Apply::MATERIAL_COLOR, {true, false, false, true});
    e.m_FromColor = Color(0, 0, 0, 0);
    e.m_ToColor = Color(1, 1, 1, 1);
    a->m_CurveInfoList.push_back(e);
    go->SetActive(true);
    EXPECT_EQ(a->m_ColorName, "_TintColor");
    Run(0.3);
    Color c = BlockColor(go, "_TintColor");
    EXPECT_NEAR(c.r, 0.5f, 1e-3f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);
    EXPECT_NEAR(c.g, 0.0f, 1e-5f) << "the reset colour is From with the selected components animated";
}

class FlipbookTest : public EffectTest {
protected:
    NcSpriteAnimation* Make(NcSpriteAnimation::PLAYMODE mode, int start = 0, bool loop = true) {
        go = MakeRendered(MakeMaterial({"_Color"}));
        auto* s = go->AddComponent<NcSpriteAnimation>();
        s->m_playMode = mode;
        s->m_startFrame = start;
        s->m_isLoop = loop;
        go->SetActive(true);
        return s;
    }
    GameObject* go = nullptr;
};

// Guards the 8 x 8 sheet at 30 fps: 64 / 30 s a cycle, frames in order one per 1/30 s, INVERSE
// giving 0, 63, 62, ..., frame 9 at offset (0.125, 0.75), and the flipbook starting at its start
// frame after a re-enable that follows a long run (the last step's time starts at the reset).
TEST_F(FlipbookTest, SheetTable) {
    NcSpriteAnimation* s = Make(NcSpriteAnimation::PLAYMODE::INVERSE);
    EXPECT_NEAR(s->m_durationTime, 64.0f / 30.0f, 1e-6f);
    EXPECT_FLOAT_EQ(s->m_perFpsTime, 1.0f / 30.0f);
    EXPECT_EQ(s->m_curFrame, 0);
    std::vector<int> frames;
    for (int i = 0; i < 3; ++i) {
        Step(1.0 / 30 + 1e-4);
        frames.push_back(s->m_curFrame);
    }
    EXPECT_EQ(frames, (std::vector<int>{63, 62, 61}));

    s->_UpdateMaterialUV(9);
    Vector4 st = BlockVector(go, "_MainTex_ST");
    EXPECT_NEAR(st.z, 0.125f, 1e-6f);
    EXPECT_NEAR(st.w, 0.75f, 1e-6f);
    EXPECT_NEAR(st.x, 0.125f, 1e-6f);

    // A long run while disabled: the clock moves on; the re-enabled flipbook starts at its start frame.
    s->m_playMode = NcSpriteAnimation::PLAYMODE::DEFAULT;
    s->set_enabled(false);
    Run(10, 0.5);
    s->set_enabled(true);
    EXPECT_EQ(s->m_curFrame, 0);
    Step(1.0 / 30 + 1e-4);
    EXPECT_EQ(s->m_curFrame, 1) << "one frame step, not ten seconds' worth";
}

// Guards the end of a cycle: a non-looping flipbook ends after its last frame, a looping one
// restarts at its start frame; a start frame beyond the count is clamped to it (shown as frame 0);
// tiles or fps of 0 end the animation at once.
TEST_F(FlipbookTest, CycleEndsClampAndGuards) {
    NcSpriteAnimation* once = Make(NcSpriteAnimation::PLAYMODE::DEFAULT, 0, false);
    Run(64.0 / 30 + 0.05, 1.0 / 30 + 1e-4);
    EXPECT_TRUE(once->m_isEndAnimation);

    NcSpriteAnimation* clamped = Make(NcSpriteAnimation::PLAYMODE::DEFAULT, 1000);
    EXPECT_EQ(clamped->m_startFrame, 64);
    EXPECT_EQ(clamped->m_curFrame, 0);

    for (auto [x, y, fps] : {std::tuple{0, 8, 30}, std::tuple{8, -1, 30}, std::tuple{8, 8, 0}}) {
        GameObject* g = MakeRendered(MakeMaterial({"_Color"}));
        auto* s = g->AddComponent<NcSpriteAnimation>();
        s->m_xTile = x;
        s->m_yTile = y;
        s->m_fps = fps;
        g->SetActive(true);
        EXPECT_TRUE(s->m_isEndAnimation) << x << " " << y << " " << fps;
        Step();
    }
    // The seek: 0.5 s at 30 fps is frame 15.
    NcSpriteAnimation* seek = Make(NcSpriteAnimation::PLAYMODE::DEFAULT, 2);
    seek->UpdateAnimation(0.5f + 1e-4f);
    EXPECT_EQ(seek->m_curFrame, 17);
}

// Guards the scroll: the offset runs at the speed and keeps running across cycles; with curve moves
// and a duration of 0 the curves are read at 1 and the offset stays a number.
TEST_F(EffectTest, UvAnimationScrolls) {
    GameObject* go = MakeRendered(MakeMaterial({"_Color"}));
    auto* u = go->AddComponent<NcUvAnimation>();
    u->m_xScrollSpeed = 0.5f;
    u->m_TilingX = 2;
    go->SetActive(true);
    Run(2.5, 0.125);
    Vector4 st = BlockVector(go, "_MainTex_ST");
    EXPECT_NEAR(st.z, 1.25f, 1e-4f);
    EXPECT_EQ(st.x, 2.0f);
    EXPECT_FALSE(u->m_isEndAnimation);

    u->xCurveMove = true;
    u->m_duration = 0;
    u->set_enabled(false);
    u->set_enabled(true);
    Run(1, 0.125);
    EXPECT_TRUE(std::isfinite(BlockVector(go, "_MainTex_ST").z));
    EXPECT_NEAR(BlockVector(go, "_MainTex_ST").z, 0.5f, 1e-4f);
}

// Guards "_UVTime": 0 at enabling, then the time since the delay; with duration -1 it runs as long
// as the component is enabled, with a duration it stops there.
TEST_F(EffectTest, ShaderUvTime) {
    GameObject* go = MakeRendered(MakeMaterial({"_Color"}));
    auto* s = go->AddComponent<NcShaderUVReset>();
    s->delay = 0.25f;
    go->SetActive(true);
    EXPECT_EQ(go->GetComponent<Renderer>()->propertyBlock().GetFloat("_UVTime"), 0.0f);
    Run(10.25, 0.125);
    // The frame in which the delay ends is credited whole: 81 frames of 1/8 s after the first.
    EXPECT_NEAR(go->GetComponent<Renderer>()->propertyBlock().GetFloat("_UVTime"), 10.125f, 1e-4f);
    s->duration = 1;
    s->set_enabled(false);
    s->set_enabled(true);
    Run(5, 0.125);
    EXPECT_NEAR(go->GetComponent<Renderer>()->propertyBlock().GetFloat("_UVTime"), 1.0f, 1e-4f);
}

// Guards the added material: appended on enable, faded in on the shared added material, the
// renderer's array restored on disable; with m_instanceAddMaterial each component fades its own copy.
TEST_F(EffectTest, NcMaterialAddsFadesAndRestores) {
    Material* base = MakeMaterial({"_Color"});
    Material* add = MakeMaterial({"_Color"});
    GameObject* go = MakeRendered(base);
    auto* m = go->AddComponent<NcMaterial>();
    m->m_render = go->GetComponent<Renderer>();
    m->m_addMaterial = add;
    go->SetActive(true);
    Renderer* r = go->GetComponent<Renderer>();
    ASSERT_EQ(r->sharedMaterials().size(), 2u);
    EXPECT_EQ(r->sharedMaterials()[1], add);
    EXPECT_EQ(add->GetColor("_Color").a, 0.0f);
    Run(0.3);
    EXPECT_NEAR(add->GetColor("_Color").a, 0.5f, 1e-3f) << "the shared added material itself";
    Run(0.5);
    EXPECT_TRUE(m->m_isEndAnimation);
    m->set_enabled(false);
    ASSERT_EQ(r->sharedMaterials().size(), 1u);
    EXPECT_EQ(r->sharedMaterials()[0], base);
    m->set_enabled(true);
    EXPECT_EQ(r->sharedMaterials().size(), 2u) << "added again, the kept array taken once";

    GameObject* other = MakeRendered(base, "own");
    auto* own = other->AddComponent<NcMaterial>();
    own->m_render = other->GetComponent<Renderer>();
    own->m_addMaterial = add;
    own->m_instanceAddMaterial = true;
    other->SetActive(true);
    EXPECT_NE(own->addedMaterial(), add);
    Run(0.3);
    EXPECT_NEAR(own->addedMaterial()->GetColor("_Color").a, 0.5f, 1e-3f);
}

// Guards the render queue on every material copy of the renderer, and delayed show and hide under a
// time scale of 0.5 (scaled seconds), with disabling dropping the pending timers.
TEST_F(EffectTest, RenderQueueAndDelayedShowHide) {
    GameObject* go = MakeRendered(MakeMaterial({"_Color"}));
    auto* q = go->AddComponent<ZtRendererQueue>();
    q->renderQueue = 3100;
    go->SetActive(true);
    EXPECT_EQ(go->GetComponent<Renderer>()->materials()[0]->renderQueue(), 3100);

    Time::set_timeScale(0.5f);
    GameObject* host = GameObject::Create("host");
    GameObject* shown = GameObject::Create("shown");
    GameObject* hidden = GameObject::Create("hidden");
    auto* show = host->AddComponent<NcEffectDelayShow>();
    auto* hide = host->AddComponent<NcEffectDelayHide>();
    show->effectCtrls.push_back({shown, 1.0f});
    hide->effectCtrls.push_back({hidden, 1.0f});
    show->set_enabled(false);
    show->set_enabled(true);
    hide->set_enabled(false);
    hide->set_enabled(true);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_TRUE(hidden->activeSelf());
    Run(1.75, 0.125);  // 0.875 scaled seconds
    EXPECT_FALSE(shown->activeSelf());
    Run(0.25, 0.125);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    show->set_enabled(false);
    show->set_enabled(true);
    show->set_enabled(false);  // pending timer dropped
    Run(4, 0.125);
    EXPECT_FALSE(shown->activeSelf());
}

// Guards the quality levels: 2 both variants, 1 the full one, 0 none; isControlAll overrides each
// level unless the component keeps its own; creation resets useSelfQuality over the template's value;
// UpdateAll drops destroyed components.
TEST_F(EffectTest, QualityControlLevels) {
    auto make = [](int quality) {
        GameObject* go = GameObject::Create("fx");
        go->SetActive(false);
        GameObject* lo = GameObject::Create("min");
        GameObject* hi = GameObject::Create("max");
        auto* q = go->AddComponent<NcEffectQualityControl>();
        q->quality = quality;
        q->useSelfQuality = true;  // as a template would: creation resets it
        q->minEffect = lo;
        q->maxEffect = hi;
        go->SetActive(true);
        return q;
    };
    NcEffectQualityControl::effectList().clear();
    NcEffectQualityControl* a = make(1);
    EXPECT_FALSE(a->useSelfQuality);
    EXPECT_FALSE(a->minEffect->activeSelf());
    EXPECT_TRUE(a->maxEffect->activeSelf());
    NcEffectQualityControl* b = make(2);
    NcEffectQualityControl* gone = make(2);
    Object::DestroyImmediate(gone->gameObject());
    b->useSelfQuality = true;
    NcEffectQualityControl::isControlAll = true;
    NcEffectQualityControl::defaultQuality = 0;
    NcEffectQualityControl::UpdateAll();
    EXPECT_EQ(a->quality, 0);
    EXPECT_FALSE(a->maxEffect->activeSelf());
    EXPECT_EQ(b->quality, 2) << "keeps its own level";
    EXPECT_TRUE(b->minEffect->activeSelf());
    EXPECT_EQ(NcEffectQualityControl::effectList().size(), 2u);
    NcEffectQualityControl::isControlAll = false;
    NcEffectQualityControl::defaultQuality = 2;
    a->gameObject()->SetActive(false);
    EXPECT_EQ(NcEffectQualityControl::effectList().size(), 1u);
}

}  // namespace
}  // namespace vessa::test
