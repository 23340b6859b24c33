/*
 * Renders a mirrored view on demand, just before a camera draws the mirror. OnWillRenderObject
 * finds or builds the hidden camera and the texture, copies the viewer's settings, sets the
 * mirrored view and clipped projection, renders, and hands the texture to the materials. One
 * texture serves all viewers and is redrawn for each, while every viewer has its own reflection
 * camera. OnDisable frees both, and the next draw builds them again.
 */
#include "render/scene/MirrorPlane.h"

#include <algorithm>
#include <string>

#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "launcher/scene/GameObjectExtend.h"
#include "render/scene/PlanarReflection.h"

using vessa::Camera;
using vessa::GameObject;
using vessa::Matrix4x4;
using vessa::Vector3;

namespace {
// Restores the pixel-light count when the reflection ends, also when a render throws.
class PixelLightScope {
public:
    // The old count is read before it is set to 0; with disable false the setting is never
    // written, neither here nor in the destructor.
    explicit PixelLightScope(bool disable)
        : saved_(vessa::QualitySettings::pixelLightCount()), active_(disable) {
        if (active_) vessa::QualitySettings::set_pixelLightCount(0);
    }
    ~PixelLightScope() {
        if (active_) vessa::QualitySettings::set_pixelLightCount(saved_);
    }
    PixelLightScope(const PixelLightScope&) = delete;
    PixelLightScope& operator=(const PixelLightScope&) = delete;

private:
    int saved_;
    bool active_;
};

// Destroys the whole object, not just the camera, because CreateMirrorObjects makes one object per
// reflection camera and adds a skybox to it.
void DestroyCameraObject(Camera* refl) {
    if (refl && refl->gameObject()) vessa::Object::DestroyImmediate(refl->gameObject());
}
}  // namespace

Camera* MirrorPlane::reflectionCameraFor(const Camera* cam) const {
    // The null test also stops a null cam from matching an entry whose rendering camera has been
    // destroyed.
    for (const Entry& e : m_ReflectionCameras)
        if (cam && e.camera.Get() == cam) return e.reflection.Get();
    return nullptr;
}

void MirrorPlane::OnWillRenderObject() {
    if (!enabled() || !gameObject()) return;
    auto* rend = gameObject()->GetComponent<vessa::Renderer>();
    if (!rend || !rend->enabled() || !rend->sharedMaterial()) return;
    Camera* cam = Camera::current();
    // The flag is static and so shared by all mirrors: refl->Render() below may bring another
    // mirror, or this one, back into this method, which must then do nothing.
    if (!cam || s_InsideRendering || PlanarReflection::IsReflectionCamera(cam)) return;
    PlanarReflection::FlagScope inside(s_InsideRendering);

    Camera* refl = CreateMirrorObjects(*cam);
    vessa::Transform* camT = cam->transform();
    Vector3 pos = transform()->position();
    Vector3 normal = m_IsFlatMirror ? transform()->up().normalized() : (pos - camT->position()).normalized();
    // A usable normal has squared length 1 and a missing direction has 0, so 0.5 separates the two
    // without an exact float comparison.
    if (!refl || normal.sqrMagnitude() < 0.5f) return;  // no plane to reflect in: keep the last image

    PixelLightScope lights(m_DisablePixelLights);
    UpdateCameraModes(*cam, *refl);
    // For a flat, level mirror at height 0 with a clip offset of 0, a camera at (0, 3, 0) is
    // reflected to (0, -3, 0).
    Matrix4x4 R =
        PlanarReflection::CalculateReflectionMatrix(PlanarReflection::Plane(pos, normal, m_ClipPlaneOffset));
    Vector3 oldpos = camT->position();
    Vector3 newpos = R.MultiplyPoint(oldpos);
    // R is applied first: the world is mirrored, then seen through the viewer's own view matrix.
    // This must precede the clip plane, which is computed from refl's new matrix.
    refl->set_worldToCameraMatrix(cam->worldToCameraMatrix() * R);
    vessa::Vector4 clip =
        PlanarReflection::CameraSpacePlane(refl->worldToCameraMatrix(), pos, normal, 1.0f, m_ClipPlaneOffset);
    // Moving the near plane onto the mirror cuts away what lies behind it, which would otherwise
    // block the reflected view.
    refl->set_projectionMatrix(PlanarReflection::CalculateObliqueMatrix(cam->projectionMatrix(), clip));
    // Clears bit 4 and keeps the rest: a mask of 24 (layers 3 and 4) becomes 8 (layer 3).
    refl->set_cullingMask(~(1 << 4) & m_ReflectLayers);
    refl->set_targetTexture(m_ReflectionTexture.Get());
    {
        // A reflection reverses triangle winding, so without this front faces would be culled and
        // back faces drawn. The block ends the inversion right after the render.
        PlanarReflection::InvertCulling invert;
        vessa::Transform* reflT = refl->transform();
        reflT->set_position(newpos);
        PlanarReflection::ApplyReflectedOrientation(*reflT, *camT);
        refl->Render();
        reflT->set_position(oldpos);
    }
    static const int refId = vessa::Shader::PropertyToID("_Ref");
    // These are shared materials, so other renderers that use the same material show this mirror's
    // picture too.
    for (vessa::Material* m : rend->sharedMaterials())
        if (m && m->HasProperty(refId)) m->SetTexture(refId, m_ReflectionTexture.Get());
}

Camera* MirrorPlane::CreateMirrorObjects(Camera& cam) {
    int size = std::max(1, m_TextureSize);
    // The unclamped size is what gets stored and compared, so a setting of 0 builds a 1 x 1
    // texture once and not on every draw.
    if (!m_ReflectionTexture.Get() || m_OldReflectionTextureSize != m_TextureSize) {
        if (vessa::RenderTexture* old = m_ReflectionTexture.Get()) vessa::Object::DestroyImmediate(old);
        auto* rt = vessa::Object::New<vessa::RenderTexture>(size, size, 16);
        rt->set_name("__MirrorReflection" + std::to_string(gameObject()->GetInstanceID()));
        rt->set_hideFlags(vessa::HideFlags_DontSave);
        m_ReflectionTexture = rt;
        m_OldReflectionTextureSize = m_TextureSize;
    }
    // Reflection cameras of rendering cameras that are gone go with them.
    for (auto it = m_ReflectionCameras.begin(); it != m_ReflectionCameras.end();) {
        // An entry goes when either of its cameras is gone. Doing this before the lookup means the
        // lookup cannot return a destroyed reflection camera.
        if (it->camera.Get() && it->reflection.Get()) {
            ++it;
            continue;
        }
        DestroyCameraObject(it->reflection.Get());
        it = m_ReflectionCameras.erase(it);
    }
    if (Camera* found = reflectionCameraFor(&cam)) return found;
    GameObject* go =
        GameObject::Create("Mirror Refl Camera id" + std::to_string(gameObject()->GetInstanceID()) + " for " +
                           std::to_string(cam.gameObject()->GetInstanceID()));
    auto* refl = go->AddComponent<Camera>();
    go->AddComponent<vessa::Skybox>();
    // Disabled so that the engine does not draw it by itself; it renders only through the explicit
    // Render call.
    refl->set_enabled(false);
    PlanarReflection::MarkReflectionCamera(refl);
    go->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
    m_ReflectionCameras.push_back({vessa::Ref<Camera>(&cam), vessa::Ref<Camera>(refl)});
    return refl;
}

// Runs before every reflection because the viewer's settings may have changed. The caller sets the
// oblique projection afterwards, so that it has the last word over the lens values copied here.
void MirrorPlane::UpdateCameraModes(const Camera& src, Camera& dest) {
    dest.set_clearFlags(src.clearFlags());
    dest.set_backgroundColor(src.backgroundColor());
    if (src.clearFlags() == vessa::CameraClearFlags::Skybox) {
        auto* sky = src.gameObject()->GetComponent<vessa::Skybox>();
        auto* mysky = dest.gameObject()->GetComponent<vessa::Skybox>();
        if (mysky) {
            // Without a sky material on the viewer, the copy's skybox is switched off so that it
            // does not keep showing one from an earlier frame.
            if (!sky || !sky->material()) {
                mysky->set_enabled(false);
            } else {
                mysky->set_enabled(true);
                mysky->set_material(sky->material());
            }
        }
    }
    dest.set_farClipPlane(src.farClipPlane());
    dest.set_nearClipPlane(src.nearClipPlane());
    dest.set_orthographic(src.orthographic());
    dest.set_fieldOfView(src.fieldOfView());
    dest.set_aspect(src.aspect());
    dest.set_orthographicSize(src.orthographicSize());
}

// The references are dropped without destroying anything, since the original still uses those
// objects; keeping them would let this copy's OnDisable destroy them.
void MirrorPlane::Awake() {
    // A copy (Instantiate) wakes with the original's run-time state: start from none.
    m_ReflectionCameras.clear();
    m_ReflectionTexture = nullptr;
    m_OldReflectionTextureSize = 0;
}

// The stored texture size is not reset; the null texture alone makes CreateMirrorObjects build a
// new one.
void MirrorPlane::OnDisable() {
    if (vessa::RenderTexture* rt = m_ReflectionTexture.Get()) vessa::Object::DestroyImmediate(rt);
    m_ReflectionTexture = nullptr;
    for (Entry& e : m_ReflectionCameras) DestroyCameraObject(e.reflection.Get());
    m_ReflectionCameras.clear();
}
