/*
 * Turns the camera's pose and the fog settings into material values, then draws the source to the
 * destination with the pass chosen by the mode. Checks on material, mode and camera come first, so
 * a false result means nothing was set or drawn.
 */
#include "render/postfx/GlobalFogEffect.h"

#include <cmath>

#include "engine/math/Matrix4x4.h"
#include "engine/render/Graphics.h"

using vessa::Vector3;
using vessa::Vector4;

// With no camera this returns null and caches nothing, so a later call tries again.
vessa::Transform* GlobalFogEffect::cameraTransform() {
    if (!myCameraTransform.Get()) {
        if (vessa::Camera* cam = camera.Get()) myCameraTransform = cam->transform();
    }
    return myCameraTransform.Get();
}

bool GlobalFogEffect::OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                                    vessa::Material*) {
    vessa::Material* own = _Material();
    if (!own) return false;
    const FogSettings& s = fogSettings;
    const int mode = static_cast<int>(s.fogMode);
    if (mode < 0 || mode > 3) return false;
    vessa::Camera* cam = camera.Get();
    vessa::Transform* t = cameraTransform();
    if (!cam || !t) return false;

    const float fov = cam->fieldOfView(), near = cam->nearClipPlane(), aspect = cam->aspect();
    const Vector3 right = t->right(), up = t->up(), forward = t->forward();
    // The field of view is in degrees and converted to radians here. With 60 degrees and a near
    // plane of 0.3, half the height is about 0.173; an aspect of 16:9 makes half the width about
    // 0.308.
    const float halfHeight = near * std::tan(fov * 0.5f * 0.017453292f);
    const Vector3 toRight = right * (halfHeight * aspect);
    const Vector3 toTop = up * halfHeight;
    Vector3 topLeft = forward * near + toTop - toRight;
    // The four corners are equally far from the camera, so one scale fits all. Normalizing and
    // then scaling by length / near equals dividing the corner by near, which gives each ray a
    // forward component of 1. View depth times a ray is then the world offset from the camera.
    const float scale = topLeft.magnitude() / near;
    topLeft = topLeft.normalized() * scale;
    const Vector3 topRight = (forward * near + toRight + toTop).normalized() * scale;
    const Vector3 bottomLeft = (forward * near - toTop - toRight).normalized() * scale;
    const Vector3 bottomRight = (forward * near + toRight - toTop).normalized() * scale;
    vessa::Matrix4x4 rays = vessa::Matrix4x4::identity();
    auto row = [](const Vector3& v) { return Vector4(v.x, v.y, v.z, 0); };
    rays.SetRow(0, row(bottomLeft));
    rays.SetRow(1, row(bottomRight));
    rays.SetRow(2, row(topRight));
    rays.SetRow(3, row(topLeft));
    own->SetMatrix("_FrustumCornersRay", rays);
    own->SetColor("_FogColor", s.fogColor);

    if (s.fogMode == GlobaFogMode::Linear) {
        own->SetFloat("_FogDensity", s.fogDensity);
        float d = s.fogEnd - s.fogStart;
        // A start and end that nearly coincide give 0 instead of a huge or infinite factor. With
        // start 10, end 60 and density 1, inv is 0.02, so _FogStart becomes -0.02 and _FogEnd 1.2.
        float inv = std::fabs(d) > 0.0001f ? 1 / d : 0;
        own->SetFloat("_FogStart", -(inv * s.fogDensity));
        own->SetFloat("_FogEnd", inv * s.fogEnd);
    } else {
        // Only the exponential mode rescales the density: 0.02 is sent as about 0.02885.
        own->SetFloat("_FogDensity",
                      s.fogMode == GlobaFogMode::Exponential ? s.fogDensity * 1.442695f : s.fogDensity);
        own->SetFloat("_FogStart", s.fogStart);
        own->SetFloat("_FogEnd", s.fogEnd);
    }
    own->SetTexture("_NoiseTex", s.noiseTexture.Get());
    own->SetFloat("_FogXSpeed", s.fogXSpeed);
    own->SetFloat("_FogYSpeed", s.fogYSpeed);
    own->SetFloat("_NoiseAmount", s.noiseAmount);
    own->SetFloat("_Distance", s.height);
    vessa::Graphics::Blit(source, destination, own, mode);
    return true;
}
