// Projector shadows: the set-up of both variants, the target's life through EnableShadow, SetSize and
// disabling (booked in the ledger), the shadow camera never drawing without a target, the shadow
// camera's and the projector's render records, and the one-frame lag of the follow offset.
#include "render/scene/MobileFastShadow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/assets/HideFlags.h"

#include "engine/math/Quaternion.h"
#include "render/scene/MobileFastShadowUI.h"
#include "render/scene/ShadowShaderReplacement.h"
#include "tests/lua/binding/BindingFixture.h"
#include "tests/render/scene/ShadowTestFixture.h"

namespace {

using namespace scenetest;
using Game::Vek::FastShadowAntiAliasing;
using Game::Vek::MobileFastShadow;
using Game::Vek::MobileFastShadowUI;
using vessa::RenderLedger;
using vessa::RenderResourceKind;

constexpr int kWorldCasters =
    (1 << kMainRole) | (1 << kPlayer) | (1 << kMonster) | (1 << kNpc) | (1 << kOther);
constexpr int kUICasters = (1 << 0) | (1 << 5) | (1 << kUI3D);

template <class T>
void ResetStatics() {
    T::rtWidth = 1024;
    T::rtHeight = 1024;
    T::useDefault = false;
    T::defaultLayerCaster = 0;
    T::defaultLayerIgnoreReceiver = 0;
    T::defaultRuntimeRTAntiAliasing = 0;
    T::bUseAntiAliasing = true;
}

class FastShadowTest : public ShadowTestFixture {
protected:
    void SetUp() override {
        ShadowTestFixture::SetUp();
        const std::vector<std::string> props = {"_Intensity"};
        MakeShader("Custom/ShadowMap/ProjectorShadow", {"_Color"}, props, {"_FalloffTex", "_ShadowTex"});
        MakeShader("Custom/ShadowMap/ProjectorShadowUI", {"_Color"}, props, {"_FalloffTex", "_ShadowTex"});
        MakeShader("Custom/ShadowMap/ReplacementShadow");
    }
    void TearDown() override {
        ResetStatics<MobileFastShadow>();
        ResetStatics<MobileFastShadowUI>();
        ShadowTestFixture::TearDown();
    }
    template <class T>
    T* MakeShadow(const char* name = "Shadow") {
        return GameObject::Create(name)->AddComponent<T>();
    }
};

// What set-up decided, for the table below.
struct SetUpSeen {
    int caster, ignore, runtimeSamples, targetSamples;
    std::string shader;
    float intensity, dirX, dirY, cameraDis, projectionSize;
};

template <class T>
SetUpSeen Seen(T* s) {
    return {s->LayerCaster,
            s->LayerIgnoreReceiver,
            s->runtimeRTAntiAliasing,
            s->shadowRT()->antiAliasing(),
            s->shadowMat()->shaderName(),
            s->Intensity,
            s->Direction.x,
            s->Direction.y,
            s->cameraDis,
            s->ProjectionSize};
}

// Guards against set-up ignoring `useDefault`, the device's resolve capability, `bUseAntiAliasing` or
// the UI variant's own layers, shader and defaults.
TEST_F(FastShadowTest, SetUpTable) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::function<SetUpSeen()> make;
        SetUpSeen want;
    };
    const std::string world = "Custom/ShadowMap/ProjectorShadow", ui = "Custom/ShadowMap/ProjectorShadowUI";
    auto mkWorld = [this] { return Seen(MakeShadow<MobileFastShadow>()); };
    auto mkUI = [this] { return Seen(MakeShadow<MobileFastShadowUI>()); };
    const std::vector<Case> cases = {
        {"world defaults",
         [] {},
         mkWorld,
         {kWorldCasters, kWorldCasters, 8, 8, world, 0.65f, 50, -30, 20, 10}},
        {"no automatic resolve: 1 sample",
         [] { vessa::GraphicsDevice::set_supportsMultisampleAutoResolve(false); },
         mkWorld,
         {kWorldCasters, kWorldCasters, 1, 1, world, 0.65f, 50, -30, 20, 10}},
        {"useDefault takes the class-wide masks and samples",
         [] {
             MobileFastShadow::useDefault = true;
             MobileFastShadow::defaultLayerCaster = 0x30;
             MobileFastShadow::defaultLayerIgnoreReceiver = 0x40;
             MobileFastShadow::defaultRuntimeRTAntiAliasing = 2;
         },
         mkWorld,
         {0x30, 0x40, 2, 2, world, 0.65f, 50, -30, 20, 10}},
        {"useDefault left empty: draws nothing, ignores nothing",
         [] { MobileFastShadow::useDefault = true; },
         mkWorld,
         {0, 0, 0, 1, world, 0.65f, 50, -30, 20, 10}},
        {"no anti-aliasing: the engine's sample count",
         [] { MobileFastShadow::bUseAntiAliasing = false; },
         mkWorld,
         {kWorldCasters, kWorldCasters, 8, 1, world, 0.65f, 50, -30, 20, 10}},
        {"UI variant", [] {}, mkUI, {kUICasters, ~kUICasters, 8, 8, ui, 0.8f, -45, 30, 70, 5}},
        {"UI statics are the UI's own",
         [] { MobileFastShadow::useDefault = true; },
         mkUI,
         {kUICasters, ~kUICasters, 8, 8, ui, 0.8f, -45, 30, 70, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vessa::GraphicsDevice::ResetForTests();
        ResetStatics<MobileFastShadow>();
        ResetStatics<MobileFastShadowUI>();
        c.prepare();
        SetUpSeen got = c.make();
        EXPECT_EQ(got.caster, c.want.caster);
        EXPECT_EQ(got.ignore, c.want.ignore);
        EXPECT_EQ(got.runtimeSamples, c.want.runtimeSamples);
        EXPECT_EQ(got.targetSamples, c.want.targetSamples);
        EXPECT_EQ(got.shader, c.want.shader);
        EXPECT_FLOAT_EQ(got.intensity, c.want.intensity);
        EXPECT_FLOAT_EQ(got.dirX, c.want.dirX);
        EXPECT_FLOAT_EQ(got.dirY, c.want.dirY);
        EXPECT_FLOAT_EQ(got.cameraDis, c.want.cameraDis);
        EXPECT_FLOAT_EQ(got.projectionSize, c.want.projectionSize);
    }
}

// Guards against the camera, projector and material missing their set-up values, and the class-wide
// size not being read at construction.
TEST_F(FastShadowTest, SetUpBuildsCameraProjectorAndTarget) {
    MobileFastShadow::rtWidth = 256;
    auto* s = MakeShadow<MobileFastShadow>();
    vessa::Camera* cam = s->shadowCam();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->orthographic());
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 10);
    EXPECT_FLOAT_EQ(cam->depth(), -2147483648.0f);
    EXPECT_EQ(cam->cullingMask(), kWorldCasters);
    EXPECT_EQ(cam->clearFlags(), vessa::CameraClearFlags::SolidColor);
    EXPECT_FALSE(cam->allowHDR());
    EXPECT_FALSE(cam->allowMSAA());
    EXPECT_EQ(cam->targetTexture(), s->shadowRT());
    EXPECT_EQ(cam->replacementShader()->name(), "Custom/ShadowMap/ReplacementShadow");
    EXPECT_EQ(cam->replacementTag(), "MyShadowCaster");
    vessa::RenderTexture* rt = s->shadowRT();
    EXPECT_EQ(rt->name(), "ShadowRT");
    EXPECT_EQ(rt->width(), 256);
    EXPECT_EQ(rt->height(), 1024);
    EXPECT_EQ(rt->depth(), 0);
    EXPECT_FALSE(rt->useMipMap());
    EXPECT_EQ(rt->wrapMode(), vessa::TextureWrapMode::Clamp);
    vessa::Projector* p = s->projector();
    EXPECT_TRUE(p->orthographic());
    EXPECT_FLOAT_EQ(p->aspectRatio(), 0.25f);
    EXPECT_EQ(p->ignoreLayers(), kWorldCasters);
    EXPECT_EQ(p->material(), s->shadowMat());
    vessa::Material* m = s->shadowMat();
    EXPECT_EQ(m->GetTexture("_ShadowTex"), rt);
    EXPECT_FLOAT_EQ(m->GetFloat("_Intensity"), 0.65f);
    EXPECT_NEAR(m->GetColor("_Color").r, 58 / 255.0f, 1e-6);
    EXPECT_EQ(m->hideFlags(), vessa::HideFlags_HideAndDontSave);
    EXPECT_NE(s->gameObject()->GetComponent<Game::Vek::ShadowShaderReplacement>(), nullptr);
}

// Guards against a double release, a second target on EnableShadow(true), a target left behind by
// disabling or destroying, and the shadow camera left enabled without a target (it would draw the
// casters to the screen before every other camera).
TEST_F(FastShadowTest, TargetLifeIsBookedOnce) {
    auto* s = MakeShadow<MobileFastShadow>();
    auto targets = [] { return RenderLedger::Count(RenderResourceKind::Target, "MobileFastShadow"); };
    EXPECT_EQ(targets(), 1);
    vessa::RenderTexture* first = s->shadowRT();
    s->EnableShadow(true);
    EXPECT_EQ(s->shadowRT(), first) << "a target present: nothing changes";
    EXPECT_EQ(targets(), 1);

    s->EnableShadow(false);
    s->EnableShadow(false);
    EXPECT_EQ(targets(), 0);
    EXPECT_EQ(s->shadowRT(), nullptr);
    EXPECT_EQ(s->shadowCam()->targetTexture(), nullptr);
    EXPECT_EQ(s->shadowMat()->GetTexture("_ShadowTex"), nullptr);
    EXPECT_FALSE(s->shadowCam()->enabled()) << "no target, no shadow camera";
    EXPECT_TRUE(s->projector()->enabled());
    Frame();
    EXPECT_EQ(RecordOf(s->shadowCam()), nullptr) << "the shadow camera drew without a target";

    s->EnableShadow(true);
    EXPECT_EQ(targets(), 1);
    EXPECT_TRUE(s->shadowCam()->enabled());
    Frame();
    ASSERT_NE(RecordOf(s->shadowCam()), nullptr);
    EXPECT_EQ(RecordOf(s->shadowCam())->targetId, s->shadowRT()->GetInstanceID());

    s->set_enabled(false);
    EXPECT_EQ(targets(), 0);
    EXPECT_FALSE(s->shadowCam()->enabled());
    s->set_enabled(true);
    EXPECT_EQ(targets(), 1);

    Object::DestroyImmediate(s);
    EXPECT_EQ(targets(), 0);
    EXPECT_EQ(RenderLedger::Count(RenderResourceKind::Material, "MobileFastShadow"), 0);
}

// Guards against SetSize while off not creating a target (scripts rely on it), and against a zero or
// negative side building an invalid target and an aspect of x / 0: refused with a line, the previous
// size and target kept.
TEST_F(FastShadowTest, SetSizeWhileOffAndInvalidSizes) {
    auto* s = MakeShadow<MobileFastShadow>();
    s->EnableShadow(false);
    s->SetSize(512, 256);
    vessa::RenderTexture* rt = s->shadowRT();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->width(), 512);
    EXPECT_EQ(rt->height(), 256);
    EXPECT_EQ(s->shadowCam()->targetTexture(), rt);
    EXPECT_EQ(s->shadowMat()->GetTexture("_ShadowTex"), rt);
    EXPECT_FLOAT_EQ(s->projector()->aspectRatio(), 2);

    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 256}, {512, 0}, {-4, 8}}) {
        bindingtest::LogCapture logs;
        s->SetSize(x, y);
        EXPECT_TRUE(logs.Contains("MobileFastShadow.SetSize: invalid size")) << x << " x " << y;
        EXPECT_EQ(s->shadowRT(), rt);
        EXPECT_FLOAT_EQ(s->Size.x, 512);
        EXPECT_FLOAT_EQ(s->Size.y, 256);
        EXPECT_FLOAT_EQ(s->projector()->aspectRatio(), 2);
    }
    EXPECT_EQ(RenderLedger::Count(RenderResourceKind::Target, "MobileFastShadow"), 1);
}

// Guards against material values changing on a direct field write, and against a rebuild losing the
// current values or the target, or an unknown shader name dropping the material.
TEST_F(FastShadowTest, MaterialValuesAndRebuild) {
    auto* s = MakeShadow<MobileFastShadow>();
    vessa::Material* m = s->shadowMat();
    const int firstId = m->GetInstanceID();
    s->Intensity = 0.1f;
    EXPECT_FLOAT_EQ(m->GetFloat("_Intensity"), 0.65f) << "a direct write changes only the field";
    s->SetIntensity(0.3f);
    s->SetColor(1, 0, 0, 1);
    EXPECT_FLOAT_EQ(m->GetFloat("_Intensity"), 0.3f);
    EXPECT_EQ(m->GetColor("_Color"), vessa::Color(1, 0, 0, 1));

    s->SetShadowShaderByName("");
    s->SetShadowShaderByName("No/Such/Shader");
    s->SetShadowShader(nullptr);
    EXPECT_EQ(s->shadowMat()->GetInstanceID(), firstId);

    MakeShader("Test/OtherShadow", {"_Color"}, {"_Intensity"}, {"_FalloffTex", "_ShadowTex"});
    s->SetShadowShaderByName("Test/OtherShadow");
    vessa::Material* rebuilt = s->shadowMat();
    ASSERT_NE(rebuilt->GetInstanceID(), firstId);
    EXPECT_EQ(rebuilt->shaderName(), "Test/OtherShadow");
    EXPECT_FLOAT_EQ(rebuilt->GetFloat("_Intensity"), 0.3f);
    EXPECT_EQ(rebuilt->GetTexture("_ShadowTex"), s->shadowRT());
    EXPECT_EQ(s->projector()->material(), rebuilt);
    EXPECT_EQ(RenderLedger::Count(RenderResourceKind::Material, "MobileFastShadow"), 1);
}

// Guards against a copied component (a template instance) sharing the original's target or
// material: each sets itself up, and destroying one leaves the other's resources alive.
TEST_F(FastShadowTest, CopiesOwnTheirOwnResources) {
    auto* s = MakeShadow<MobileFastShadow>();
    GameObject* copyGo = GameObject::Instantiate(s->gameObject());
    auto* copy = copyGo->GetComponent<MobileFastShadow>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->shadowRT(), nullptr);
    EXPECT_NE(copy->shadowRT()->GetInstanceID(), s->shadowRT()->GetInstanceID());
    EXPECT_NE(copy->shadowMat()->GetInstanceID(), s->shadowMat()->GetInstanceID());
    EXPECT_EQ(copy->shadowCam()->gameObject(), copyGo);
    Object::DestroyImmediate(s->gameObject());
    EXPECT_FALSE(copy->shadowRT()->IsDestroyed());
    EXPECT_EQ(copy->shadowCam()->targetTexture(), copy->shadowRT());
    EXPECT_EQ(RenderLedger::Count(RenderResourceKind::Target, "MobileFastShadow"), 1);
}

// Guards against a class-wide height of 0 giving the projector an aspect of x / 0.
TEST_F(FastShadowTest, ZeroClassWideSizeKeepsAFiniteAspect) {
    MobileFastShadow::rtHeight = 0;
    auto* s = MakeShadow<MobileFastShadow>();
    EXPECT_EQ(s->shadowRT()->height(), 1);
    EXPECT_FLOAT_EQ(s->projector()->aspectRatio(), 1024);
}

class FastShadowSceneTest : public FastShadowTest {
protected:
    void SetUp() override {
        FastShadowTest::SetUp();
        vessa::Shader* caster = MakeShader("Test/Caster", {}, {}, {}, {{"MyShadowCaster", "Opaque"}});
        vessa::Shader* plain = MakeShader("Test/Plain");
        hero = MakeBox("Hero", Vector3(0, 0.5f, 0), kPlayer, caster)->gameObject();
        MakeBox("HeroCloak", Vector3(0.5f, 0.5f, 0), kPlayer, plain);
        MakeBox("Tree", Vector3(-1, 0.5f, 0), 0, caster);
        MakeBox("Ground", Vector3(0, -0.5f, 0), 0, plain, Vector3(40, 1, 40));
        main = MakeCamera("Main", Vector3(0, 10, -20), Vector3(0, 0, 0));
        shadow = MakeShadow<MobileFastShadow>();
        shadow->SetFollowTarget(hero);
    }
    GameObject* hero = nullptr;
    vessa::Camera* main = nullptr;
    MobileFastShadow* shadow = nullptr;
};

// Guards against the shadow camera drawing untagged materials or other layers, the projector
// reaching ignored layers, and the follow step turning before it moves (the offset lags one frame).
TEST_F(FastShadowSceneTest, RecordsAndFollowLag) {
    Frame();
    vessa::Transform* tr = shadow->transform();
    const Vector3 target = hero->transform()->position();
    EXPECT_TRUE((tr->position() - (target - Vector3(0, 0, 1) * 20)).magnitude() < 1e-4f)
        << "frame 1 moves along the forward direction from before the turn";
    Frame();
    const Vector3 forward50 = vessa::Quaternion::Euler(Vector3(50, -30, 0)) * Vector3::forward();
    EXPECT_TRUE((tr->position() - (target - forward50 * 20)).magnitude() < 1e-4f);

    const vessa::CameraRenderRecord* rec = RecordOf(shadow->shadowCam());
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->visibleDraws, std::vector<std::string>{"Hero"});
    EXPECT_EQ(rec->replacementShader, "Custom/ShadowMap/ReplacementShadow");
    EXPECT_EQ(rec->replacementTag, "MyShadowCaster");
    EXPECT_EQ(rec->targetId, shadow->shadowRT()->GetInstanceID());

    const vessa::CameraRenderRecord* mainRec = RecordOf(main);
    ASSERT_NE(mainRec, nullptr);
    ASSERT_EQ(mainRec->projectors.size(), 1u);
    const auto& receivers = mainRec->projectors[0].receivers;
    EXPECT_EQ(mainRec->projectors[0].shader, "Custom/ShadowMap/ProjectorShadow");
    EXPECT_NE(std::find(receivers.begin(), receivers.end(), "Ground"), receivers.end());
    EXPECT_NE(std::find(receivers.begin(), receivers.end(), "Tree"), receivers.end());
    EXPECT_EQ(std::find(receivers.begin(), receivers.end(), "Hero"), receivers.end())
        << "caster layer ignored";
    EXPECT_EQ(std::find(receivers.begin(), receivers.end(), "HeroCloak"), receivers.end());

    // A new direction turns at once but moves the object to its new offset one frame later.
    shadow->Direction = vessa::Vector2(90, 0);
    Frame();
    EXPECT_TRUE((tr->position() - (target - forward50 * 20)).magnitude() < 1e-4f);
    Frame();
    EXPECT_TRUE((tr->position() - (target - Vector3(0, -1, 0) * 20)).magnitude() < 1e-3f);
}

// Guards against following a destroyed target, or a disabled shadow still following.
TEST_F(FastShadowSceneTest, FollowStopsWithoutTargetOrShadow) {
    Frame();
    Frame();
    const Vector3 placed = shadow->transform()->position();
    shadow->EnableShadow(false);
    hero->transform()->set_position(Vector3(5, 0, 5));
    Frame();
    EXPECT_EQ(shadow->transform()->position(), placed);
    shadow->EnableShadow(true);
    Object::DestroyImmediate(hero);
    Frame();
    EXPECT_EQ(shadow->transform()->position(), placed);
    EXPECT_EQ(shadow->FollowTarget.Get(), nullptr);
}

}  // namespace
