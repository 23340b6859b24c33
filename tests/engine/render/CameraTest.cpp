#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/player/Player.h"
#include "engine/time/Clock.h"

using namespace vessa;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Configure(1920, 1080, 320, Rect());
        player = std::make_unique<Player>(std::make_unique<ManualClock>());
    }
    void TearDown() override {
        player.reset();
        Screen::ResetForTests();
    }
    Camera* MakeCamera(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        return go->AddComponent<Camera>();
    }
    std::unique_ptr<Player> player;
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A point in front of a perspective camera lands where the pinhole formula puts it, with z the
// distance along the view; going back from the screen point gives the world point again. Guards
// against a wrong view flip (+z vs -z), a wrong aspect or a viewport/pixel mix-up.
TEST_F(CameraTest, PerspectiveWorldToScreenAndBack) {
    Camera* cam = MakeCamera("Main");
    cam->set_fieldOfView(60);
    const float f = 1.0f / std::tan(30.0f * Mathf::Deg2Rad);
    const float aspect = 1920.0f / 1080.0f;
    struct Case {
        Vector3 world;
    };
    const Case cases[] = {{{1, 2, 10}}, {{-3, 0.5f, 4}}, {{0, 0, 50}}, {{7, -6, 20}}};
    for (const auto& c : cases) {
        Vector3 s = cam->WorldToScreenPoint(c.world);
        float ex = 960 + (f / aspect * c.world.x / c.world.z) * 960;
        float ey = 540 + (f * c.world.y / c.world.z) * 540;
        ExpectNear(s, Vector3(ex, ey, c.world.z), 1e-2f);
        ExpectNear(cam->ScreenToWorldPoint(s), c.world, 1e-3f);
        Vector3 v = cam->WorldToViewportPoint(c.world);
        ExpectNear(v, Vector3(ex / 1920, ey / 1080, c.world.z), 1e-5f);
        ExpectNear(cam->ViewportToWorldPoint(v), c.world, 1e-3f);
    }
}

// A posed camera (moved and turned to look at the origin) puts the origin in the middle of the
// screen at its distance, and the ray through that pixel starts on the near plane heading for it.
TEST_F(CameraTest, PosedCameraLooksAtTarget) {
    Camera* cam = MakeCamera("Posed");
    cam->transform()->set_position(Vector3(0, 5, -10));
    cam->transform()->LookAt(Vector3::zero());
    Vector3 s = cam->WorldToScreenPoint(Vector3::zero());
    ExpectNear(s, Vector3(960, 540, std::sqrt(125.0f)), 1e-2f);
    Ray ray = cam->ScreenPointToRay(Vector3(960, 540, 0));
    Vector3 toTarget = (Vector3::zero() - cam->transform()->position()).normalized();
    ExpectNear(ray.direction, toTarget, 1e-4f);
    ExpectNear(ray.origin, cam->transform()->position() + toTarget * cam->nearClipPlane(), 1e-3f);
}

// Orthographic projection: screen offsets are linear in world offsets (half height = size), rays
// are parallel to the view; a camera rect narrows the pixel rect and the aspect.
TEST_F(CameraTest, OrthographicAndViewportRect) {
    Camera* cam = MakeCamera("Ortho");
    cam->set_orthographic(true);
    cam->set_orthographicSize(5);
    cam->transform()->set_position(Vector3(0, 0, -10));
    const float aspect = 1920.0f / 1080.0f;
    Vector3 p(3, -2, 0);
    Vector3 s = cam->WorldToScreenPoint(p);
    ExpectNear(s, Vector3((0.5f + 3 / (10 * aspect)) * 1920, (0.5f - 2 / 10.0f) * 1080, 10), 1e-2f);
    ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f);
    Ray ray = cam->ScreenPointToRay(s);
    ExpectNear(ray.direction, Vector3::forward(), 1e-5f);
    ExpectNear(ray.origin, Vector3(3, -2, -10 + cam->nearClipPlane()), 1e-3f);

    cam->set_rect(Rect(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(cam->pixelRect(), Rect(960, 0, 960, 1080));
    EXPECT_NEAR(cam->aspect(), 960.0f / 1080.0f, 1e-6f);
    Vector3 center = cam->WorldToScreenPoint(Vector3(0, 0, 0));
    ExpectNear(center, Vector3(960 + 480, 540, 10), 1e-2f);
    ExpectNear(cam->ScreenToViewportPoint(Vector3(960 + 480, 540, 3)), Vector3(0.5f, 0.5f, 3), 1e-6f);
}

// A projection matrix set by hand is used until reset; an oblique near plane keeps points on the
// new plane at clip depth -1.
TEST_F(CameraTest, ManualAndObliqueProjection) {
    Camera* cam = MakeCamera("Manual");
    Matrix4x4 custom = Matrix4x4::Perspective(30, 1, 1, 100);
    cam->set_projectionMatrix(custom);
    EXPECT_EQ(cam->projectionMatrix(), custom);
    cam->ResetProjectionMatrix();
    EXPECT_EQ(cam->projectionMatrix(), Matrix4x4::Perspective(60, 1920.0f / 1080.0f, 0.3f, 1000));

    // The camera-space plane z = -5: points five units in front of the camera.
    Vector4 plane(0, 0, 1, 5);
    Matrix4x4 oblique = cam->CalculateObliqueMatrix(plane);
    Vector4 clip = oblique * Vector4(1, 1, -5, 1);
    EXPECT_NEAR(clip.z / clip.w, -1.0f, 1e-4f);
}

// Records the camera callbacks it receives, in order, into a shared log.
class Recorder : public Behaviour {
    VESSA_OBJECT(Recorder, Behaviour)
public:
    std::vector<std::string>* log = nullptr;
    bool processImage = false;
    RenderTexture* lastSource = nullptr;
    RenderTexture* lastDestination = nullptr;
    void OnPreCull() override { Add("PreCull"); }
    void OnPreRender() override { Add("PreRender"); }
    void OnPostRender() override { Add("PostRender"); }
    bool OnRenderImage(RenderTexture* src, RenderTexture* dst) override {
        if (!processImage) return false;
        Add("RenderImage");
        lastSource = src;
        lastDestination = dst;
        return true;
    }

private:
    void Add(const char* what) {
        if (log) log->push_back(gameObject()->name() + ":" + what + (Camera::current() ? "" : "!"));
    }
};

// Cameras render in ascending depth, each running its object's callbacks in order with itself as
// Camera::current(); disabled cameras and disabled components are skipped; image effects chain
// through distinct temporaries; main is the enabled camera tagged "MainCamera".
TEST_F(CameraTest, CallbacksInDepthOrder) {
    std::vector<std::string> log;
    Camera* front = MakeCamera("front");
    front->set_depth(1);
    Camera* back = MakeCamera("back");
    back->set_depth(-1);
    Camera* off = MakeCamera("off");
    off->set_enabled(false);
    for (Camera* c : {front, back, off}) c->gameObject()->AddComponent<Recorder>()->log = &log;
    auto* fx = front->gameObject()->GetComponent<Recorder>();
    fx->processImage = true;
    back->gameObject()->set_tag("MainCamera");

    player->Step(1.0 / 60);
    std::vector<std::string> expected = {"back:PreCull",     "back:PreRender",  "back:PostRender",
                                         "front:PreCull",    "front:PreRender", "front:PostRender",
                                         "front:RenderImage"};
    EXPECT_EQ(log, expected);
    ASSERT_EQ(Camera::renderLog().size(), 2u);
    EXPECT_EQ(Camera::renderLog()[0].camera.Get(), back);
    EXPECT_EQ(Camera::renderLog()[1].camera.Get(), front);
    EXPECT_EQ(Camera::renderLog()[1].imageEffects, 1);
    EXPECT_EQ(Camera::renderLog()[0].imageEffects, 0);
    ASSERT_NE(fx->lastSource, nullptr);
    EXPECT_NE(fx->lastSource, fx->lastDestination);
    EXPECT_EQ(fx->lastSource->width(), 1920);
    EXPECT_EQ(RenderTexture::temporaryInUseCount(), 0);
    EXPECT_EQ(Camera::main(), back);
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    EXPECT_EQ(Camera::current(), nullptr);

    // A manual render of the disabled camera runs its callbacks once.
    log.clear();
    off->Render();
    EXPECT_EQ(log, (std::vector<std::string>{"off:PreCull", "off:PreRender", "off:PostRender"}));
}

// A camera rendering into a texture takes its size (pixel rect and aspect) from the texture.
TEST_F(CameraTest, TargetTextureSizesTheCamera) {
    Camera* cam = MakeCamera("rt");
    auto* rt = Object::New<RenderTexture>(256, 128, 16);
    cam->set_targetTexture(rt);
    EXPECT_EQ(cam->pixelWidth(), 256);
    EXPECT_EQ(cam->pixelHeight(), 128);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    player->Step(1.0 / 60);
    ASSERT_EQ(Camera::renderLog().size(), 1u);
    EXPECT_EQ(Camera::renderLog()[0].target.Get(), rt);
}

}  // namespace
