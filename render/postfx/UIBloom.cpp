#include "render/postfx/UIBloom.h"

#include <algorithm>

#include "engine/assets/HideFlags.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTexture.h"
#include "render/postfx/ShaderManager.h"

namespace Game::Vek {

using vessa::RenderTexture;

vessa::Material* UIBloom::material() {
    if (vessa::Material* m = bloomMaterial.Get()) return m;
    vessa::Shader* s = ShaderManager::Instance().GetShader(bloomShaderName);
    bloomShader = s;
    if (s && s->isSupported()) {
        auto* m = vessa::Object::New<vessa::Material>(s);
        m->set_hideFlags(vessa::HideFlags_DontSave);
        bloomMaterial = m;
        return m;
    }
    return nullptr;
}

bool UIBloom::CheckSupport() const {
    return vessa::GraphicsDevice::supportsImageEffects();
}

bool UIBloom::CheckResources() {
    if (CheckSupport()) return true;
    NotSupported();
    return false;
}

void UIBloom::Start() {
    CheckResources();
}

void UIBloom::OnDestroy() {
    if (vessa::Material* m = bloomMaterial.Get()) vessa::Object::Destroy(m);
    bloomMaterial = nullptr;
}

bool UIBloom::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    vessa::Material* mat = material();
    if (!mat || !source) {
        vessa::Graphics::Blit(source, destination);
        return true;
    }
    mat->SetFloat("_AddPower", addPower);
    mat->SetFloat("_LuminanceThreshold", luminanceThreshold);
    int divisor = std::max(1, downSample);
    int w = std::max(1, source->width() / divisor);
    int h = std::max(1, source->height() / divisor);
    RenderTexture* rt = RenderTexture::GetTemporary(w, h, 0, vessa::RenderTextureFormat::Default);
    if (!rt) {
        vessa::Graphics::Blit(source, destination);
        return true;
    }
    rt->set_filterMode(vessa::FilterMode::Bilinear);
    vessa::Graphics::Blit(source, rt, mat, 0);
    for (int i = 0; i < iterations; ++i) {
        mat->SetFloat("_BlurSize", blurSpread * static_cast<float>(i) + 1.0f);
        RenderTexture* rt2 = RenderTexture::GetTemporary(w, h, 0, vessa::RenderTextureFormat::Default);
        vessa::Graphics::Blit(rt, rt2, mat, 1);
        RenderTexture::ReleaseTemporary(rt);
        rt = RenderTexture::GetTemporary(w, h, 0, vessa::RenderTextureFormat::Default);
        vessa::Graphics::Blit(rt2, rt, mat, 2);
        RenderTexture::ReleaseTemporary(rt2);
    }
    mat->SetTexture("_Bloom", rt);
    vessa::Graphics::Blit(source, destination, mat, 3);
    // Unbound before it goes back to the pool, so no later draw reads a stale temporary.
    mat->SetTexture("_Bloom", nullptr);
    RenderTexture::ReleaseTemporary(rt);
    return true;
}

}  // namespace Game::Vek
