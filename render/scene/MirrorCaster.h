// Game.Vek.MirrorCaster: a script-driven mirror for a plane object (a 10 x 10 plane in its local XZ
// plane). Every frame a dedicated mirror camera is moved to the look camera's position mirrored in
// the plane and renders, through the plane's four corners with an off-axis projection (generalized
// perspective), into "MirrorRenderTexture", which the plane renderer's own material instance shows
// as "_MirrorTex", with "_ScaleMatrix", and optionally "_Alpha" and the mask "_MirrorAlphaTex". The
// projection's eye is the component's own object and the position step moves the mirror camera's
// object, so the projection of a frame uses last frame's position; scenes put the component on the
// mirror camera's object.
//
// Decided here: an eye on the plane, or a near plane (with `setNearClipPlane`) at or behind the eye,
// would give an infinite or NaN projection: the camera keeps last frame's matrices. Sizes below 1
// are taken as 1. Main thread only.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

namespace Game::Vek {

class MirrorCaster : public vessa::Behaviour {
    VESSA_OBJECT(MirrorCaster, vessa::Behaviour)
public:
    MirrorCaster() = default;

    static inline bool bUseAntiAliasing = true;
    static inline int rtWidth = 1024;
    static inline int rtHeight = 1024;
    static inline vessa::RenderTextureFormat rtFormat = vessa::RenderTextureFormat::Default;

    vessa::Vector3 offset = vessa::Vector3::zero();
    vessa::Vector3 scale = vessa::Vector3::one();
    bool estimateViewFrustum = false;
    bool setNearClipPlane = false;
    float nearClipDistanceOffset = -0.01f;

    void SetLookCamera(vessa::Camera* camera) { mainCamera = camera; }
    void SetMirrorCamera(vessa::Camera* camera);
    vessa::Material* MirrorMaterial() const { return mat.Get(); }
    void SetAlpha(float value);
    void SetAlphaTex(vessa::Texture* tex);
    void SetMirrorScale();
    void SetMirrorPlane(int instanceId);
    void SetMirrorPanel(vessa::GameObject* obj);
    void ResetTexture();
    void Clear();

    vessa::GameObject* mirrorPlaneObject() const { return mirrorPlane.Get(); }
    vessa::RenderTexture* target() const { return rendexTex.Get(); }
    const vessa::Matrix4x4& projection() const { return p; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Detach();
    void Attach(vessa::GameObject* obj);
    void UpdateProjection();
    void UpdatePosition();

    vessa::Ref<vessa::GameObject> mirrorPlane;
    vessa::Ref<vessa::Camera> mainCamera;
    vessa::Ref<vessa::Camera> mirrorCamera;
    vessa::Ref<vessa::RenderTexture> rendexTex;
    vessa::Ref<vessa::Material> mat;
    vessa::Ref<vessa::Texture> oriAlphaTex;
    bool setAlpha = false;
    float alpha = 0.7f;
    bool setAlphaTex = false;
    vessa::Ref<vessa::Texture> alphaTex;
    vessa::Matrix4x4 p = vessa::Matrix4x4::zero();
    vessa::Matrix4x4 sm = vessa::Matrix4x4::identity();
};

}  // namespace Game::Vek
