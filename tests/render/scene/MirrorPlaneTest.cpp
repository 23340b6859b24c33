// The scene mirror (MirrorPlane): one reflection camera per rendering camera, both writing into one
// texture that every material with "_Ref" receives; layer 4 never reflected; a non-flat mirror facing
// the camera; per-pixel lights off during the render and back after; the texture replaced on a size
// change; everything destroyed on disable; the guard against one mirror's render starting another's.
#include "render/scene/MirrorPlane.h"

#include <gtest/gtest.h>

#include "engine/assets/RenderLedger.h"
#include "engine/render/RenderSettings.h"
#include "render/scene/PlanarReflection.h"
#include "tests/render/scene/ReflectionFixture.h"

namespace {

using vessa::Vector3;

// Records what the reflection render saw of the outer state while it ran.
class Probe : public vessa::Behaviour, public vessa::RenderObjectHooks {
    VESSA_OBJECT(Probe, vessa::Behaviour)
public:
    void OnWillRenderObject() override {
        vessa::Camera* c = vessa::Camera::current();
        if (c && PlanarReflection::IsReflectionCamera(c)) {
            lights = vessa::QualitySettings::pixelLightCount();
            inside = MirrorPlane::insideRendering();
        }
    }
    int lights = -1;
    bool inside = false;
};

class MirrorPlaneTest : public scenetest::ReflectionFixture {
protected:
    void SetUp() override {
        ReflectionFixture::SetUp();
        plain = Mat("Test/Opaque", {"_MainTex"});
        mirrorMat = Mat("Test/Mirror", {"_Ref"});
        main = LookingCamera("Main", {0, 5, -10}, {0, 0, 0});
        mirrorR = Sphere("Mirror", {0, 0, 0}, mirrorMat, 0, {20, 0.01f, 20});
        mirrorR->set_sharedMaterials({mirrorMat, plain});
        Sphere("Above", {0, 2, 2}, plain);
        Sphere("Below", {0, -3, 2}, plain);
        Sphere("OnWaterLayer", {1, 2, 2}, plain, 4);
        mirror = mirrorR->gameObject()->AddComponent<MirrorPlane>();
    }
    vessa::Material* plain = nullptr;
    vessa::Material* mirrorMat = nullptr;
    vessa::Camera* main = nullptr;
    vessa::MeshRenderer* mirrorR = nullptr;
    MirrorPlane* mirror = nullptr;
};

// Guards against a reflection per camera missing, a second texture per camera, layer 4 reflected,
// objects behind the mirror drawn, "_Ref" skipped or put on materials that lack it, and the pixel
// lights or the guard flag left changed after the render.
TEST_F(MirrorPlaneTest, TwoCamerasOneTexture) {
    vessa::Camera* second = LookingCamera("Second", {3, 4, -9}, {0, 0, 0}, false);
    vessa::QualitySettings::set_pixelLightCount(4);
    auto* probe = Sphere("Probe", {-1, 2, 2}, plain)->gameObject()->AddComponent<Probe>();
    Frame();
    ASSERT_EQ(mirror->reflectionCameraCount(), 2);
    vessa::Camera* forMain = mirror->reflectionCameraFor(main);
    vessa::Camera* forSecond = mirror->reflectionCameraFor(second);
    ASSERT_TRUE(forMain && forSecond);
    EXPECT_NE(forMain, forSecond);
    std::string mirrorId = std::to_string(mirrorR->gameObject()->GetInstanceID());
    EXPECT_EQ(forMain->name(), "Mirror Refl Camera id" + mirrorId + " for " +
                                   std::to_string(main->gameObject()->GetInstanceID()));
    vessa::RenderTexture* tex = mirror->reflectionTexture();
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->name(), "__MirrorReflection" + mirrorId);
    EXPECT_EQ(tex->width(), 256);
    EXPECT_EQ(forMain->targetTexture(), tex);
    EXPECT_EQ(forSecond->targetTexture(), tex);
    for (const char* name : {"Mirror Refl Camera id"}) {
        int n = 0;
        for (const auto& r : vessa::Camera::renderLog()) {
            if (r.name.rfind(name, 0) != 0) continue;
            ++n;
            EXPECT_TRUE(Sees(&r, "Above"));
            EXPECT_FALSE(Sees(&r, "Below"));
            EXPECT_FALSE(Sees(&r, "OnWaterLayer")) << "layer 4 is never reflected";
            EXPECT_EQ(r.cullingMask & 16, 0);
            EXPECT_TRUE(r.invertCulling);
        }
        EXPECT_EQ(n, 2);
    }
    EXPECT_EQ(mirrorMat->GetTexture("_Ref"), tex);
    EXPECT_FALSE(plain->HasProperty("_Ref"));
    EXPECT_EQ(probe->lights, 0) << "pixel lights off during the reflection";
    EXPECT_TRUE(probe->inside);
    EXPECT_EQ(vessa::QualitySettings::pixelLightCount(), 4);
    EXPECT_FALSE(MirrorPlane::insideRendering());
    EXPECT_FALSE(vessa::GL::invertCulling());
}

// Guards against a second mirror starting its render inside the first's (or its own), and a
// destroyed rendering camera keeping its reflection camera.
TEST_F(MirrorPlaneTest, GuardAndPruning) {
    vessa::Material* other = Mat("Test/Mirror2", {"_Ref"});
    auto* second = Sphere("Mirror2", {0, 1, 3}, other, 0, {2, 2, 0.01f});
    second->gameObject()->transform()->set_rotation(vessa::Quaternion::Euler(-90, 0, 0));
    auto* m2 = second->gameObject()->AddComponent<MirrorPlane>();
    Frame();
    EXPECT_EQ(mirror->reflectionCameraCount(), 1);
    EXPECT_EQ(m2->reflectionCameraCount(), 1) << "served for the main camera only, not for the other mirror";
    for (const auto& r : vessa::Camera::renderLog()) EXPECT_LE(r.nesting, 1) << r.name;
    vessa::Camera* extra = LookingCamera("Extra", {0, 6, -9}, {0, 0, 0}, false);
    Frame();
    EXPECT_EQ(mirror->reflectionCameraCount(), 2);
    int extraRefl = mirror->reflectionCameraFor(extra)->gameObject()->GetInstanceID();
    vessa::Object::DestroyImmediate(extra->gameObject());
    Frame();
    EXPECT_EQ(mirror->reflectionCameraCount(), 1);
    EXPECT_FALSE(vessa::Object::FindByInstanceID(extraRefl)) << "destroyed with its entry";
}

// Guards against a size change keeping the old texture, against textures or cameras left after
// disable (ledger back to where it was), and a non-flat mirror using its up direction.
TEST_F(MirrorPlaneTest, SizeChangeDisableAndNonFlat) {
    using RK = vessa::RenderResourceKind;
    Frame();
    int oldId = mirror->reflectionTexture()->GetInstanceID();
    mirror->m_TextureSize = 128;
    Frame();
    EXPECT_NE(mirror->reflectionTexture()->GetInstanceID(), oldId);
    EXPECT_EQ(mirror->reflectionTexture()->width(), 128);
    EXPECT_FALSE(vessa::Object::FindByInstanceID(oldId)) << "destroyed at once";
    mirror->m_TextureSize = 0;
    Frame();
    EXPECT_EQ(mirror->reflectionTexture()->width(), 1) << "clamped";
    EXPECT_EQ(vessa::RenderLedger::Count(RK::Target, "MirrorPlane"), 1);
    vessa::GameObject* reflGo = mirror->reflectionCameraFor(main)->gameObject();
    int reflId = reflGo->GetInstanceID();
    mirror->set_enabled(false);
    EXPECT_EQ(vessa::RenderLedger::Count(RK::Target, "MirrorPlane"), 0);
    EXPECT_FALSE(vessa::Object::FindByInstanceID(reflId));
    EXPECT_EQ(mirror->reflectionCameraCount(), 0);

    mirror->m_TextureSize = 256;
    mirror->set_enabled(true);
    mirror->m_IsFlatMirror = false;
    Frame();
    vessa::Camera* refl = mirror->reflectionCameraFor(main);
    ASSERT_TRUE(refl);
    // Reflected across the plane through the mirror facing the camera: the eye lands behind the mirror
    // on the camera's line, twice as far (plus the offsets).
    Vector3 eye = main->transform()->position();
    Vector3 n = (Vector3::zero() - eye).normalized();
    vessa::Matrix4x4 R =
        PlanarReflection::CalculateReflectionMatrix(PlanarReflection::Plane({0, 0, 0}, n, 0.07f));
    auto records = Records(refl->name());
    ASSERT_EQ(records.size(), 1u);
    vessa::Matrix4x4 want = main->worldToCameraMatrix() * R;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(records[0]->worldToCameraMatrix[i], want[i], 1e-4f);
}

}  // namespace
