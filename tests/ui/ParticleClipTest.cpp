// Particle clipping and fading in UI: the clip rectangle before and after a scroll, the multi mask's
// numbered names and their renumbering, a view followed twice, the material lists, the trail copies
// and their ledger, and the fade time lines (including durations of 0).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/RenderLedger.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SkeletonGraphic.h"
#include "tests/engine/ui/UITestSupport.h"
#include "ui/UICanvasFade.h"
#include "ui/UIParticleClipMask.h"
#include "ui/UIParticleClipMaskMulti.h"
#include "ui/UIParticleFade.h"
#include "ui/UIParticleHelper.h"

namespace {

using namespace vessa;
using Game::Vek::UIParticleClipMask;
using Game::Vek::UIParticleClipMaskMulti;
using Game::Vek::UIParticleHelper;

class ParticleClipTest : public test::UITest {
protected:
    // A material that has `property` (a value set counts as having it).
    Material* Mat(const std::string& name, const std::string& property) {
        auto* m = Object::New<Material>();
        m->set_name(name);
        if (!property.empty()) m->SetFloat(property, 0);
        return m;
    }
    // A scroll view whose viewport covers world (x - 2, y - 1) .. (x + 2, y + 1).
    ScrollRect* View(const std::string& name, Vector2 at) {
        auto* view = MakeRect(name, nullptr, {4, 2});
        view->transform()->set_position({at.x, at.y, 0});
        auto* sr = view->gameObject()->AddComponent<ScrollRect>();
        auto* viewport = MakeRect(name + ".viewport", view, {4, 2});
        sr->set_viewport(viewport);
        sr->set_content(MakeRect(name + ".content", viewport, {4, 20}));
        sr->set_movementType(ScrollRect::MovementType::Clamped);
        sr->set_inertia(false);
        return sr;
    }
    // An effect root with a particle system (own material with "_ClipRect" and a trail), a mesh
    // renderer without it and a skeletal UI graphic with "_ClipSpineRect".
    GameObject* Effect() {
        GameObject* root = GameObject::Create("effect");
        root->SetActive(false);
        GameObject* ps = GameObject::Create("particles");
        ps->transform()->SetParent(root->transform(), false);
        ps->AddComponent<ParticleSystem>();
        psr = ps->AddComponent<ParticleSystemRenderer>();
        psr->set_sharedMaterial(Mat("Spark", "_ClipRect"));
        trail = Mat("Trail", "");
        psr->set_trailMaterial(trail);
        GameObject* mesh = GameObject::Create("mesh");
        mesh->transform()->SetParent(root->transform(), false);
        plainRenderer = mesh->AddComponent<MeshRenderer>();
        plainRenderer->set_sharedMaterial(Mat("Plain", ""));
        GameObject* sk = GameObject::Create("skeleton");
        sk->transform()->SetParent(root->transform(), false);
        sk->AddComponent<RectTransform>();
        auto* g = sk->AddComponent<SkeletonGraphic>();
        spine = Mat("Spine", "_ClipSpineRect");
        g->set_material(Ref<Material>(spine));
        return root;
    }
    ParticleSystemRenderer* psr = nullptr;
    MeshRenderer* plainRenderer = nullptr;
    Material* trail = nullptr;
    Material* spine = nullptr;
};

// Guards the collection and the refresh: the particle's own material and the trail copy (always
// listed) get the viewport's rectangle and keyword, the plain mesh material is left alone, the
// skeletal one gets the spine names; after the view moves and scrolls the values follow.
TEST_F(ParticleClipTest, ClipRectBeforeAndAfterAScroll) {
    ScrollRect* sr = View("list", {0, 0});
    GameObject* root = Effect();
    auto* mask = root->AddComponent<UIParticleClipMask>();
    mask->editorSetScrollRect = sr;
    root->SetActive(true);
    ASSERT_EQ(mask->mats_set_clip.size(), 2u);
    ASSERT_EQ(mask->spineMats_set_clip.size(), 1u);
    EXPECT_EQ(mask->copy_mats.size(), 1u);
    Material* own = psr->material();
    Material* copy = psr->trailMaterial();
    EXPECT_NE(copy, trail);
    for (Material* m : {own, copy}) {
        EXPECT_EQ(m->GetVector("_ClipRect"), Vector4(-2, -1, 2, 1)) << m->name();
        EXPECT_TRUE(m->IsKeywordEnabled("VESSA_UI_CLIP_RECT"));
    }
    EXPECT_EQ(spine->GetVector("_ClipSpineRect"), Vector4(-2, -1, 2, 1));
    EXPECT_TRUE(spine->IsKeywordEnabled("VESSA_UI_CLIP_SPINE"));
    EXPECT_FALSE(plainRenderer->material()->IsKeywordEnabled("VESSA_UI_CLIP_RECT"));
    Step();  // the delayed refresh and the view's first look at its bounds

    sr->transform()->set_position({1, 0, 0});
    Step();
    EXPECT_EQ(own->GetVector("_ClipRect"), Vector4(-2, -1, 2, 1));  // not every frame
    sr->set_verticalNormalizedPosition(0.2f);                       // the view's value-changed event
    Step();
    EXPECT_EQ(own->GetVector("_ClipRect"), Vector4(-1, -1, 3, 1));

    // SetEnable(false) switches off; SetEnable(true) on a disabled mask only sets the flag.
    mask->SetEnable(false);
    EXPECT_FALSE(own->IsKeywordEnabled("VESSA_UI_CLIP_RECT"));
    mask->set_enabled(false);
    mask->SetEnable(true);
    EXPECT_FALSE(own->IsKeywordEnabled("VESSA_UI_CLIP_RECT"));
    mask->set_enabled(true);
    EXPECT_TRUE(own->IsKeywordEnabled("VESSA_UI_CLIP_RECT"));

    // A material added by hand gets its rectangle at the next refresh, not at once.
    Material* extra = Mat("Extra", "");
    mask->AddClipMaterial(extra);
    mask->AddClipMaterial(extra);
    EXPECT_EQ(mask->mats_set_clip.size(), 3u);
    EXPECT_FALSE(extra->IsKeywordEnabled("VESSA_UI_CLIP_RECT"));
    mask->UpdateRect();
    EXPECT_TRUE(extra->IsKeywordEnabled("VESSA_UI_CLIP_RECT"));
    mask->RemoveClipMaterial(extra);
    EXPECT_EQ(mask->mats_set_clip.size(), 2u);
    EXPECT_TRUE(extra->IsKeywordEnabled("VESSA_UI_CLIP_RECT"));  // keeps what it had
}

// Guards the ownership of the trail copies: restored and destroyed with the mask, the ledger's
// material count back where it was; a nested mask whose original is gone puts nothing dead back.
TEST_F(ParticleClipTest, TrailCopiesRestoredAndDestroyed) {
    GameObject* root = Effect();
    root->SetActive(true);
    psr->material();  // the renderers' own instances exist before and after
    plainRenderer->material();
    int before = RenderLedger::Count(RenderResourceKind::Material);
    auto* outer = root->AddComponent<UIParticleClipMask>();
    EXPECT_EQ(RenderLedger::Count(RenderResourceKind::Material), before + 1);
    Ref<Material> outerCopy(psr->trailMaterial());
    auto* inner = root->AddComponent<UIParticleClipMask>();  // copies the outer mask's copy
    EXPECT_EQ(RenderLedger::Count(RenderResourceKind::Material), before + 2);
    Object::DestroyImmediate(outer);  // restores the original, destroys its copy
    EXPECT_EQ(psr->trailMaterial(), trail);
    EXPECT_FALSE(outerCopy);
    Object::DestroyImmediate(inner);  // its original (the outer copy) is gone: left as it is
    EXPECT_EQ(psr->trailMaterial(), trail);
    EXPECT_EQ(RenderLedger::Count(RenderResourceKind::Material), before);
}

// Guards the multi mask: three views under numbered names; removing the first renumbers the other
// two and leaves the keyword with index 2 off; a view followed twice keeps refreshing after one of
// its infos is removed.
TEST_F(ParticleClipTest, MultiMaskNamesAndRenumbering) {
    ScrollRect* a = View("a", {0, 0});
    ScrollRect* b = View("b", {10, 0});
    ScrollRect* c = View("c", {20, 0});
    GameObject* root = Effect();
    root->SetActive(true);
    auto* mask = root->AddComponent<UIParticleClipMaskMulti>();
    Step();  // the delayed refresh is spent
    mask->AddScrollRects({a, nullptr, b, c});
    ASSERT_EQ(mask->scrollRectInfos.size(), 3u);
    EXPECT_EQ(mask->scrollRectInfos[2].RectPropertyName, "_ClipRect2");
    EXPECT_EQ(mask->scrollRectInfos[2].SpineClipKeyWord, "VESSA_UI_CLIP_SPINE2");
    Material* own = psr->material();
    EXPECT_EQ(own->GetVector("_ClipRect"), Vector4(-2, -1, 2, 1));
    EXPECT_EQ(own->GetVector("_ClipRect1"), Vector4(8, -1, 12, 1));
    EXPECT_EQ(own->GetVector("_ClipRect2"), Vector4(18, -1, 22, 1));
    EXPECT_TRUE(own->IsKeywordEnabled("VESSA_UI_CLIP_RECT2"));
    EXPECT_EQ(spine->GetVector("_ClipSpineRect1"), Vector4(8, -1, 12, 1));

    mask->RemoveScrollRect(a);
    ASSERT_EQ(mask->scrollRectInfos.size(), 2u);
    EXPECT_EQ(own->GetVector("_ClipRect"), Vector4(8, -1, 12, 1));
    EXPECT_EQ(own->GetVector("_ClipRect1"), Vector4(18, -1, 22, 1));
    EXPECT_TRUE(own->IsKeywordEnabled("VESSA_UI_CLIP_RECT"));
    EXPECT_TRUE(own->IsKeywordEnabled("VESSA_UI_CLIP_RECT1"));
    EXPECT_FALSE(own->IsKeywordEnabled("VESSA_UI_CLIP_RECT2"));
    EXPECT_FALSE(spine->IsKeywordEnabled("VESSA_UI_CLIP_SPINE2"));

    // The same view twice: two indices; removing one leaves the other listening.
    mask->SetScrollRects({b, b});
    ASSERT_EQ(mask->scrollRectInfos.size(), 2u);
    EXPECT_EQ(own->GetVector("_ClipRect1"), Vector4(8, -1, 12, 1));
    mask->RemoveScrollRect(b);
    ASSERT_EQ(mask->scrollRectInfos.size(), 1u);
    EXPECT_TRUE(mask->scrollRectInfos[0].isListen);
    b->transform()->set_position({11, 0, 0});
    b->set_verticalNormalizedPosition(0.3f);
    Step();
    EXPECT_EQ(own->GetVector("_ClipRect"), Vector4(9, -1, 13, 1));

    mask->RemoveAllScrollRect();
    EXPECT_TRUE(mask->scrollRectInfos.empty());
    EXPECT_FALSE(own->IsKeywordEnabled("VESSA_UI_CLIP_RECT"));
}

// Guards the helper's collection (own, trail, then renderers; once each) and its keyword switch.
TEST_F(ParticleClipTest, HelperSwitchesKeywordsOnEveryMaterial) {
    GameObject* root = Effect();
    root->SetActive(true);
    auto* h = root->AddComponent<UIParticleHelper>();
    ASSERT_EQ(h->Materials().size(), 3u);
    EXPECT_EQ(h->Materials()[1].Get(), trail);
    h->EnableKeyword("GLOW");
    EXPECT_TRUE(trail->IsKeywordEnabled("GLOW"));
    EXPECT_TRUE(plainRenderer->material()->IsKeywordEnabled("GLOW"));
    h->DisableKeyword("GLOW");
    EXPECT_FALSE(psr->material()->IsKeywordEnabled("GLOW"));
}

// Guards the fade rows: delay 0.25, duration 0.5, 0 to 1 in frames of 0.125 s; and duration 0.
TEST_F(ParticleClipTest, ParticleFadeTimeLine) {
    struct Row {
        float duration;
        std::vector<float> alphas;  // after each of five frames
        int finishFrame;
    };
    for (const Row& row : {Row{0.5f, {0, 0.25f, 0.5f, 0.75f, 1}, 4}, Row{0.0f, {0, 1, 1, 1, 1}, 1}}) {
        SCOPED_TRACE(row.duration);
        GameObject* root = GameObject::Create("fx");
        auto* r = root->AddComponent<MeshRenderer>();
        r->set_sharedMaterial(Mat("Fade", "_UIFadeAlpha"));
        auto* f = root->AddComponent<UIParticleFade>();
        ASSERT_EQ(f->m_mats_fade.size(), 1u);
        Material* m = r->material();
        f->delay = 0.25f;
        f->duration = row.duration;
        int finishedAt = -1, frame = 0;
        f->onFinish = [&] { finishedAt = frame; };
        f->ResetToBegin();
        EXPECT_TRUE(m->IsKeywordEnabled("UI_FADE_ALPHA"));
        for (frame = 0; frame < 5; ++frame) {
            Step(0.125);
            EXPECT_FLOAT_EQ(m->GetFloat("_UIFadeAlpha"), row.alphas[frame]) << frame;
        }
        EXPECT_EQ(finishedAt, row.finishFrame);
        EXPECT_FALSE(f->onFinish);
        f->set_enabled(false);  // the group shows fully when the fade is off
        EXPECT_FALSE(m->IsKeywordEnabled("UI_FADE_ALPHA"));
        EXPECT_EQ(m->GetFloat("_UIFadeAlpha"), 1.0f);
        Object::DestroyImmediate(root);
    }
}

// Guards the canvas fade with its defaults: scale 0.85 to 1.1 in the first half, back to exactly
// the rest scale at the end; onFinish kept when onFinishCallOnce is off; duration 0 ends at once.
TEST_F(ParticleClipTest, CanvasFadeScaleAndFinish) {
    GameObject* go = MakeRect("panel", nullptr)->gameObject();
    auto* group = go->AddComponent<CanvasGroup>();
    auto* f = go->AddComponent<UICanvasFade>();
    EXPECT_EQ(f->canvasGroup(), group);
    int finished = 0;
    f->onFinishCallOnce = false;
    f->onFinish = [&] { ++finished; };
    f->ResetToBegin();
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.85f);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    std::vector<float> scales, alphas;
    for (int i = 0; i < 4; ++i) {
        Step(0.125);
        scales.push_back(go->transform()->localScale().x);
        alphas.push_back(group->alpha());
    }
    std::vector<float> want = {0.85f + 0.25f * 0.5f, 1.1f, 1.1f + (1 - 1.1f) * 0.5f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(scales[i], want[i], 1e-5f) << i;
        EXPECT_NEAR(alphas[i], 0.25f * (i + 1), 1e-5f) << i;
    }
    EXPECT_EQ(go->transform()->localScale(), Vector3::one());
    EXPECT_EQ(finished, 1);
    f->duration = 0;
    f->ResetToBegin();
    Step(0.125);
    EXPECT_EQ(go->transform()->localScale(), Vector3::one());
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(finished, 2);
}

}  // namespace
