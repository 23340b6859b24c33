// The two-layer water (Game.Plugin.Water): in the reflective mode each rendering camera gets an
// ambient and a model reflection camera rendering their own layers into the two shared textures; the
// materials (extra ones first, nulls skipped) get textures, mask, offset and keyword; the simple mode
// clears them; orthographic cameras, the guard and an empty model mask render nothing extra; textures
// replaced on a size change; cameras and textures gone on disable.
#include "render/scene/Water.h"

#include <gtest/gtest.h>

#include "engine/assets/RenderLedger.h"
#include "engine/render/GraphicsDevice.h"
#include "render/scene/PlanarReflection.h"
#include "tests/render/scene/ReflectionFixture.h"

namespace {

using Game::Plugin::Water;
using vessa::Vector3;

class TwoLayerWaterTest : public scenetest::ReflectionFixture {
protected:
    void SetUp() override {
        ReflectionFixture::SetUp();
        vessa::GraphicsDevice::set_supportsRenderToCubemap(true);
        plain = Mat("Test/Opaque", {"_MainTex"});
        std::vector<std::string> textures = {"_AmbientReflectionTex", "_ModelReflectionTex",
                                             "_MirrorAlphaTex"};
        waterShared = Mat("Test/Water2", textures, {"_ModelMirrorX"}, {"WATER_REFLECTIVE"});
        extra = Mat("Test/Water2", textures, {"_ModelMirrorX"}, {"WATER_REFLECTIVE"});
        main = LookingCamera("Main", {0, 5, -10}, {0, 0, 0});
        waterR = Sphere("Lake", {0, 0.5f, 0}, waterShared, 4, {20, 0.01f, 20});
        // Tilted: the reflection plane stays horizontal.
        waterR->transform()->set_rotation(vessa::Quaternion::Euler(0, 0, 10));
        Sphere("Hill", {0, 3, 2}, plain, 0);
        Sphere("Hero", {1, 2, 2}, plain, 9);
        Sphere("Sunken", {0, -3, 2}, plain, 0);
        alpha = vessa::Object::New<vessa::RenderTexture>(4, 4, 0);
        water = waterR->gameObject()->AddComponent<Water>();
        water->waterMode = Water::WaterMode::Reflective;
        water->AmbientReflectLayers = 1;
        water->ModelReflectLayers = 1 << 9;
        water->AlphaTex = alpha;
        water->modelXOffset = 0.25f;
        water->renderExtendMat = {vessa::Ref<vessa::Material>(extra), vessa::Ref<vessa::Material>()};
    }
    void TearDown() override {
        Water::allWater().clear();
        ReflectionFixture::TearDown();
    }
    vessa::Material* plain = nullptr;
    vessa::Material* waterShared = nullptr;
    vessa::Material* extra = nullptr;
    vessa::Camera* main = nullptr;
    vessa::MeshRenderer* waterR = nullptr;
    vessa::RenderTexture* alpha = nullptr;
    Water* water = nullptr;
};

// Guards against the layers mixed up, the plane following the water's tilt, a render per camera
// missing or doubled, the model camera not clearing to transparent, and a material left out.
TEST_F(TwoLayerWaterTest, TwoCamerasTwoLayers) {
    vessa::Camera* second = LookingCamera("Second", {3, 4, -9}, {0, 0, 0}, false);
    Frame();
    for (vessa::Camera* cam : {main, second}) {
        vessa::Camera* a = water->ambientCameraFor(cam);
        vessa::Camera* b = water->modelCameraFor(cam);
        ASSERT_TRUE(a && b) << cam->name();
        std::string suffix = cam->name() + "_" + std::to_string(cam->gameObject()->GetInstanceID());
        EXPECT_EQ(a->name(), "AmbientWaterReflCamera for " + suffix);
        EXPECT_EQ(b->name(), "ModelWaterReflCamera for " + suffix);
        EXPECT_EQ(a->transform()->parent(), waterR->transform());
        auto ra = Records(a->name()), rb = Records(b->name());
        ASSERT_EQ(ra.size(), 1u);
        ASSERT_EQ(rb.size(), 1u);
        EXPECT_TRUE(Sees(ra[0], "Hill"));
        EXPECT_FALSE(Sees(ra[0], "Hero"));
        EXPECT_FALSE(Sees(ra[0], "Sunken")) << "below the water";
        EXPECT_TRUE(Sees(rb[0], "Hero"));
        EXPECT_FALSE(Sees(rb[0], "Hill"));
        EXPECT_EQ(rb[0]->clearFlags, vessa::CameraClearFlags::SolidColor);
        EXPECT_EQ(rb[0]->backgroundColor.a, 0);
        EXPECT_EQ(ra[0]->clearFlags, cam->clearFlags());
        EXPECT_EQ(ra[0]->targetId, water->ambientTexture()->GetInstanceID());
        EXPECT_EQ(rb[0]->targetId, water->modelTexture()->GetInstanceID());
        // World up, not the tilted object's up.
        Vector3 pos(0, 0.5f, 0);
        vessa::Matrix4x4 R =
            PlanarReflection::CalculateReflectionMatrix(PlanarReflection::Plane(pos, Vector3::up(), 0.07f));
        vessa::Matrix4x4 want = cam->worldToCameraMatrix() * R;
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(ra[0]->worldToCameraMatrix[i], want[i], 1e-4f);
    }
    std::string id = std::to_string(waterR->gameObject()->GetInstanceID());
    EXPECT_EQ(water->ambientTexture()->name(), "AmbientWaterReflection_" + id);
    EXPECT_EQ(water->modelTexture()->name(), "ModelWaterReflection_" + id);
    EXPECT_EQ(water->ambientTexture()->width(), 512);
    for (vessa::Material* m : {extra, water->waterMaterial()}) {
        EXPECT_EQ(m->GetTexture("_AmbientReflectionTex"), water->ambientTexture());
        EXPECT_EQ(m->GetTexture("_ModelReflectionTex"), water->modelTexture());
        EXPECT_EQ(m->GetTexture("_MirrorAlphaTex"), alpha);
        EXPECT_EQ(m->GetFloat("_ModelMirrorX"), 0.25f);
        EXPECT_TRUE(m->IsKeywordEnabled("WATER_REFLECTIVE"));
    }
    EXPECT_NE(water->waterMaterial(), waterShared) << "the renderer's own instance";
    EXPECT_FALSE(Water::insideWater());
}

// Guards against the model camera drawing to the screen mid-callback when it has no layers (and no
// target), orthographic cameras triggering a pass, and the simple mode leaving values behind.
TEST_F(TwoLayerWaterTest, EmptyModelMaskOrthographicAndSimple) {
    water->ModelReflectLayers = 0;
    vessa::Camera* ui = LookingCamera("UI", {0, 5, -10}, {0, 0, 0}, false);
    ui->set_orthographic(true);
    Frame();
    EXPECT_FALSE(water->modelTexture());
    ASSERT_TRUE(water->modelCameraFor(main));
    EXPECT_TRUE(Records(water->modelCameraFor(main)->name()).empty()) << "no target: no render";
    EXPECT_EQ(Records(water->ambientCameraFor(main)->name()).size(), 1u);
    EXPECT_FALSE(water->ambientCameraFor(ui)) << "orthographic cameras trigger nothing";
    EXPECT_EQ(water->waterMaterial()->GetTexture("_ModelReflectionTex"), nullptr);

    water->set_intWaterMode(0);
    Frame();
    EXPECT_EQ(RendersNamed("WaterReflCamera"), 0);
    for (vessa::Material* m : {extra, water->waterMaterial()}) {
        EXPECT_EQ(m->GetTexture("_AmbientReflectionTex"), nullptr);
        EXPECT_EQ(m->GetTexture("_MirrorAlphaTex"), nullptr);
        EXPECT_FALSE(m->IsKeywordEnabled("WATER_REFLECTIVE"));
    }
    water->set_intWaterMode(1);
    vessa::GraphicsDevice::set_supportsRenderToCubemap(false);
    Frame();
    EXPECT_EQ(RendersNamed("WaterReflCamera"), 0) << "the device allows only the simple mode";
}

// Guards against old textures kept after a size change, textures or cameras left after disable
// (ledger back to zero), and a second water's pass started inside the first's.
TEST_F(TwoLayerWaterTest, SizeChangeDisableAndGuard) {
    using RK = vessa::RenderResourceKind;
    auto* pond =
        Sphere("Pond", {0, 0.5f, 6}, waterShared, 4, {4, 0.01f, 4})->gameObject()->AddComponent<Water>();
    pond->waterMode = Water::WaterMode::Reflective;
    pond->AmbientReflectLayers = 1 | (1 << 4);  // sees the lake
    Frame();
    for (const auto& r : vessa::Camera::renderLog()) EXPECT_LE(r.nesting, 1) << r.name;
    EXPECT_EQ(RendersNamed("WaterReflCamera"), 4) << "ambient and model for each water, none nested";
    int ambient = water->ambientTexture()->GetInstanceID(), model = water->modelTexture()->GetInstanceID();
    water->TextureSize = 256;
    Frame();
    EXPECT_EQ(water->ambientTexture()->width(), 256);
    EXPECT_EQ(water->modelTexture()->width(), 256);
    EXPECT_FALSE(vessa::Object::FindByInstanceID(ambient));
    EXPECT_FALSE(vessa::Object::FindByInstanceID(model));
    vessa::GameObject* camGo = water->ambientCameraFor(main)->gameObject();
    int camId = camGo->GetInstanceID();
    water->set_enabled(false);
    pond->set_enabled(false);
    EXPECT_EQ(vessa::RenderLedger::Count(RK::Target, "Water"), 0);
    EXPECT_FALSE(vessa::Object::FindByInstanceID(camId));
    EXPECT_FALSE(water->ambientCameraFor(main));
    EXPECT_FALSE(water->waterMaterial()->IsKeywordEnabled("WATER_REFLECTIVE"));
    Water::SetWaterEnable(true);
    Frame();
    EXPECT_TRUE(water->ambientTexture());
}

}  // namespace
