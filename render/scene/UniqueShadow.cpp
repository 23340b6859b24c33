/*
 * Renders a depth map of one focus target along a light's direction and publishes it to shaders as
 * globals, switched by a keyword. Enabling creates the camera first and then the texture, because
 * AllocateTexture attaches the texture to the camera. When a camera is about to draw this object,
 * OnWillRenderObject poses the shadow camera through UpdateFocus, renders it by hand and sets the
 * globals. The camera, texture, matrices and active focus are kept in state_ between these steps.
 */
#include "render/scene/UniqueShadow.h"

#include <string>

#include "engine/assets/RenderLedger.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector4.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "launcher/scene/GameObjectExtend.h"
#include "render/postfx/ShaderManager.h"
#include "render/scene/SceneMath.h"
#include "render/scene/ShadowShaderReplacement.h"

namespace {

using vessa::Shader;

int ShadowMatrixId() {
    static const int id = Shader::PropertyToID("u_UniqueShadowMatrix");
    return id;
}
int ShadowTextureId() {
    static const int id = Shader::PropertyToID("u_UniqueShadowTexture");
    return id;
}
int LightDirectionId() {
    static const int id = Shader::PropertyToID("_LightDirection");
    return id;
}
int ShadowBiasId() {
    static const int id = Shader::PropertyToID("_ShadowBias");
    return id;
}

}  // namespace

void UniqueShadow::Awake() {
    CreateCamera();
}

void UniqueShadow::OnEnable() {
    state_.enabledShader = true;
    CreateCamera();
    AllocateTexture();
}

// The shadow camera survives a disable; only the texture goes, and OnEnable makes a new one.
void UniqueShadow::OnDisable() {
    ReleaseTexture();
    Shader::DisableKeyword(kKeyword);
}

void UniqueShadow::OnDestroy() {
    // Comes before the camera is destroyed, so the texture can still be detached from it.
    ReleaseTexture();
    // Only the mesh made here: an authored or shared mesh on the filter is not ours to destroy.
    if (vessa::Mesh* m = state_.ownMesh.Get()) vessa::Object::Destroy(m);
    state_.ownMesh = nullptr;
    if (vessa::Camera* c = state_.shadowCamera.Get()) vessa::Object::Destroy(c->gameObject());
    state_.shadowCamera = nullptr;
}

int UniqueShadow::TextureSize() const {
    // Each downscale step halves the side: 1024 with downscale 2 gives 256.
    return scenemath::ShiftRightAtLeastOne(static_cast<int>(shadowMapSize), state_.downscale);
}

// Runs from both Awake and OnEnable, so each part acts only while its shader, camera or mesh is
// missing.
void UniqueShadow::CreateCamera() {
    vessa::RenderLedger::MakerScope maker("UniqueShadow");
    if (!uniqueShadowDepthShader) uniqueShadowDepthShader = ShaderManager::Instance().GetShader(kDepthShader);
    if (!state_.shadowCamera) {
        state_.shadowMatrix = vessa::Matrix4x4::identity();
        vessa::GameObject* go = vessa::GameObject::Create("#> _Shadow Camera < " + gameObject()->name());
        auto* c = go->AddComponent<vessa::Camera>();
        c->set_clearFlags(vessa::CameraClearFlags::Depth);
        c->set_depthTextureMode(vessa::DepthTextureMode_None);
        c->set_useOcclusionCulling(false);
        c->set_cullingMask(inclusionMask);
        c->set_orthographic(true);
        c->set_allowHDR(false);
        c->set_allowMSAA(false);
        c->set_depth(-100);
        c->set_aspect(1);
        c->SetReplacementShader(uniqueShadowDepthShader, Game::Vek::ShadowShaderReplacement::kTag);
        // Renders only when the pass tells it to.
        c->set_enabled(false);
        // Stored before SetFocus, which reaches the camera through state_ and would otherwise skip
        // its lens values.
        state_.shadowCamera = c;
        SetFocus(startFocus);
    }
    vessa::GameObject* self = gameObject();
    auto* filter = GameObjectExtend::TryGetComponent<vessa::MeshFilter>(self);
    if (filter && !filter->sharedMesh()) {
        // Bounds large enough that every camera looking at the area draws the object and so runs the pass.
        auto* mesh = vessa::Object::New<vessa::Mesh>();
        mesh->set_name("UniqueShadow");
        mesh->set_bounds(vessa::Bounds(vessa::Vector3(0, 0, 0), vessa::Vector3(1000, 1000, 1000)));
        filter->set_sharedMesh(mesh);
        state_.ownMesh = mesh;
        if (auto* r = GameObjectExtend::TryGetComponent<vessa::MeshRenderer>(self)) {
            r->set_shadowCastingMode(vessa::ShadowCastingMode::Off);
            r->set_reflectionProbeUsage(0);
            r->set_lightProbeUsage(0);
        }
    }
}

void UniqueShadow::AllocateTexture() {
    ReleaseTexture();
    vessa::RenderLedger::MakerScope maker("UniqueShadow");
    const int s = TextureSize();
    auto* rt = vessa::Object::New<vessa::RenderTexture>(s, s, 16, vessa::RenderTextureFormat::Shadowmap,
                                                        vessa::RenderTextureReadWrite::Linear);
    rt->set_name("UNIQUE_SHADOW");
    rt->set_filterMode(vessa::FilterMode::Bilinear);
    rt->set_useMipMap(false);
    rt->set_autoGenerateMips(false);
    state_.shadowTexture = rt;
    if (vessa::Camera* c = state_.shadowCamera.Get()) c->set_targetTexture(rt);
}

void UniqueShadow::ReleaseTexture() {
    // Detached before it is destroyed, so the camera is not left with a dead target.
    if (vessa::Camera* c = state_.shadowCamera.Get()) c->set_targetTexture(nullptr);
    if (vessa::RenderTexture* rt = state_.shadowTexture.Get()) {
        rt->Release();
        vessa::Object::DestroyImmediate(rt);
    }
    state_.shadowTexture = nullptr;
}

// Selects a focus and sets what depends on it alone; UpdateFocus adds the pose at each pass. An
// index out of range keeps the previous focus.
void UniqueShadow::SetFocus(int idx) {
    if (idx < 0 || idx >= static_cast<int>(shadowFoci.size())) {
        vessa::Debug::LogError("Invalid active focus: " + std::to_string(state_.activeFocus));
        return;
    }
    state_.activeFocus = idx;
    const FocusSetup& focus = shadowFoci[idx];
    if (vessa::Camera* c = state_.shadowCamera.Get()) {
        c->set_orthographicSize(focus.radius);
        // With sceneCaptureDistance 20 the depth range is -20 to 20 from the camera under scene
        // capture, which takes in casters behind it, and 0 to 20 otherwise.
        c->set_nearClipPlane(useSceneCapture ? -focus.sceneCaptureDistance : 0.0f);
        c->set_farClipPlane(focus.sceneCaptureDistance);
    }
    vessa::Matrix4x4 bias = vessa::Matrix4x4::identity();
    // Scale and offset of 0.5 map clip space to texture space: -1 becomes 0, 0 becomes 0.5 and 1
    // becomes 1.
    bias(0, 0) = bias(1, 1) = bias(2, 2) = 0.5f;
    bias(0, 3) = bias(1, 3) = bias(2, 3) = 0.5f;
    state_.shadowSpaceMatrix = bias;
}

void UniqueShadow::SetDownscale(int downscale) {
    state_.downscale = downscale;
    // Without a texture the value is only stored, and the next AllocateTexture uses it.
    if (state_.shadowTexture) AllocateTexture();
}

// Returns false with the pose, matrix and bias untouched when the light, camera, focus or target
// is missing.
bool UniqueShadow::UpdateFocus() {
    vessa::Light* light = m_lightSource.Get();
    vessa::Camera* c = state_.shadowCamera.Get();
    const int idx = state_.activeFocus;
    if (!light || !c || idx < 0 || idx >= static_cast<int>(shadowFoci.size())) return false;
    const FocusSetup& focus = shadowFoci[idx];
    vessa::Transform* target = focus.target.Get();
    if (!target) return false;
    const vessa::Vector3 p = target->position() + target->right() * focus.offset.x +
                             target->up() * focus.offset.y + target->forward() * focus.offset.z;
    vessa::Transform* lightTr = light->transform();
    // Backs off against the light by the radius: with radius 5, a sphere of that size around the
    // focus point spans depths 0 to 10.
    c->transform()->set_position(p - lightTr->forward() * focus.radius);
    c->transform()->set_rotation(lightTr->rotation());

    vessa::Matrix4x4 proj = c->projectionMatrix();
    // Flips depth for a reversed buffer: z of -1 becomes 1, which the bias matrix then maps to 1
    // instead of 0.
    if (vessa::GraphicsDevice::usesReversedZBuffer()) proj.SetRow(2, proj.GetRow(2) * -1.0f);
    // Applied right to left: world to camera, to clip, to texture space. The camera must already
    // be posed, as its view matrix is read here.
    state_.shadowMatrix = state_.shadowSpaceMatrix * proj * c->worldToCameraMatrix();
    Shader::SetGlobalFloat(ShadowBiasId(), focus.depthBias);
    return true;
}

void UniqueShadow::OnWillRenderObject() {
    vessa::Camera* shadowCam = state_.shadowCamera.Get();
    // The shadow camera's own render sees this object too; it must not start the pass again.
    if (shadowCam && vessa::Camera::current() == shadowCam) return;
    vessa::Light* light = m_lightSource.Get();
    // Without a usable light or camera the keyword goes off, so shaders stop using the shadow
    // globals.
    if (!light || !light->isActiveAndEnabled() || !shadowCam) {
        Shader::DisableKeyword(kKeyword);
        return;
    }
    if (!cam) return;
    const int idx = state_.activeFocus;
    if (idx >= 0 && idx < static_cast<int>(shadowFoci.size()) && !shadowFoci[idx].target) {
        // Logged once, since this can run for several cameras in every frame.
        if (!state_.loggedMissingTarget) {
            state_.loggedMissingTarget = true;
            vessa::Debug::LogError("UniqueShadow: focus " + std::to_string(idx) + " of " +
                                   gameObject()->name() + " has no target; the shadow pass is skipped");
        }
        return;
    }
    // Must precede Render, so that the depth map and the published matrix share one pose.
    UpdateFocus();

    // A distance of 0 keeps ordinary shadows out of the depth render. The setting is global, so it
    // is restored at once for the other cameras.
    const float shadowDistance = vessa::QualitySettings::shadowDistance();
    vessa::QualitySettings::set_shadowDistance(0);
    shadowCam->Render();
    vessa::QualitySettings::set_shadowDistance(shadowDistance);

    // Points towards the light: one shining along (0, -1, 0) gives (0, 1, 0).
    vessa::Vector3 dir = light->transform()->forward().normalized() * -1.0f;
    Shader::SetGlobalVector(LightDirectionId(), vessa::Vector4(dir.x, dir.y, dir.z, 0));
    Shader::SetGlobalTexture(ShadowTextureId(), state_.shadowTexture.Get());
    Shader::SetGlobalMatrix(ShadowMatrixId(), state_.shadowMatrix);
    // Enabled only after the globals are set. The flag from OnEnable forces one call even if the
    // keyword already reads as on.
    if (!Shader::IsKeywordEnabled(kKeyword) || state_.enabledShader) {
        Shader::EnableKeyword(kKeyword);
        state_.enabledShader = false;
    }
}
