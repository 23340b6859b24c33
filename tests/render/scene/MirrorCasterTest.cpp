// The script-driven mirror (MirrorCaster): the mirror camera moved to the look camera mirrored in the
// plane, projecting through the plane's corners from the component's own eye (last frame's position);
// the near plane following the eye-to-plane distance; an eye on the plane keeping last frame's
// matrices; orthographic cameras stopping the steps; the target made on enable and released on
// disable; settings made before attaching applied on attach.
#include "render/scene/MirrorCaster.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/RenderLedger.h"
#include "tests/render/scene/ReflectionFixture.h"

namespace {

using Game::Vek::MirrorCaster;
using vessa::Matrix4x4;
using vessa::Vector3;

class MirrorCasterTest : public scenetest::ReflectionFixture {
protected:
    void SetUp() override {
        ReflectionFixture::SetUp();
        look = LookingCamera("Look", {0, 3, -6}, {0, 0, 0});
        planeMat = Mat("Test/MirrorCaster", {"_MirrorTex", "_MirrorAlphaTex"}, {"_Alpha", "_ScaleMatrix"});
        plane = Sphere("Plane", {0, 0, 0}, planeMat, 0, {10, 0.01f, 10})->gameObject();
        mirrorCam = MakeCamera("MirrorCam", false);
        mirrorCam->set_depth(-1);
        caster = mirrorCam->gameObject()->AddComponent<MirrorCaster>();
        caster->SetLookCamera(look);
        caster->SetMirrorCamera(mirrorCam);
    }
    static Vector3 Ndc(const Matrix4x4& vp, const Vector3& p) {
        vessa::Vector4 c = vp * vessa::Vector4(p.x, p.y, p.z, 1);
        return Vector3(c.x / c.w, c.y / c.w, c.z / c.w);
    }
    vessa::Camera* look = nullptr;
    vessa::Material* planeMat = nullptr;
    vessa::GameObject* plane = nullptr;
    vessa::Camera* mirrorCam = nullptr;
    MirrorCaster* caster = nullptr;
};

// Guards against the projection using this frame's position, missing the corners, producing NaN for
// an eye on the plane, and the near plane not following the distance.
TEST_F(MirrorCasterTest, ProjectionThroughThePlaneFromLastFramesEye) {
    caster->SetAlpha(0.4f);
    caster->SetMirrorPanel(plane);
    vessa::Material* mat = caster->MirrorMaterial();
    ASSERT_TRUE(mat);
    EXPECT_NE(mat, planeMat) << "the renderer's own instance";
    EXPECT_EQ(mat->GetFloat("_Alpha"), 0.4f) << "set before attaching";
    EXPECT_EQ(mat->GetTexture("_MirrorTex"), caster->target());
    EXPECT_EQ(caster->target()->name(), "MirrorRenderTexture");
    EXPECT_EQ(mirrorCam->targetTexture(), caster->target());

    Frame();  // the eye sits on the plane: no projection yet; the position step moves the camera
    EXPECT_EQ(caster->projection(), Matrix4x4::zero()) << "kept, not NaN";
    Vector3 p = mirrorCam->transform()->position();
    EXPECT_NEAR(p.y, -3, 1e-4f);
    EXPECT_NEAR(p.z, -6, 1e-4f);
    caster->setNearClipPlane = true;
    Frame();  // projects from last frame's position, below the plane (corners flipped)
    Matrix4x4 vp = mirrorCam->projectionMatrix() * mirrorCam->worldToCameraMatrix();
    for (float x : {-5.0f, 5.0f})
        for (float z : {-5.0f, 5.0f}) {
            Vector3 n = Ndc(vp, plane->transform()->TransformPoint(Vector3(x, 0, z)));
            EXPECT_NEAR(std::fabs(n.x), 1, 1e-3f);
            EXPECT_NEAR(std::fabs(n.y), 1, 1e-3f);
        }
    EXPECT_NEAR(mirrorCam->nearClipPlane(), 3 - 0.01f, 1e-4f);
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(mirrorCam->projectionMatrix()[i]));

    look->set_orthographic(true);
    look->transform()->set_position({0, 8, -6});
    Frame();
    EXPECT_NEAR(mirrorCam->transform()->position().y, -3, 1e-4f) << "an orthographic look camera stops it";
}

// Guards against the target kept after disable, a wrong sample count, and Clear forgetting the plane.
TEST_F(MirrorCasterTest, TargetLifecycleAndClear) {
    using RK = vessa::RenderResourceKind;
    caster->SetMirrorPanel(plane);
    vessa::Material* mat = caster->MirrorMaterial();
    int targets = vessa::RenderLedger::Count(RK::Target);
    caster->set_enabled(false);
    EXPECT_EQ(mat->GetTexture("_MirrorTex"), nullptr);
    EXPECT_EQ(mirrorCam->targetTexture(), nullptr);
    Frame();
    EXPECT_EQ(vessa::RenderLedger::Count(RK::Target), targets - 1);
    vessa::GraphicsDevice::set_supportsMultisampleAutoResolve(true);
    caster->set_enabled(true);
    ASSERT_TRUE(caster->target());
    EXPECT_EQ(caster->target()->antiAliasing(), 8);
    EXPECT_EQ(mat->GetTexture("_MirrorTex"), caster->target());
    MirrorCaster::bUseAntiAliasing = false;
    caster->set_enabled(false);
    caster->set_enabled(true);
    EXPECT_EQ(caster->target()->antiAliasing(), 1);
    MirrorCaster::bUseAntiAliasing = true;

    caster->Clear();
    EXPECT_EQ(mat->GetTexture("_MirrorTex"), nullptr);
    EXPECT_EQ(caster->MirrorMaterial(), nullptr);
    EXPECT_EQ(caster->mirrorPlaneObject(), plane) << "the plane stays";
    EXPECT_EQ(mirrorCam->targetTexture(), nullptr);
}

}  // namespace
