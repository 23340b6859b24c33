// The focused shadow map: the pass a camera drawing the component's object triggers (its shadow
// camera render, the globals and the keyword), the focus checks and their error line, the downscale
// sizes including out-of-range counts, the reversed-depth row, the matrix's mapping of the focus
// point, the skipped pass of an unset target, and what destroying takes with it.
#include "render/scene/UniqueShadow.h"

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "tests/lua/binding/BindingFixture.h"
#include "tests/render/scene/ShadowTestFixture.h"

namespace {

using namespace scenetest;
using vessa::Shader;
using Dim = UniqueShadow::Dimension;

class UniqueShadowTest : public ShadowTestFixture {
protected:
    void SetUp() override {
        ShadowTestFixture::SetUp();
        MakeShader("Hidden/DepthOnly");
        vessa::Shader* caster = MakeShader("Test/Caster", {}, {}, {}, {{"MyShadowCaster", "Opaque"}});
        vessa::Shader* plain = MakeShader("Test/Plain");
        hero = MakeBox("Hero", Vector3(0, 0.5f, 0), kPlayer, caster)->gameObject();
        MakeBox("Rock", Vector3(2, 0.5f, 0), kPlayer, plain);
        main = MakeCamera("Main", Vector3(0, 10, -20), Vector3(0, 0, 0));
        GameObject* lightGo = GameObject::Create("Sun");
        lightGo->transform()->set_rotation(vessa::Quaternion::Euler(Vector3(50, 30, 0)));
        light = lightGo->AddComponent<vessa::Light>();
        light->set_type(vessa::LightType::Directional);
    }
    // The component on an inactive object, configured, then woken (as a scene would build it). Its
    // object draws with a material of the scene, so cameras looking at the area see it.
    UniqueShadow* MakeUnique(int foci = 3, bool withTarget = true, bool activate = true) {
        GameObject* go = GameObject::Create("Area");
        go->SetActive(false);
        auto* u = go->AddComponent<UniqueShadow>();
        u->inclusionMask = 1 << kPlayer;
        u->m_lightSource = light;
        u->cam = main;
        for (int i = 0; i < foci; ++i) {
            UniqueShadow::FocusSetup f;
            if (withTarget) f.target = hero->transform();
            f.radius = 2.0f + i;
            u->shadowFoci.push_back(f);
        }
        auto* r = go->AddComponent<vessa::MeshRenderer>();
        r->set_sharedMaterial(
            Object::New<vessa::Material>(ShaderManager::Instance().GetShader("Test/Plain")));
        if (activate) go->SetActive(true);
        return u;
    }
    GameObject* hero = nullptr;
    vessa::Camera* main = nullptr;
    vessa::Light* light = nullptr;
};

// Guards against the pass not running for a camera that draws the object, the shadow camera drawing
// more than the tagged casters of the inclusion mask, its render starting the pass again, the engine's
// shadows left on during it, and missing globals.
TEST_F(UniqueShadowTest, PassRendersTheShadowCameraAndPublishesTheGlobals) {
    vessa::QualitySettings::set_shadowDistance(80);
    UniqueShadow* u = MakeUnique();
    vessa::Camera* sc = u->shadowCamera();
    ASSERT_NE(sc, nullptr);
    EXPECT_EQ(sc->gameObject()->name(), "#> _Shadow Camera < Area");
    EXPECT_FALSE(sc->enabled());
    EXPECT_EQ(sc->replacementShader()->name(), "Hidden/DepthOnly");
    EXPECT_EQ(sc->replacementTag(), "MyShadowCaster");
    vessa::RenderTexture* tex = u->shadowTexture();
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->name(), "UNIQUE_SHADOW");
    EXPECT_EQ(tex->format(), vessa::RenderTextureFormat::Shadowmap);
    EXPECT_EQ(tex->depth(), 16);
    EXPECT_EQ(tex->width(), 1024);

    Frame();
    int shadowRenders = 0;
    for (auto& rec : vessa::Camera::renderLog()) {
        if (rec.camera.Get() != sc) continue;
        ++shadowRenders;
        EXPECT_EQ(rec.visibleDraws, std::vector<std::string>{"Hero"});
        EXPECT_EQ(rec.nesting, 1);
        EXPECT_EQ(rec.targetId, tex->GetInstanceID());
    }
    EXPECT_EQ(shadowRenders, 1) << "one pass for the one camera drawing the area";
    EXPECT_FLOAT_EQ(vessa::QualitySettings::shadowDistance(), 80) << "restored after the pass";
    EXPECT_TRUE(Shader::IsKeywordEnabled("UNIQUE_SHADOW"));
    EXPECT_EQ(Shader::GetGlobalTexture(Shader::PropertyToID("u_UniqueShadowTexture")), tex);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(Shader::PropertyToID("_ShadowBias")), 0.0005f);
    const Vector3 fwd = light->transform()->forward();
    const vessa::Vector4 dir = Shader::GetGlobalVector(Shader::PropertyToID("_LightDirection"));
    EXPECT_NEAR(dir.x, -fwd.x, 1e-5);
    EXPECT_NEAR(dir.y, -fwd.y, 1e-5);
    EXPECT_NEAR(dir.z, -fwd.z, 1e-5);
    EXPECT_EQ(dir.w, 0);
    EXPECT_EQ(Shader::GetGlobalMatrix(Shader::PropertyToID("u_UniqueShadowMatrix")), u->shadowMatrix());

    // The matrix maps the focus point to the middle of the shadow map.
    const Vector3 p = u->shadowMatrix().MultiplyPoint(hero->transform()->position());
    EXPECT_NEAR(p.x, 0.5f, 1e-4);
    EXPECT_NEAR(p.y, 0.5f, 1e-4);
}

// Guards against a reversed-depth device keeping the projection's depth row, or the row flipped on a
// device without it.
TEST_F(UniqueShadowTest, ReversedDepthNegatesTheThirdRow) {
    UniqueShadow* u = MakeUnique();
    auto expected = [&](bool reversed) {
        vessa::Camera* sc = u->shadowCamera();
        vessa::Matrix4x4 proj = sc->projectionMatrix();
        if (reversed) proj.SetRow(2, proj.GetRow(2) * -1.0f);
        vessa::Matrix4x4 bias = vessa::Matrix4x4::identity();
        bias(0, 0) = bias(1, 1) = bias(2, 2) = 0.5f;
        bias(0, 3) = bias(1, 3) = bias(2, 3) = 0.5f;
        return bias * proj * sc->worldToCameraMatrix();
    };
    for (bool reversed : {true, false}) {
        vessa::GraphicsDevice::set_usesReversedZBuffer(reversed);
        Frame();
        const vessa::Matrix4x4 want = expected(reversed);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(u->shadowMatrix()[i], want[i], 1e-5) << reversed << " " << i;
    }
    // The depth row differs between the two: a point in front of the camera lands on opposite sides.
    vessa::GraphicsDevice::set_usesReversedZBuffer(true);
    Frame();
    const float zReversed =
        u->shadowMatrix().MultiplyPoint(hero->transform()->position() + Vector3(0, 1, 0)).z;
    vessa::GraphicsDevice::set_usesReversedZBuffer(false);
    Frame();
    const float zPlain = u->shadowMatrix().MultiplyPoint(hero->transform()->position() + Vector3(0, 1, 0)).z;
    EXPECT_NEAR(zReversed - 0.5f, -(zPlain - 0.5f), 1e-5);
}

// Guards against a bad focus changing the focus or logging the wrong index, and against SetFocus
// leaving the shadow camera's size and planes behind.
TEST_F(UniqueShadowTest, SetFocusChecksItsIndex) {
    UniqueShadow* u = MakeUnique();
    EXPECT_EQ(u->activeFocus(), 0);
    u->SetFocus(2);
    EXPECT_FLOAT_EQ(u->shadowCamera()->orthographicSize(), 4);
    EXPECT_FLOAT_EQ(u->shadowCamera()->nearClipPlane(), -50);
    EXPECT_FLOAT_EQ(u->shadowCamera()->farClipPlane(), 50);
    for (int bad : {5, 3, -1}) {
        bindingtest::LogCapture logs;
        u->SetFocus(bad);
        ASSERT_EQ(logs.lines.size(), 1u);
        EXPECT_EQ(logs.lines[0].text, "Invalid active focus: 2");
        EXPECT_EQ(logs.lines[0].type, vessa::LogType::Error);
        EXPECT_EQ(u->activeFocus(), 2);
    }
    u->useSceneCapture = false;
    u->SetFocus(1);
    EXPECT_FLOAT_EQ(u->shadowCamera()->nearClipPlane(), 0);
}

// Guards against shift counts outside 0..31 (undefined in C++) and sizes of 0; and against a
// component not yet enabled allocating a texture.
TEST_F(UniqueShadowTest, DownscaleTable) {
    struct Case {
        Dim size;
        int downscale;
        int side;
    };
    const std::vector<Case> cases = {{Dim::x2048, 1, 1024}, {Dim::x1024, 0, 1024}, {Dim::x256, 8, 1},
                                     {Dim::x8192, 13, 1},   {Dim::x256, 9, 1},     {Dim::x1024, -1, 1},
                                     {Dim::x1024, 33, 512}, {Dim::x512, 40, 2},    {Dim::x8192, 3, 1024}};
    UniqueShadow* u = MakeUnique();
    for (const Case& c : cases) {
        u->shadowMapSize = c.size;
        u->SetDownscale(c.downscale);
        ASSERT_NE(u->shadowTexture(), nullptr);
        EXPECT_EQ(u->shadowTexture()->width(), c.side) << static_cast<int>(c.size) << " >> " << c.downscale;
        EXPECT_EQ(u->shadowTexture()->height(), c.side);
        EXPECT_EQ(u->shadowCamera()->targetTexture(), u->shadowTexture());
    }
    EXPECT_EQ(vessa::RenderLedger::Count(vessa::RenderResourceKind::Target, "UniqueShadow"), 1);

    UniqueShadow* sleeping = MakeUnique(3, true, false);
    sleeping->shadowMapSize = Dim::x2048;
    sleeping->SetDownscale(1);
    EXPECT_EQ(sleeping->shadowTexture(), nullptr) << "before enabling it only stores the value";
    sleeping->gameObject()->SetActive(true);
    ASSERT_NE(sleeping->shadowTexture(), nullptr);
    EXPECT_EQ(sleeping->shadowTexture()->width(), 1024);
}

// Guards against the pass dereferencing an unset or destroyed target (skip it, keyword as it is, one
// line per component), against a missing `cam` changing the keyword, and against a disabled light
// leaving the keyword on.
TEST_F(UniqueShadowTest, SkippedPassesAndTheKeyword) {
    bindingtest::LogCapture logs;
    UniqueShadow* u = MakeUnique(1, false);
    for (bool before : {true, false}) {
        if (before)
            Shader::EnableKeyword("UNIQUE_SHADOW");
        else
            Shader::DisableKeyword("UNIQUE_SHADOW");
        Frame();
        Frame();
        EXPECT_EQ(Shader::IsKeywordEnabled("UNIQUE_SHADOW"), before);
        EXPECT_EQ(RecordOf(u->shadowCamera()), nullptr);
    }
    int lines = 0;
    for (auto& l : logs.lines) lines += l.text.find("has no target") != std::string::npos;
    EXPECT_EQ(lines, 1);

    // A target that goes away later is skipped the same way.
    u->shadowFoci[0].target = hero->transform();
    Frame();
    EXPECT_TRUE(Shader::IsKeywordEnabled("UNIQUE_SHADOW"));
    Object::DestroyImmediate(hero);
    Shader::DisableKeyword("UNIQUE_SHADOW");
    Frame();
    EXPECT_FALSE(Shader::IsKeywordEnabled("UNIQUE_SHADOW"));

    GameObject* other = GameObject::Create("Other");
    u->shadowFoci[0].target = other->transform();
    u->cam = nullptr;
    Shader::EnableKeyword("UNIQUE_SHADOW");
    Frame();
    EXPECT_TRUE(Shader::IsKeywordEnabled("UNIQUE_SHADOW")) << "no cam: nothing renders, keyword kept";
    EXPECT_EQ(RecordOf(u->shadowCamera()), nullptr);

    u->cam = main;
    light->set_enabled(false);
    Frame();
    EXPECT_FALSE(Shader::IsKeywordEnabled("UNIQUE_SHADOW"));
    light->set_enabled(true);
    Frame();
    EXPECT_TRUE(Shader::IsKeywordEnabled("UNIQUE_SHADOW"));

    u->set_enabled(false);
    EXPECT_FALSE(Shader::IsKeywordEnabled("UNIQUE_SHADOW"));
    EXPECT_EQ(u->shadowTexture(), nullptr);
}

// Guards against destroying an authored mesh with the component, and against leaving the shadow
// camera's object behind.
TEST_F(UniqueShadowTest, DestroyTakesOnlyWhatItMade) {
    UniqueShadow* made = MakeUnique();
    vessa::Mesh* ownMesh = made->gameObject()->GetComponent<vessa::MeshFilter>()->sharedMesh();
    ASSERT_NE(ownMesh, nullptr);
    EXPECT_EQ(ownMesh->bounds().size(), Vector3(1000, 1000, 1000));
    vessa::Ref<vessa::Mesh> ownRef(ownMesh);
    vessa::Ref<GameObject> camGo(made->shadowCamera()->gameObject());

    GameObject* authored = GameObject::Create("Authored");
    authored->SetActive(false);
    vessa::Mesh* art = BoxMesh("Art", Vector3(1, 1, 1));
    authored->AddComponent<vessa::MeshFilter>()->set_sharedMesh(art);
    auto* keep = authored->AddComponent<UniqueShadow>();
    authored->SetActive(true);
    EXPECT_EQ(authored->GetComponent<vessa::MeshFilter>()->sharedMesh(), art);

    Object::Destroy(made);
    Object::Destroy(keep);
    Frame();  // the components go at the end of this frame, what they destroy at the end of the next
    Frame();
    EXPECT_EQ(ownRef.Get(), nullptr);
    EXPECT_EQ(camGo.Get(), nullptr);
    EXPECT_FALSE(art->IsDestroyed());
}

}  // namespace
