/*
 * Draws the caster layers with an orthographic camera into a render texture, which a projector on
 * the same object casts onto the receivers. Awake settles the masks and builds projector,
 * material, camera and target; Follow then keeps the object at a fixed distance from its target.
 * Material and target can be replaced separately, and whichever is new is linked to the other
 * through the shadow texture slot. Most setters store the value in its field and also push it to
 * the live object, if there is one.
 */
#include "render/scene/FastShadow.h"

#include <string>

#include "engine/assets/HideFlags.h"
#include "engine/assets/RenderLedger.h"
#include "engine/log/Debug.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/LayerMask.h"
#include "render/postfx/ShaderManager.h"
#include "render/scene/SceneMath.h"
#include "render/scene/ShadowShaderReplacement.h"
#include "script_api/idpool/CSGameIDPool.h"

namespace Game::Vek {

namespace {
constexpr const char* kColor = "_Color";
constexpr const char* kIntensity = "_Intensity";
constexpr const char* kFalloffTex = "_FalloffTex";
constexpr const char* kShadowTex = "_ShadowTex";
}  // namespace

// The order matters: BuildMaterial hands its material to the projector, and CreateTarget links its
// texture into the camera and the material, so these must exist first. Components already on the
// object are reused and reconfigured.
template <class Traits>
void FastShadow<Traits>::Awake() {
    vessa::RenderLedger::MakerScope maker(Traits::kName);
    if (useDefault) {
        LayerCaster = defaultLayerCaster;
        LayerIgnoreReceiver = defaultLayerIgnoreReceiver;
        runtimeRTAntiAliasing = defaultRuntimeRTAntiAliasing;
    } else {
        LayerCaster = vessa::LayerMask::GetMask(Traits::CasterLayers());
        // Derived from the caster mask, so LayerCaster must be set first.
        LayerIgnoreReceiver = Traits::IgnoreMask(LayerCaster);
        runtimeRTAntiAliasing = static_cast<int>(RTAntiAliasing);
    }
    // Comes after both branches so that it overrides either choice: without automatic resolve the
    // target gets a single sample.
    if (!vessa::GraphicsDevice::supportsMultisampleAutoResolve()) runtimeRTAntiAliasing = 1;

    vessa::GameObject* go = gameObject();
    vessa::Projector* proj = go->GetComponent<vessa::Projector>();
    if (!proj) proj = go->AddComponent<vessa::Projector>();
    state_.projector = proj;
    // Clip planes, field of view and ProjectionSize must equal the camera's below, or the
    // projected shadow would not line up with what the camera drew.
    proj->set_nearClipPlane(0.1f);
    proj->set_farClipPlane(100);
    proj->set_fieldOfView(45);
    proj->set_orthographic(true);
    proj->set_orthographicSize(ProjectionSize);
    // The target's own sides, so a class-wide size of 0 cannot make the ratio x / 0.
    proj->set_aspectRatio(static_cast<float>(scenemath::PixelSize(Size.x)) /
                          static_cast<float>(scenemath::PixelSize(Size.y)));
    proj->set_ignoreLayers(LayerIgnoreReceiver);

    // A shader assigned beforehand wins over the one named by the traits.
    if (!ProjectorShadowShader) ProjectorShadowShader = ShaderManager::Instance().GetShader(Traits::kShader);
    BuildMaterial(nullptr);

    vessa::Camera* cam = go->GetComponent<vessa::Camera>();
    if (!cam) cam = go->AddComponent<vessa::Camera>();
    state_.cam = cam;
    state_.shadowCamTrans = cam->transform();
    cam->set_nearClipPlane(0.1f);
    cam->set_farClipPlane(100);
    cam->set_fieldOfView(45);
    cam->set_clearFlags(vessa::CameraClearFlags::SolidColor);
    cam->set_backgroundColor(vessa::Color(0, 0, 0, 0));
    cam->set_orthographic(true);
    cam->set_orthographicSize(ProjectionSize);
    // The lowest depth, -2^31, makes this camera draw first, so the shadow texture is filled
    // before other cameras show the projection.
    cam->set_depth(-2147483648.0f);
    cam->set_cullingMask(LayerCaster);
    cam->set_useOcclusionCulling(true);
    cam->set_allowHDR(false);
    cam->set_allowMSAA(false);

    if (state_.bEnableShadow && !state_.rt) CreateTarget();
    // Without a target the camera would draw the casters to the screen before every other camera.
    cam->set_enabled(state_.rt.Get() != nullptr);

    auto* repl = go->GetComponent<ShadowShaderReplacement>();
    if (!repl) repl = go->AddComponent<ShadowShaderReplacement>();
    state_.replacement = repl;
}

// Awake has normally made the target by the first enable; this makes a new one after OnDisable
// released it, and CreateTarget switches the camera back on.
template <class Traits>
void FastShadow<Traits>::OnEnable() {
    if (state_.bEnableShadow && !state_.rt) CreateTarget();
}

template <class Traits>
void FastShadow<Traits>::OnDisable() {
    ReleaseTarget();
}

template <class Traits>
void FastShadow<Traits>::OnDestroy() {
    ReleaseTarget();
    DestroyMaterial();
}

// Places the object cameraDis behind the target along its own forward. With the target at (0, 0,
// 0), forward (0, -1, 0) and cameraDis 10, it stands at (0, 10, 0).
template <class Traits>
void FastShadow<Traits>::Follow() {
    if (!state_.bEnableShadow) return;
    vessa::GameObject* target = FollowTarget.Get();
    if (!target) return;
    vessa::Transform* tr = transform();
    // The forward direction from before this frame's turn: a new Direction shows one frame later.
    tr->set_position(target->transform()->position() - tr->forward() * cameraDis);
    // Direction holds pitch in x and yaw in y, as Euler angles; roll stays 0.
    state_.DirectionV3 = vessa::Vector3(Direction.x, Direction.y, 0);
    // The camera shares this object's transform, so this turns the projector too and sets the
    // forward that the next call uses.
    if (vessa::Transform* camTr = state_.shadowCamTrans.Get()) camTr->set_eulerAngles(state_.DirectionV3);
}

// Replaces state_.rt without freeing an earlier target, so a caller must first check that there is
// none or call ReleaseTarget.
template <class Traits>
void FastShadow<Traits>::CreateTarget() {
    vessa::RenderLedger::MakerScope maker(Traits::kName);
    auto* rt = vessa::Object::New<vessa::RenderTexture>(scenemath::PixelSize(Size.x),
                                                        scenemath::PixelSize(Size.y), 0, rtFormat);
    rt->set_name("ShadowRT");
    rt->set_filterMode(vessa::FilterMode::Bilinear);
    rt->set_wrapMode(vessa::TextureWrapMode::Clamp);
    rt->set_useMipMap(false);
    rt->set_autoGenerateMips(false);
    if (bUseAntiAliasing) rt->set_antiAliasing(runtimeRTAntiAliasing);
    state_.rt = rt;
    if (vessa::Camera* cam = state_.cam.Get()) {
        cam->set_targetTexture(rt);
        cam->set_enabled(true);
    }
    if (vessa::Material* m = state_.mat.Get()) m->SetTexture(kShadowTex, rt);
}

// Does nothing without a target, so OnDestroy can follow OnDisable. The camera stays off until
// CreateTarget gives it a new texture.
template <class Traits>
void FastShadow<Traits>::ReleaseTarget() {
    vessa::RenderTexture* rt = state_.rt.Get();
    if (!rt) return;
    rt->Release();
    vessa::Object::DestroyImmediate(rt);
    state_.rt = nullptr;
    if (vessa::Camera* cam = state_.cam.Get()) {
        cam->set_targetTexture(nullptr);
        cam->set_enabled(false);
    }
    if (vessa::Material* m = state_.mat.Get()) m->SetTexture(kShadowTex, nullptr);
}

// Refills a new material from the fields, so colour, intensity and falloff survive a shader
// change. It does not free the previous material; SetShadowShader calls DestroyMaterial for that.
template <class Traits>
void FastShadow<Traits>::BuildMaterial(vessa::Texture* shadowTex) {
    vessa::RenderLedger::MakerScope maker(Traits::kName);
    auto* m = vessa::Object::New<vessa::Material>(ProjectorShadowShader.Get());
    m->set_hideFlags(vessa::HideFlags_HideAndDontSave);
    m->SetColor(kColor, Color);
    m->SetFloat(kIntensity, Intensity);
    m->SetTexture(kFalloffTex, FalloffTex.Get());
    if (shadowTex) m->SetTexture(kShadowTex, shadowTex);
    state_.mat = m;
    if (vessa::Projector* p = state_.projector.Get()) p->set_material(m);
}

template <class Traits>
void FastShadow<Traits>::DestroyMaterial() {
    vessa::Material* m = state_.mat.Get();
    if (!m) return;
    // The textures are only detached: FalloffTex stays in its field for the next BuildMaterial,
    // and ReleaseTarget frees the shadow target.
    m->SetTexture(kShadowTex, nullptr);
    m->SetTexture(kFalloffTex, nullptr);
    vessa::Object::DestroyImmediate(m);
    state_.mat = nullptr;
}

template <class Traits>
void FastShadow<Traits>::SetLayerCaster(int layer) {
    LayerCaster = layer;
    // The ignore mask keeps its value here; SetLayerIgnore changes it separately.
    if (vessa::Camera* cam = state_.cam.Get()) cam->set_cullingMask(layer);
}

template <class Traits>
void FastShadow<Traits>::SetLayerIgnore(int layer) {
    LayerIgnoreReceiver = layer;
    if (vessa::Projector* p = state_.projector.Get()) p->set_ignoreLayers(layer);
}

template <class Traits>
void FastShadow<Traits>::SetShadowShaderByName(const std::string& shaderName) {
    if (shaderName.empty()) return;
    // A name that yields no shader leaves the current shader and material in use.
    if (vessa::Shader* s = ShaderManager::Instance().GetShader(shaderName)) SetShadowShader(s);
}

template <class Traits>
void FastShadow<Traits>::SetShadowShader(vessa::Shader* shader) {
    if (!shader) return;
    DestroyMaterial();
    ProjectorShadowShader = shader;
    // Passes the current target on, since otherwise the new material would have no shadow texture
    // until the next CreateTarget.
    BuildMaterial(state_.rt.Get());
}

template <class Traits>
void FastShadow<Traits>::SetColor(float r, float g, float b, float a) {
    Color = vessa::Color(r, g, b, a);
    if (vessa::Material* m = state_.mat.Get()) m->SetColor(kColor, Color);
}

template <class Traits>
void FastShadow<Traits>::SetIntensity(float intensity) {
    Intensity = intensity;
    if (vessa::Material* m = state_.mat.Get()) m->SetFloat(kIntensity, intensity);
}

template <class Traits>
void FastShadow<Traits>::SetFalloffTex(vessa::Texture* tex) {
    FalloffTex = tex;
    if (vessa::Material* m = state_.mat.Get()) m->SetTexture(kFalloffTex, tex);
}

template <class Traits>
void FastShadow<Traits>::SetSize(int x, int y) {
    if (x < 1 || y < 1) {
        // A zero side makes an invalid target and an aspect ratio of x / 0: keep what works.
        vessa::Debug::LogError(std::string(Traits::kName) + ".SetSize: invalid size " + std::to_string(x) +
                               " x " + std::to_string(y) + "; keeping " +
                               std::to_string(static_cast<int>(Size.x)) + " x " +
                               std::to_string(static_cast<int>(Size.y)));
        return;
    }
    Size = vessa::Vector2(static_cast<float>(x), static_cast<float>(y));
    // Size must be stored before this, because CreateTarget reads it.
    ReleaseTarget();
    CreateTarget();
    // The projection must keep the target's shape: 512 x 256 gives 2.
    if (vessa::Projector* p = state_.projector.Get())
        p->set_aspectRatio(static_cast<float>(x) / static_cast<float>(y));
}

template <class Traits>
void FastShadow<Traits>::SetFollowTargetByID(int instanceID) {
    // Takes effect at the next Follow, which does nothing while the reference is empty.
    FollowTarget = CSGameIDPool::Instance().GetGameObjectLazy(instanceID);
}

template <class Traits>
void FastShadow<Traits>::EnableShadow(bool bEnable) {
    // The flag outlasts the target: while it is false, OnEnable creates none and Follow leaves the
    // object where it is.
    state_.bEnableShadow = bEnable;
    if (bEnable) {
        // Enabling twice keeps the existing target.
        if (!state_.rt) CreateTarget();
    } else {
        ReleaseTarget();
    }
}

// The method bodies live in this .cpp, so another traits type needs its own instantiation here or
// its users will not link.
template class FastShadow<MobileFastShadowTraits>;
template class FastShadow<MobileFastShadowUITraits>;

}  // namespace Game::Vek
