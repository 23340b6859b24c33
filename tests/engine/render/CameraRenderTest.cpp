// Camera renders in the recorded model: command buffers at camera events, SetTargetBuffers, the
// depth texture, frustum corners and the image-effect chain ending in the camera's real target.
#include "engine/render/CommandBuffer.h"
#include "tests/engine/render/RenderFixture.h"

namespace vessa {
namespace {

using test::RenderFixture;

class CameraRenderTest : public RenderFixture {};

// Copies its source through a material into the destination.
class Tint : public Behaviour {
    VESSA_OBJECT(Tint, Behaviour)
public:
    Ref<Material> material;
    std::string sourceContent;
    bool OnRenderImage(RenderTexture* src, RenderTexture* dst) override {
        sourceContent = ContentText(src->content());
        Graphics::Blit(src, dst, material.Get());
        return true;
    }
};

// Renders a reflection camera from inside the main camera's callbacks, with inverted culling.
class Reflector : public Behaviour {
    VESSA_OBJECT(Reflector, Behaviour)
public:
    Ref<Camera> reflection;
    void OnPreRender() override {
        Camera* r = reflection.Get();
        if (!r) return;
        GL::set_invertCulling(true);
        r->Render();
        GL::set_invertCulling(false);
    }
};

// Guards against a nested render losing its own record, its oblique projection or the inverted
// winding, or disturbing the outer camera's current-camera and target state.
TEST_F(CameraRenderTest, NestedReflectionRender) {
    Camera* cam = MakeCamera("Main");
    Camera* refl = MakeCamera("Reflection", false);
    refl->set_enabled(false);
    auto* rt = Object::New<RenderTexture>(640, 360, 16);
    refl->set_targetTexture(rt);
    Matrix4x4 oblique = cam->CalculateObliqueMatrix(Vector4(0, 1, 0, -0.07f));
    refl->set_projectionMatrix(oblique);
    refl->set_cullingMask(cam->cullingMask() & ~16);
    cam->gameObject()->AddComponent<Reflector>()->reflection = refl;

    player->Step(1.0 / 60);
    auto& log = Camera::renderLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].name, "Reflection");
    EXPECT_EQ(log[0].nesting, 1);
    EXPECT_TRUE(log[0].invertCulling);
    EXPECT_EQ(log[0].projectionMatrix, oblique);
    EXPECT_EQ(log[0].cullingMask & 16, 0);
    EXPECT_EQ(log[0].targetId, rt->GetInstanceID());
    EXPECT_EQ(Content(rt), "Scene(Reflection," + std::to_string(Time::frameCount()) + ")");
    EXPECT_EQ(log[1].name, "Main");
    EXPECT_EQ(log[1].nesting, 0);
    EXPECT_FALSE(log[1].invertCulling);
    EXPECT_EQ(log[1].targetId, 0);
    EXPECT_EQ(RenderTexture::active(), nullptr);
}

// Destroys what it is handed: the camera's target before the render, its own destination after.
class Wrecker : public Behaviour {
    VESSA_OBJECT(Wrecker, Behaviour)
public:
    Ref<RenderTexture> target;
    void OnPreRender() override { Object::DestroyImmediate(target.Get()); }
    bool OnRenderImage(RenderTexture*, RenderTexture* dst) override {
        Object::DestroyImmediate(dst);
        return true;
    }
};

// Guards against a render holding pointers to targets that its own callbacks destroy (a
// use-after-free under the sanitizers).
TEST_F(CameraRenderTest, TargetsDestroyedMidRenderAreSafe) {
    Camera* cam = MakeCamera("Main");
    auto* rt = Object::New<RenderTexture>(64, 64, 0);
    cam->set_targetTexture(rt);
    cam->gameObject()->AddComponent<Wrecker>()->target = rt;
    auto* buf = Object::New<CommandBuffer>();
    buf->Blit(BuiltinRenderTextureType::CurrentActive, BuiltinRenderTextureType::CameraTarget);
    cam->AddCommandBuffer(CameraEvent::AfterForwardOpaque, buf);
    player->Step(1.0 / 60);
    ASSERT_EQ(Camera::renderLog().size(), 1u);
    EXPECT_EQ(Camera::renderLog()[0].targetId, 0);
}

// Guards against a command buffer running outside its camera's render, at the wrong event, with
// unresolved ids or a wrong size for a negative one, or leaking its temporary: the grab buffer of
// the water (after opaque geometry, -2 on 1280x720) copies the scene into a 640x360 temporary,
// publishes it, and the temporary is back in the pool when the render ends.
TEST_F(CameraRenderTest, CommandBufferRunsInsideRender) {
    Camera* cam = MakeCamera("Main");
    int copyId = Shader::PropertyToID("_ScreenCopyTexture");
    int grabId = Shader::PropertyToID("_GrabBlurTexture");
    auto* grab = Object::New<CommandBuffer>();
    grab->set_name("Grab screen and blur");
    grab->GetTemporaryRT(copyId, -2, -2, 0, FilterMode::Bilinear);
    grab->Blit(BuiltinRenderTextureType::CurrentActive, copyId);
    grab->SetGlobalTexture(grabId, copyId);
    cam->AddCommandBuffer(CameraEvent::AfterForwardOpaque, grab);
    // Attached out of order, run in the canonical order.
    auto* late = Object::New<CommandBuffer>();
    late->set_name("late");
    late->EnableShaderKeyword("LATE_ON");
    cam->AddCommandBuffer(CameraEvent::AfterEverything, late);
    auto* early = Object::New<CommandBuffer>();
    early->set_name("early");
    cam->AddCommandBuffer(CameraEvent::BeforeDepthTexture, early);

    player->Step(1.0 / 60);
    int frame = Time::frameCount();
    ASSERT_EQ(Camera::renderLog().size(), 1u);
    auto& rec = Camera::renderLog()[0];
    ASSERT_EQ(rec.commandBuffers.size(), 3u);
    EXPECT_EQ(rec.commandBuffers[0].name, "early");
    EXPECT_EQ(rec.commandBuffers[1].name, "Grab screen and blur");
    EXPECT_EQ(rec.commandBuffers[1].event, CameraEvent::AfterForwardOpaque);
    EXPECT_EQ(rec.commandBuffers[2].name, "late");

    std::vector<std::string> grabbed;
    for (auto& e : DrawLog::entries())
        if (e.commandBuffer == "Grab screen and blur") grabbed.push_back(e.Text());
    ASSERT_EQ(grabbed.size(), 3u);
    EXPECT_EQ(grabbed[0], "Command GetTemporaryRT _ScreenCopyTexture 640x360");
    Texture* published = Shader::GetGlobalTexture(grabId);
    ASSERT_NE(published, nullptr);
    EXPECT_EQ(published->width(), 640);
    EXPECT_EQ(published->height(), 360);
    EXPECT_EQ(published->filterMode(), FilterMode::Bilinear);
    EXPECT_EQ(grabbed[1], "Copy -> _ScreenCopyTexture#" + std::to_string(published->GetInstanceID()) +
                              " = Copy(Scene(Main," + std::to_string(frame) + "))");
    EXPECT_EQ(DrawLog::entries().back().event, "AfterEverything");
    EXPECT_TRUE(Shader::IsKeywordEnabled("LATE_ON"));
    EXPECT_EQ(RenderTexture::temporaryInUseCount(), 0);
    EXPECT_TRUE(RenderErrors::empty()) << RenderErrors::Text();

    // Detached, it no longer runs; a disposed buffer drops out by itself.
    cam->RemoveCommandBuffer(CameraEvent::AfterForwardOpaque, grab);
    late->Dispose();
    player->Step(1.0 / 60);
    ASSERT_EQ(Camera::renderLog()[0].commandBuffers.size(), 1u);
    EXPECT_EQ(cam->commandBufferCount(), 1);
}

// Guards against a 0 size in a buffer's temporary passing or crashing, and against the negative
// size arithmetic on tiny cameras (at least one pixel).
TEST_F(CameraRenderTest, CommandBufferSizesAreGuarded) {
    Camera* cam = MakeCamera("Main");
    auto* rt = Object::New<RenderTexture>(3, 3, 0);
    cam->set_targetTexture(rt);
    auto* buf = Object::New<CommandBuffer>();
    buf->GetTemporaryRT(1001, -8, -8);
    buf->GetTemporaryRT(1002, 0, 16);
    cam->AddCommandBuffer(CameraEvent::AfterForwardOpaque, buf);
    cam->Render();
    ASSERT_EQ(RenderErrors::entries().size(), 1u);
    EXPECT_EQ(RenderErrors::entries()[0].kind, RenderErrorKind::ZeroSizedTarget);
    EXPECT_EQ(DrawLog::entries()[0].what, "GetTemporaryRT " + ShaderPropertyIds::NameOf(1001) + " 1x1");
}

// Guards against the image effects writing nowhere (the old chain released its last output) and
// against SetTargetBuffers leaving the scene in the effects' source.
TEST_F(CameraRenderTest, ImageEffectsEndInTheRealTargetAndTargetBuffers) {
    Camera* cam = MakeCamera("Main");
    auto* target = Object::New<RenderTexture>(1280, 720, 24);
    cam->set_targetTexture(target);
    Tint* tint = cam->gameObject()->AddComponent<Tint>();
    tint->material = Object::New<Material>(MakeShader("Hidden/Tint", 1, {"_MainTex"}));

    player->Step(1.0 / 60);
    std::string scene = "Scene(Main," + std::to_string(Time::frameCount()) + ")";
    EXPECT_EQ(tint->sourceContent, scene);
    EXPECT_EQ(Content(target), "Tint(" + scene + ")");
    EXPECT_EQ(ContentText(Camera::renderLog()[0].targetContent), "Tint(" + scene + ")");
    EXPECT_EQ(Camera::renderLog()[0].imageEffects, 1);
    EXPECT_EQ(DrawLog::entries().back().kind, DrawKind::Resolve);

    auto* color = Object::New<RenderTexture>(1280, 720, 0);
    color->set_name("Main Color Buffer");
    auto* depth = Object::New<RenderTexture>(1280, 720, 24, RenderTextureFormat::Depth);
    cam->SetTargetBuffers(color->colorBuffer(), depth->depthBuffer());
    player->Step(1.0 / 60);
    scene = "Scene(Main," + std::to_string(Time::frameCount()) + ")";
    EXPECT_EQ(tint->sourceContent, "Undefined");
    EXPECT_EQ(Content(color), scene);
    EXPECT_EQ(ContentText(depth->depthContent()), "Depth(Main," + std::to_string(Time::frameCount()) + ")");
    EXPECT_EQ(Content(target), "Tint(Undefined)");
    EXPECT_TRUE(Camera::renderLog()[0].targetBuffers);

    cam->ResetTargetBuffers();
    player->Step(1.0 / 60);
    EXPECT_EQ(tint->sourceContent, "Scene(Main," + std::to_string(Time::frameCount()) + ")");
    EXPECT_EQ(RenderTexture::temporaryInUseCount(), 0);
    EXPECT_TRUE(RenderErrors::empty()) << RenderErrors::Text();
}

// Guards against the depth texture not being made, or published under the wrong name, when the
// depth mode asks for it, and against it being made when the mode does not.
TEST_F(CameraRenderTest, DepthTextureIsPublished) {
    Camera* cam = MakeCamera("Main");
    int id = Shader::PropertyToID("_CameraDepthTexture");
    player->Step(1.0 / 60);
    EXPECT_EQ(Shader::GetGlobalTexture(id), nullptr);
    cam->set_depthTextureMode(DepthTextureMode_Depth);
    player->Step(1.0 / 60);
    auto* d = dynamic_cast<RenderTexture*>(Shader::GetGlobalTexture(id));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d, cam->depthTexture());
    EXPECT_EQ(d->width(), 1280);
    EXPECT_EQ(d->format(), RenderTextureFormat::Depth);
    EXPECT_EQ(Content(d), "Depth(Main," + std::to_string(Time::frameCount()) + ")");
    EXPECT_EQ(Camera::renderLog()[0].depthTextureMode, DepthTextureMode_Depth);
}

// Frustum corners for fov 60 and aspect 16/9 at z = 10, by hand: half height = 10 tan 30 =
// 5.7735, half width = 5.7735 * 16 / 9 = 10.2640. Guards against a wrong corner order, a flipped z
// or the half-angle missing.
TEST_F(CameraRenderTest, FrustumCorners) {
    Camera* cam = MakeCamera("Main");
    cam->set_fieldOfView(60);
    cam->set_aspect(16.0f / 9.0f);
    auto c = cam->CalculateFrustumCorners(Rect(0, 0, 1, 1), 10, cam->stereoActiveEye());
    const float hh = 5.7735027f, hw = 10.264005f;
    const Vector3 expected[4] = {{-hw, -hh, 10}, {-hw, hh, 10}, {hw, hh, 10}, {hw, -hh, 10}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c[i].x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(c[i].y, expected[i].y, 1e-3f) << i;
        EXPECT_NEAR(c[i].z, expected[i].z, 1e-3f) << i;
    }
    EXPECT_EQ(cam->stereoActiveEye(), MonoOrStereoscopicEye::Mono);
    // A sub-rectangle: the left half spans x from -hw to 0.
    auto l = cam->CalculateFrustumCorners(Rect(0, 0, 0.5f, 1), 10);
    EXPECT_NEAR(l[2].x, 0, 1e-3f);
}

}  // namespace
}  // namespace vessa
