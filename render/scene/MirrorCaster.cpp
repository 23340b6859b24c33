/*
 * Shows a mirror camera's picture on a plane by sharing one render texture between the camera's
 * target and the plane's material. The camera, the plane and the texture can arrive in any order:
 * each setter binds what already exists, and OnEnable binds the rest once it has made the texture.
 * Update then fits the projection to the plane before it moves the camera. Disabling drops the
 * texture but keeps the bindings, while Clear lets go of the cameras and the material.
 */
#include "render/scene/MirrorCaster.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Renderer.h"
#include "render/scene/PlanarReflection.h"
#include "script_api/idpool/CSGameIDPool.h"

namespace Game::Vek {

using vessa::Camera;
using vessa::Vector3;

namespace {
int MirrorTexID() {
    static const int id = vessa::Shader::PropertyToID("_MirrorTex");
    return id;
}
int ScaleMatrixID() {
    static const int id = vessa::Shader::PropertyToID("_ScaleMatrix");
    return id;
}
int AlphaID() {
    static const int id = vessa::Shader::PropertyToID("_Alpha");
    return id;
}
int MirrorAlphaTexID() {
    static const int id = vessa::Shader::PropertyToID("_MirrorAlphaTex");
    return id;
}
}  // namespace

// The old camera is unhooked first so that two cameras never draw into the one texture. With no
// texture yet, the new camera is only stored and OnEnable gives it its target.
void MirrorCaster::SetMirrorCamera(Camera* camera) {
    if (Camera* old = mirrorCamera.Get()) old->set_targetTexture(nullptr);
    mirrorCamera = camera;
    if (camera && rendexTex.Get()) camera->set_targetTexture(rendexTex.Get());
}

// The value is kept as well as written, so Attach and OnEnable can apply it to a later material.
// Until this is called, a material keeps its own "_Alpha" and the 0.7 default is not used.
void MirrorCaster::SetAlpha(float value) {
    alpha = value;
    setAlpha = true;
    if (vessa::Material* m = mat.Get()) m->SetFloat(AlphaID(), alpha);
}

// A null texture is written to the current material at once, but Attach and OnEnable skip it, so a
// later material keeps its own mask.
void MirrorCaster::SetAlphaTex(vessa::Texture* tex) {
    alphaTex = tex;
    setAlphaTex = true;
    if (vessa::Material* m = mat.Get()) m->SetTexture(MirrorAlphaTexID(), tex);
}

// Changing the public scale field has no effect until this call rebuilds sm from it; Attach and
// OnEnable reuse the stored matrix.
void MirrorCaster::SetMirrorScale() {
    sm = vessa::Matrix4x4::Scale(scale);
    if (vessa::Material* m = mat.Get()) m->SetMatrix(ScaleMatrixID(), sm);
}

void MirrorCaster::SetMirrorPlane(int instanceId) {
    Detach();
    Attach(CSGameIDPool::Instance().GetGameObjectLazy(instanceId));
}

void MirrorCaster::SetMirrorPanel(vessa::GameObject* obj) {
    Detach();
    Attach(obj);
}

void MirrorCaster::ResetTexture() {
    if (Camera* cam = mirrorCamera.Get(); cam && rendexTex.Get()) cam->set_targetTexture(rendexTex.Get());
    if (vessa::Material* m = mat.Get(); m && rendexTex.Get()) m->SetTexture(MirrorTexID(), rendexTex.Get());
}

// Must run before Attach replaces mat and oriAlphaTex, or the old material would keep the mirror
// picture and the replaced mask.
void MirrorCaster::Detach() {
    if (vessa::Material* m = mat.Get()) {
        m->SetTexture(MirrorTexID(), nullptr);
        if (setAlphaTex && oriAlphaTex.Get()) m->SetTexture(MirrorAlphaTexID(), oriAlphaTex.Get());
    }
    mirrorPlane = nullptr;
    mat = nullptr;
    oriAlphaTex = nullptr;
}

// Both callers detach first, so a null or destroyed object, or one without a usable renderer,
// simply leaves the mirror without a plane.
void MirrorCaster::Attach(vessa::GameObject* obj) {
    if (!obj || obj->IsDestroyed()) return;
    vessa::Renderer* found = nullptr;
    for (vessa::Renderer* r : obj->GetComponentsInChildren<vessa::Renderer>()) {
        if (r->sharedMaterial()) {
            found = r;
            break;
        }
    }
    if (!found) return;
    // The plane is the object that holds the chosen renderer, which may be a child of obj; its
    // transform is the one that drives the projection.
    mirrorPlane = found->gameObject();
    vessa::Material* m = found->material();
    mat = m;
    if (!m) return;
    m->SetTexture(MirrorTexID(), rendexTex.Get());
    m->SetMatrix(ScaleMatrixID(), sm);
    // Read before the replacement mask is written below, so that Detach and Clear can put the
    // material's own mask back.
    oriAlphaTex = m->GetTexture(MirrorAlphaTexID());
    if (setAlpha) m->SetFloat(AlphaID(), alpha);
    if (alphaTex.Get()) m->SetTexture(MirrorAlphaTexID(), alphaTex.Get());
}

void MirrorCaster::OnEnable() {
    // The static size, format and anti-aliasing settings are read only here, so a change shows
    // after the component has been disabled and enabled again.
    if (!rendexTex.Get()) {
        auto* rt = vessa::Object::New<vessa::RenderTexture>(std::max(1, rtWidth), std::max(1, rtHeight), 16,
                                                            rtFormat);
        rt->set_name("MirrorRenderTexture");
        rt->set_useMipMap(false);
        rt->set_autoGenerateMips(false);
        int samples = 1;
        if (bUseAntiAliasing && vessa::GraphicsDevice::supportsMultisampleAutoResolve()) samples = 8;
        rt->set_antiAliasing(samples);
        rendexTex = rt;
    }
    if (Camera* cam = mirrorCamera.Get()) cam->set_targetTexture(rendexTex.Get());
    if (vessa::Material* m = mat.Get()) {
        m->SetTexture(MirrorTexID(), rendexTex.Get());
        m->SetMatrix(ScaleMatrixID(), sm);
        if (setAlpha) m->SetFloat(AlphaID(), alpha);
        if (alphaTex.Get()) m->SetTexture(MirrorAlphaTexID(), alphaTex.Get());
    }
}

// The texture is taken off the material and the camera before it is destroyed. mat, mirrorPlane
// and mirrorCamera stay set so that OnEnable can bind a new texture to them.
void MirrorCaster::OnDisable() {
    if (vessa::Material* m = mat.Get()) m->SetTexture(MirrorTexID(), nullptr);
    if (Camera* cam = mirrorCamera.Get()) cam->set_targetTexture(nullptr);
    if (vessa::RenderTexture* rt = rendexTex.Get()) {
        rt->Release();
        vessa::Object::Destroy(rt);
    }
    rendexTex = nullptr;
}

void MirrorCaster::OnDestroy() {
    Clear();
}

// The render texture and mirrorPlane are left alone; without a mirror camera both steps of Update
// return early.
void MirrorCaster::Clear() {
    if (vessa::Material* m = mat.Get()) {
        m->SetTexture(MirrorTexID(), nullptr);
        if (setAlphaTex && oriAlphaTex.Get()) m->SetTexture(MirrorAlphaTexID(), oriAlphaTex.Get());
    }
    mat = nullptr;
    oriAlphaTex = nullptr;
    if (Camera* cam = mirrorCamera.Get()) cam->set_targetTexture(nullptr);
    mirrorCamera = nullptr;
    alphaTex = nullptr;
    mainCamera = nullptr;
}

void MirrorCaster::Update() {
    UpdateProjection();
    UpdatePosition();
}

void MirrorCaster::UpdateProjection() {
    vessa::GameObject* plane = mirrorPlane.Get();
    Camera* cam = mirrorCamera.Get();
    if (!plane || !cam || cam->orthographic()) return;
    vessa::Transform* pt = plane->transform();
    PlanarReflection::OffAxis o;
    // The corners are taken in local space, so the plane's scale and rotation carry over: at the
    // origin with scale 2, pa is (-10, 0, -10). pb - pa is the width and pc - pa the height.
    o.pa = pt->TransformPoint(Vector3(-5, 0, -5));
    o.pb = pt->TransformPoint(Vector3(5, 0, -5));
    o.pc = pt->TransformPoint(Vector3(-5, 0, 5));
    o.pe = transform()->position();
    o.n = cam->nearClipPlane();
    o.f = cam->farClipPlane();
    // A degenerate frustum (eye on the plane, near plane behind the eye) keeps last frame's matrices.
    if (!PlanarReflection::GeneralizedPerspective(o, setNearClipPlane, nearClipDistanceOffset)) return;
    if (setNearClipPlane) cam->set_nearClipPlane(o.n);
    p = o.p;
    cam->set_projectionMatrix(o.p);
    cam->set_worldToCameraMatrix(o.rm * o.tm);
    if (estimateViewFrustum) {
        // pb and pc are opposite corners, so half their sum is the plane's centre and the camera
        // is turned to face it.
        vessa::Quaternion q = vessa::Quaternion::LookRotation(0.5f * (o.pb + o.pc) - o.pe, o.vu);
        cam->transform()->set_rotation(q);
        float va = o.va.magnitude();
        if (va > 0) {
            // Width and height of 10 with a va length of 20 give atan(20 / 20), which is 45
            // degrees. An aspect of 0.5 widens that to 90; an aspect of zero or less uses the
            // angle as it is, which avoids the division.
            float angle = std::atan(((o.pb - o.pa).magnitude() + (o.pc - o.pa).magnitude()) / va) * 57.29578f;
            float aspect = cam->aspect();
            cam->set_fieldOfView(aspect >= 1.0f || aspect <= 0.0f ? angle : angle / aspect);
        }
    }
}

void MirrorCaster::UpdatePosition() {
    vessa::GameObject* plane = mirrorPlane.Get();
    Camera* cam = mirrorCamera.Get();
    Camera* look = mainCamera.Get();
    if (!plane || !cam || !look || cam->orthographic() || look->orthographic()) return;
    vessa::Transform* pt = plane->transform();
    // Mirroring is a sign change of local y: a look camera at local (1, 3, 2) puts the mirror
    // camera at local (1, -3, 2). offset is added afterwards, in world space.
    Vector3 v = pt->InverseTransformPoint(look->transform()->position());
    cam->transform()->set_position(offset + pt->TransformPoint(Vector3(v.x, -v.y, v.z)));
}

}  // namespace Game::Vek
