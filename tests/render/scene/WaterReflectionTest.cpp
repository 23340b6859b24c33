// The water reflection (AdvanceWaterReflection): each camera that draws the water is served once per
// frame by one reflection camera (a child of the water kept for its life) whose oblique projection
// culls what lies below the water; the target is sized after the first camera served; a reflection
// camera never triggers its own water; `constCamera` and a material without the sampler stop it.
#include "render/scene/AdvanceWaterReflection.h"

#include <gtest/gtest.h>

#include "engine/assets/RenderLedger.h"
#include "render/scene/PlanarReflection.h"
#include "tests/render/scene/ReflectionFixture.h"

namespace {

using Game::Plugin::AdvanceWaterReflection;
using vessa::Vector3;

class WaterReflectionTest : public scenetest::ReflectionFixture {
protected:
    void SetUp() override {
        ReflectionFixture::SetUp();
        plain = Mat("Test/Opaque", {"_MainTex"});
        waterMat = Mat("Test/Water", {"_ReflectionTex"});
        main = LookingCamera("Main", {0, 5, -10}, {0, 0, 0});
        water = Sphere("Water", {0, 0, 0}, waterMat, 4, {20, 0.01f, 20});
        Sphere("Above", {0, 2, 2}, plain);
        Sphere("Below", {0, -3, 2}, plain);
        refl = water->gameObject()->AddComponent<AdvanceWaterReflection>();
        refl->sharedMaterial = waterMat;
        refl->reflectionMask = 1;  // Default
    }
    void TearDown() override {
        AdvanceWaterReflection::allWater().clear();
        ReflectionFixture::TearDown();
    }
    vessa::Material* plain = nullptr;
    vessa::Material* waterMat = nullptr;
    vessa::Camera* main = nullptr;
    vessa::MeshRenderer* water = nullptr;
    AdvanceWaterReflection* refl = nullptr;
};

// Guards against unbounded or missing reflection renders: two cameras each trigger one nested
// reflection render per frame (also in the next frame), into one target sized after the first camera;
// the objects below the water are culled by the oblique projection; the winding is inverted only
// during the reflection; the material gets the target.
TEST_F(WaterReflectionTest, EachCameraServedOncePerFrame) {
    vessa::Camera* second = LookingCamera("Second", {4, 3, -8}, {0, 0, 0}, false);
    second->set_depth(1);
    second->set_rect(vessa::Rect(0, 0, 0.5f, 0.5f));
    for (int frame = 0; frame < 2; ++frame) {
        Frame();
        auto mirrored = Records("Water_Main_ReflectCamera");
        ASSERT_EQ(mirrored.size(), 2u) << "one per rendering camera, frame " << frame;
        for (auto* r : mirrored) {
            EXPECT_EQ(r->nesting, 1);
            EXPECT_TRUE(r->invertCulling);
            EXPECT_TRUE(Sees(r, "Above"));
            EXPECT_FALSE(Sees(r, "Below")) << "culled by the oblique near plane";
            EXPECT_FALSE(Sees(r, "Water")) << "not in the reflection mask";
        }
        EXPECT_EQ(Records("Main").size(), 1u);
        EXPECT_EQ(Records("Second").size(), 1u);
        EXPECT_TRUE(Sees(Records("Main")[0], "Below")) << "the main camera still sees it";
    }
    EXPECT_FALSE(vessa::GL::invertCulling());
    vessa::Camera* rc = refl->reflectionCamera();
    ASSERT_TRUE(rc);
    EXPECT_EQ(rc->transform()->parent(), water->transform());
    EXPECT_FALSE(rc->enabled());
    ASSERT_TRUE(rc->targetTexture());
    EXPECT_EQ(rc->targetTexture()->width(), 640);
    EXPECT_EQ(rc->targetTexture()->height(), 360);
    EXPECT_EQ(rc->targetTexture()->depth(), 16);
    EXPECT_EQ(waterMat->GetTexture("_ReflectionTex"), rc->targetTexture());
    EXPECT_TRUE(PlanarReflection::IsReflectionCamera(rc));
}

// Guards against the self-trigger: with the water's own layer in the mask the reflection camera sees
// the water, and must not render its reflection again into the target it is rendering.
TEST_F(WaterReflectionTest, ReflectionCameraNeverTriggersItsWater) {
    refl->reflectionMask = 1 | (1 << 4);
    water->transform()->set_localScale({20, 1, 20});  // reaches above the clip plane: in the reflection
    Frame();
    auto mirrored = Records("Water_Main_ReflectCamera");
    ASSERT_EQ(mirrored.size(), 1u);
    EXPECT_TRUE(Sees(mirrored[0], "Water"));
    EXPECT_EQ(mirrored[0]->nesting, 1);
    refl->reflectionMask = 0;  // read when used
    Frame();
    ASSERT_EQ(Records("Water_Main_ReflectCamera").size(), 1u);
    EXPECT_TRUE(Records("Water_Main_ReflectCamera")[0]->visibleDraws.empty());
}

// Guards against constCamera being ignored and against a reflection rendered for a material that
// cannot show it (the camera object is still made).
TEST_F(WaterReflectionTest, ConstCameraAndMissingSampler) {
    vessa::Camera* second = LookingCamera("Second", {4, 3, -8}, {0, 0, 0}, false);
    refl->constCamera = second;
    Frame();
    EXPECT_EQ(RendersNamed("ReflectCamera"), 1);
    ASSERT_TRUE(refl->reflectionCamera());
    EXPECT_EQ(refl->reflectionCamera()->name(), "Water_Second_ReflectCamera") << "made for the camera served";

    refl->constCamera = nullptr;
    refl->sharedMaterial = Mat("Test/NoSampler", {"_MainTex"});
    Frame();
    EXPECT_EQ(RendersNamed("ReflectCamera"), 0);
    EXPECT_TRUE(refl->reflectionCamera()) << "kept";
}

// Guards against the reflection camera being remade, the target being left behind when the water
// goes, and SetWaterEnable leaving destroyed entries.
TEST_F(WaterReflectionTest, OneCameraForTheLifeOfTheWater) {
    using RK = vessa::RenderResourceKind;
    int targets = vessa::RenderLedger::Count(RK::Target);
    Frame();
    vessa::Camera* rc = refl->reflectionCamera();
    refl->set_enabled(false);
    Frame();
    EXPECT_EQ(RendersNamed("ReflectCamera"), 0) << "off: no reflections";
    EXPECT_EQ(waterMat->GetTexture("_ReflectionTex"), rc->targetTexture()) << "the last texture stays";
    AdvanceWaterReflection::SetWaterEnable(true);
    Frame();
    EXPECT_EQ(refl->reflectionCamera(), rc);
    EXPECT_EQ(vessa::RenderLedger::Count(RK::Target), targets + 1);
    vessa::Object::Destroy(water->gameObject());
    Frame();
    Frame();
    EXPECT_EQ(vessa::RenderLedger::Count(RK::Target), targets);
    EXPECT_TRUE(AdvanceWaterReflection::allWater().empty());
}

}  // namespace

namespace {

// Guards against a copied water (Instantiate) rendering with, and writing into, the original's
// reflection camera and target.
TEST_F(WaterReflectionTest, CopiedWaterHasItsOwnCamera) {
    Frame();
    vessa::Camera* original = refl->reflectionCamera();
    vessa::GameObject* copy = vessa::GameObject::Instantiate(water->gameObject());
    copy->transform()->set_position({0, 0, 4});
    auto* copied = copy->GetComponent<AdvanceWaterReflection>();
    EXPECT_FALSE(copied->reflectionCamera()) << "starts without one";
    Frame();
    ASSERT_TRUE(copied->reflectionCamera());
    EXPECT_NE(copied->reflectionCamera(), original);
    EXPECT_NE(copied->reflectionCamera()->targetTexture(), original->targetTexture());
    EXPECT_EQ(refl->reflectionCamera(), original);
    EXPECT_EQ(AdvanceWaterReflection::allWater().size(), 2u);
}

}  // namespace
