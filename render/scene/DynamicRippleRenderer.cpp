/*
 * Manages a texture and a camera with different lifetimes: the texture is destroyed on disable and
 * made again on enable, while the camera is kept and merely switched off. Both creators return
 * early when their object exists, so Awake and OnEnable can each call them. LateUpdate then hands
 * the texture, view matrix and half-size to the water material.
 */
#include "render/scene/DynamicRippleRenderer.h"

#include <algorithm>

#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace {
constexpr const char* kKeyword = "DYNAMIC_RIPPLES_ON";
}

void DynamicRippleRenderer::Awake() {
    CreateTexture();
    CreateCamera();
}

void DynamicRippleRenderer::CreateTexture() {
    if (targetTex.Get()) return;
    int size = std::max(1, texSize);
    auto* rt = vessa::Object::New<vessa::RenderTexture>(size, size, 0, vessa::RenderTextureFormat::ARGBHalf,
                                                        vessa::RenderTextureReadWrite::Linear);
    rt->set_name("DynamicRippleTexture");
    rt->Create();
    targetTex = rt;
    // Matters on a second enable, when the camera already exists and CreateCamera returns early;
    // the first time, CreateCamera attaches the texture itself.
    if (vessa::Camera* cam = rippleCam.Get()) cam->set_targetTexture(rt);
}

void DynamicRippleRenderer::CreateCamera() {
    if (rippleCam.Get() || !gameObject()) return;
    auto* cam = gameObject()->AddComponent<vessa::Camera>();
    if (!cam) return;
    transform()->set_rotation(vessa::Quaternion::Euler(90, 0, 0));
    cam->set_orthographic(true);
    // Half the height of the view: 64 covers 128 units, which at texSize 2048 is 16 texels per
    // unit.
    cam->set_orthographicSize(rippleDist);
    // The camera looks straight down, so a near plane of -20 also takes in sources up to 20 units
    // above the object.
    cam->set_nearClipPlane(-20);
    cam->set_farClipPlane(100);
    cam->set_depth(-10);
    cam->set_targetTexture(targetTex.Get());
    cam->set_cullingMask(layerMask);
    cam->set_clearFlags(vessa::CameraClearFlags::SolidColor);
    cam->set_backgroundColor(vessa::Color(0.5f, 0.5f, 0.5f, 0.5f));
    cam->set_allowHDR(false);
    cam->set_allowMSAA(false);
    cam->set_enabled(true);
    rippleCam = cam;
}

void DynamicRippleRenderer::OnEnable() {
    transform()->set_rotation(vessa::Quaternion::Euler(90, 0, 0));
    CreateTexture();
    CreateCamera();
    if (vessa::Camera* cam = rippleCam.Get()) cam->set_enabled(true);
    if (vessa::Material* m = water.Get()) m->EnableKeyword(kKeyword);
}

void DynamicRippleRenderer::OnDisable() {
    if (vessa::Camera* cam = rippleCam.Get()) {
        cam->set_targetTexture(nullptr);
        cam->set_enabled(false);
    }
    if (vessa::RenderTexture* rt = targetTex.Get()) vessa::Object::Destroy(rt);
    targetTex = nullptr;
    if (vessa::Material* m = water.Get()) m->DisableKeyword(kKeyword);
}

void DynamicRippleRenderer::OnDestroy() {
    // Finds nothing after OnDisable, which has already cleared the reference.
    if (vessa::RenderTexture* rt = targetTex.Get()) vessa::Object::Destroy(rt);
    targetTex = nullptr;
}

void DynamicRippleRenderer::LateUpdate() {
    vessa::Camera* cam = rippleCam.Get();
    vessa::RenderTexture* rt = targetTex.Get();
    vessa::Material* m = water.Get();
    if (!cam || !rt || !m) return;
    m->SetTexture("_DynamicRippleTexture", rt);
    m->SetMatrix("_DynamicRippleMatrix", cam->worldToCameraMatrix());
    m->SetFloat("_DynamicRippleSize", cam->orthographicSize());
}
