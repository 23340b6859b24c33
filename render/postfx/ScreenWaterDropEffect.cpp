#include "render/postfx/ScreenWaterDropEffect.h"

#include "engine/math/Mathf.h"
#include "engine/render/Graphics.h"
#include "engine/time/Time.h"

void ScreenWaterDropEffect::OnEnable() {
    startTime = vessa::Time::time();
}

bool ScreenWaterDropEffect::OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination,
                                          vessa::Material*) {
    vessa::Material* own = _Material();
    vessa::Texture2D* tex = screenWaterDropTex.Get();
    if (!own || !tex) return false;
    const ScreenWaterDropSettings& s = screenWaterDropSettings;
    float now = vessa::Time::time();
    float t = now - startTime;
    if (t > s.maxCalcTime) {
        startTime = now;
        t = 0;
    }
    own->SetFloat("_CurTime", vessa::Mathf::Clamp01(t));
    own->SetFloat("_Distortion", s.distortion);
    own->SetFloat("_SizeX", s.sizeX);
    own->SetFloat("_SizeY", s.sizeY);
    own->SetFloat("_DropSpeed", s.dropSpeed);
    own->SetTexture("_ScreenWaterDropTex", tex);
    vessa::Graphics::Blit(source, destination, own, -1);
    return true;
}
