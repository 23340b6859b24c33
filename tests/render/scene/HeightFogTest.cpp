// Height fog and caustics: the fixed scene fog, the fog sphere's blend towards override volumes as
// the camera approaches them, and the caustic flipbook through the planar-shadow channel.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/RenderLedger.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "render/postfx/ShaderManager.h"
#include "render/scene/CausticModule.h"
#include "render/scene/HeightFog.h"
#include "render/scene/PlanarShadowChannel.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/assets/AssetTestUtil.h"

namespace vessa {
namespace {

using namespace Game::Plugin;

class HeightFogTest : public test::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        PlanarShadowChannel::ResetForTests();
        ShaderManager::Instance().AddShader(
            "Hidden/HeightFog",
            MakeShader("Hidden/HeightFog", 1, {},
                       {"_FogIntensity", "_FogColor", "_FogDistanceStart", "_FogDistanceEnd", "_FogHeightStart",
                        "_FogHeightEnd", "_SkyboxFogHeight", "_SkyboxFogFill", "_DirectionalIntensity",
                        "_DirectionalColor"}));
    }
    void TearDown() override {
        ShaderManager::Instance().ClearAll();
        RenderFixture::TearDown();
    }
    static float Fog(const Material* m, const char* name = "_FogDistanceEnd") { return m->GetFloat(name); }
    // A global fog (local end distance 30) and an override volume (end distance 10): a unit box at
    // x = 10 that blends over 3 units.
    void Scene() {
        cam = MakeCamera("Main");
        cam->set_depthTextureMode(1);
        fog = GameObject::Create("Fog")->AddComponent<HeightFogGlobal>();
        GameObject* vol = GameObject::Create("Volume");
        vol->transform()->set_position({10, 0, 0});
        vol->AddComponent<BoxCollider>();
        over = vol->AddComponent<HeightFogOverride>();
        over->fogDistanceEnd = 10;
    }
    void CameraAt(float x) { cam->transform()->set_position({x, 0, 0}); }
    Camera* cam = nullptr;
    HeightFogGlobal* fog = nullptr;
    HeightFogOverride* over = nullptr;
};

TEST_F(HeightFogTest, SettingWritesSceneFogAndGlobals) {
    GameObject::Create("Setting")->AddComponent<HeightFogSetting>();
    EXPECT_EQ(RenderSettings::fogEndDistance(), 5);
    EXPECT_EQ(RenderSettings::fogStartDistance(), 0);
    EXPECT_EQ(Shader::GetGlobalFloat(Shader::PropertyToID("_FogHeightStart")), 0);
    EXPECT_EQ(Shader::GetGlobalFloat(Shader::PropertyToID("_FogHeightEnd")), 5);
    EXPECT_EQ(Shader::GetGlobalFloat(Shader::PropertyToID("_FogHeightScale")), 1);
    EXPECT_EQ(Shader::GetGlobalFloat(Shader::PropertyToID("_DirectionalIntensity")), 0);
}

// Guards against a fog that never blends, blends by the wrong fraction, keeps the volume's values
// after the camera left (or after the volume was switched off with the camera inside), or lets a far
// volume cancel the near one.
TEST_F(HeightFogTest, OverrideBlendTimeline) {
    Scene();
    player->Step(0.1);
    EXPECT_EQ(fog->gameObject()->name(), "Height Fog Global");
    EXPECT_EQ(over->gameObject()->name(), "Height Fog Override");
    struct Row {
        float camX;
        float expectedEnd;  // blend material's _FogDistanceEnd after the frame
        const char* what;
    };
    // The box's face is at x = 9.5 and 10.5; fade 3.
    Row rows[] = {
        {0, 30, "far away: the fog's own values"},
        {8, 30 + (10 - 30) * 0.5f, "1.5 from the face: half way"},
        {10, 10, "inside: the volume's values"},
        {10.5f, 10, "on the surface"},
        {20, 30, "left: infinity once, own values"},
        {12, 30 + (10 - 30) * (1 - 1.5f / 3), "re-entered the fade"},
    };
    for (const Row& r : rows) {
        CameraAt(r.camX);
        player->Step(0.3);  // past the fade-in
        player->Step(0.3);  // the override's distance reaches the blend one frame later
        EXPECT_NEAR(Fog(fog->blendMaterial()), r.expectedEnd, 1e-4f) << r.what;
    }
    CameraAt(10);
    player->Step(0.3);
    player->Step(0.3);
    over->set_enabled(false);
    player->Step(0.3);
    EXPECT_EQ(Fog(fog->blendMaterial()), 30);
    EXPECT_TRUE(std::isinf(fog->overrideCamToVolumeDistance));

    // A far volume switched off never cancels the near one.
    over->set_enabled(true);
    GameObject* farVol = GameObject::Create("Far");
    farVol->transform()->set_position({100, 0, 0});
    farVol->AddComponent<BoxCollider>();
    auto* far = farVol->AddComponent<HeightFogOverride>();
    player->Step(0.3);
    player->Step(0.3);
    far->set_enabled(false);
    player->Step(0.3);
    EXPECT_EQ(fog->overrideCamToVolumeDistance, 0);
    EXPECT_EQ(Fog(fog->blendMaterial()), 10);
}

// Guards against a fog sphere that shows without the plain depth texture mode, does not follow the
// camera, or fades in at the wrong rate; and a missing camera crashing instead of logging.
TEST_F(HeightFogTest, SphereFollowsCameraAndFadesIn) {
    int before = RenderLedger::Count(RenderResourceKind::Material);
    {
        test::LogCapture log;
        auto* lonely = GameObject::Create("F")->AddComponent<HeightFogGlobal>();
        EXPECT_TRUE(log.Has("] Camera not found! Make sure you have a camera in the scene or your "
                                              "camera has the MainCamera tag!"));
        player->Step(0.1);
        Object::DestroyImmediate(lonely->gameObject());
    }
    Scene();
    cam->set_farClipPlane(101);
    cam->transform()->set_position({1, 2, 3});
    player->Step(0.1);  // 0.5 of the fade-in
    EXPECT_EQ(fog->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(fog->transform()->localScale(), Vector3(100, 100, 100));
    EXPECT_NEAR(Fog(fog->blendMaterial(), "_FogIntensity"), 0.5f, 1e-5f);
    EXPECT_TRUE(fog->meshRenderer()->enabled());
    for (int mode : {0, 3}) {
        cam->set_depthTextureMode(mode);
        player->Step(0.1);
        EXPECT_FALSE(fog->meshRenderer()->enabled()) << mode;
    }
    // Everything the fog made goes with it.
    Object::DestroyImmediate(fog->gameObject());
    Object::DestroyImmediate(over->gameObject());
    player->Step(0.1);
    EXPECT_EQ(RenderLedger::Count(RenderResourceKind::Material), before);
}

// Guards against frames skipped on a long frame or shown for the wrong time, and the keyword not
// following the component.
TEST_F(HeightFogTest, CausticFlipbook) {
    std::vector<Ref<Texture>> frames;
    for (int i = 0; i < 3; ++i) frames.emplace_back(Object::New<Texture2D>(4, 4));
    auto* c = GameObject::Create("Caustic")->AddComponent<CausticModule>();
    c->causticFrames = frames;
    EXPECT_TRUE(Shader::IsKeywordEnabled("CLOUD_ON"));
    int texId = Shader::PropertyToID("_PlanarShadowTex");
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i) {
        player->Step(i == 2 ? 1.0 : 1.0 / 30);  // a long frame still advances one frame only
        shown.push_back(Shader::GetGlobalTexture(texId) == frames[0].Get() ? 0
                        : Shader::GetGlobalTexture(texId) == frames[1].Get() ? 1
                                                                              : 2);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(Shader::GetGlobalVector(Shader::PropertyToID("_PlanarShadowParams")), Vector4(5, 2, -0.1f, 0.1f));
    c->set_enabled(false);
    EXPECT_FALSE(Shader::IsKeywordEnabled("CLOUD_ON"));
}

}  // namespace
}  // namespace vessa
