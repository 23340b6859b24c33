/*
 * Builds a light-shaft texture from the source and leaves it on the shared material for the
 * combining draw. The sun and camera supply the geometry, and four draws then go source to a, a to
 * b2, b2 to b3 and b3 back to b2. The last two use the same pass with different values, so the
 * order of setters and draws matters. The shared material is changed only at the end, after every
 * early exit.
 */
#include "render/postfx/GodRayEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Guard.h"
#include "engine/render/Graphics.h"

using vessa::Graphics;
using vessa::Guard;
using vessa::RenderTexture;
using vessa::Shader;
using vessa::Vector3;
using vessa::Vector4;

GodRayEffect::Uniforms::Uniforms()
    : _GodRayBlurTex(Shader::PropertyToID("_GodRayBlurTex")),
      _SunScreenPos(Shader::PropertyToID("_SunScreenPos")),
      _SunSize(Shader::PropertyToID("_SunSize")),
      _SunSizeConvergence(Shader::PropertyToID("_SunSizeConvergence")),
      _SunDir(Shader::PropertyToID("_SunDir")),
      _CameraWS(Shader::PropertyToID("_CameraWS")),
      _FrustumCornersWS(Shader::PropertyToID("_FrustumCornersWS")),
      _SunColor(Shader::PropertyToID("_SunColor")),
      _GodRaySteps(Shader::PropertyToID("_GodRaySteps")),
      _GodRayLength(Shader::PropertyToID("_GodRayLength")),
      _GodRayFalloff(Shader::PropertyToID("_GodRayFalloff")) {}

const GodRayEffect::Uniforms& GodRayEffect::uniforms() {
    static const Uniforms u;
    return u;
}

bool GodRayEffect::OnRenderImage(RenderTexture* source, RenderTexture*, vessa::Material* uber) {
    vessa::Material* own = _Material();
    vessa::Light* sun = godRaySettings.Sun.Get();
    if (!own || !sun || !sun->gameObject() || !sun->gameObject()->activeInHierarchy()) return false;
    vessa::Camera* cam = camera.Get();
    if (!cam || !uber || !source || !renderTextureFactory) return false;
    const Uniforms& u = uniforms();
    const GodRaySettings& s = godRaySettings;
    const int w = source->width(), h = source->height();

    vessa::Transform* camT = cam->transform();
    const Vector3 camPos = camT->position();
    const Vector3 sunForward = sun->transform()->forward();
    // A light shines along its forward axis, so the sun is placed far from the camera in the
    // opposite direction. The distance of 10000 stands in for infinity.
    Vector3 screen = cam->WorldToScreenPoint(camPos - sunForward * 10000.0f);
    // Pixel coordinates are divided by the source size to give fractions: x = 960 on a 1920-wide
    // source becomes 0.5.
    own->SetVector(u._SunScreenPos, Vector4(screen.x / static_cast<float>(Guard::Size(w)),
                                            screen.y / static_cast<float>(Guard::Size(h)), screen.z, 0));
    own->SetFloat(u._SunSize, s.sunSize);
    own->SetFloat(u._SunSizeConvergence, s.sunSizeConvergence);
    own->SetVector(u._SunDir, Vector4(sunForward.x, sunForward.y, sunForward.z, 0));

    frustumCorners = cam->CalculateFrustumCorners(rect, cam->farClipPlane(), cam->stereoActiveEye());
    auto row = [&](int corner) {
        // TransformVector applies no translation, so these are world-space offsets from the
        // camera; the position goes separately as _CameraWS.
        Vector3 d = camT->TransformVector(frustumCorners[corner]);
        return Vector4(d.x, d.y, d.z, 0);
    };
    // The corners arrive as bottom-left, top-left, top-right, bottom-right, while the rows run
    // bottom pair first, hence the indices 0, 3, 1, 2.
    frustumCornersArray.SetRow(0, row(0));  // bottom-left
    frustumCornersArray.SetRow(1, row(3));  // bottom-right
    frustumCornersArray.SetRow(2, row(1));  // top-left
    frustumCornersArray.SetRow(3, row(2));  // top-right
    own->SetVector(u._CameraWS, Vector4(camPos.x, camPos.y, camPos.z, 0));
    own->SetMatrix(u._FrustumCornersWS, frustumCornersArray);

    const auto half = vessa::RenderTextureFormat::ARGBHalf;
    RenderTexture* a =
        renderTextureFactory->Get(Guard::ShiftedSize(w, 1), Guard::ShiftedSize(h, 1), half, "GodRayA");
    // The first target has a fixed shift of 1; the two blur targets follow the DownSample setting
    // and must match each other because they swap roles.
    int bw = Guard::ShiftedSize(w, s.DownSample), bh = Guard::ShiftedSize(h, s.DownSample);
    RenderTexture* b2 = renderTextureFactory->Get(bw, bh, half, "GodRayB2");
    RenderTexture* b3 = renderTextureFactory->Get(bw, bh, half, "GodRayB3");
    if (!a || !b2 || !b3) return false;
    Graphics::Blit(source, a, own, 0);
    Graphics::Blit(a, b2, own, 1);

    // The colour is made linear before the intensity multiplies it.
    own->SetColor(u._SunColor, sun->color().linear() * sun->intensity());
    own->SetInt(u._GodRaySteps, s.GodRaySteps);
    own->SetFloat(u._GodRayLength, s.GodRayLength);
    own->SetFloat(u._GodRayFalloff, s.GodRayFalloff);
    Graphics::Blit(b2, b3, own, 2);

    // The clamp keeps a step count of 0 from dividing by zero. With 12 steps, a length of 0.6
    // becomes 0.6 / 12 * 3 = 0.15 and a falloff of 1.2 becomes 0.1.
    const float steps = static_cast<float>(Guard::AtLeastOne(s.GodRaySteps));
    // The second round runs with a black sun colour, replacing the one set for the first;
    // _GodRaySteps is not set again and keeps its value.
    own->SetColor(u._SunColor, vessa::Color(0, 0, 0, 0));
    own->SetFloat(u._GodRayLength, s.GodRayLength / steps * 3);
    own->SetFloat(u._GodRayFalloff, s.GodRayFalloff / steps);
    Graphics::Blit(b3, b2, own, 2);

    uber->SetTexture(u._GodRayBlurTex, b2);
    uber->EnableKeyword("GODRAY");
    // b2 is kept because the shared material still refers to it; a and b3 are no longer read.
    renderTextureFactory->Release(a);
    renderTextureFactory->Release(b3);
    return true;
}
