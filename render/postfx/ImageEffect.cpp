#include "render/postfx/ImageEffect.h"

#include "engine/assets/HideFlags.h"
#include "engine/render/Graphics.h"
#include "render/postfx/ShaderManager.h"

namespace Game::Vek {

void ImageEffect::Awake() {
    set_enabled(false);
}

void ImageEffect::OnDestroy() {
    if (vessa::Material* m = m_effectMaterial.Get()) vessa::Object::Destroy(m);
    m_effectMaterial = nullptr;
}

void ImageEffect::CreateImageEffect(std::string_view shaderName) {
    if (vessa::Material* m = m_effectMaterial.Get()) vessa::Object::Destroy(m);
    m_effectMaterial = nullptr;
    CreateImageEffect(ShaderManager::Instance().GetShader(shaderName));
}

void ImageEffect::CreateImageEffect(vessa::Shader* shader) {
    if (vessa::Material* m = m_effectMaterial.Get()) vessa::Object::Destroy(m);
    m_effectMaterial = nullptr;
    if (shader) {
        auto* m = vessa::Object::New<vessa::Material>(shader);
        m->set_hideFlags(vessa::HideFlags_DontSave);
        m_effectMaterial = m;
    }
    set_enabled(false);
}

void ImageEffect::EnableEffect(bool enable) {
    if (enable && m_effectMaterial.Get())
        set_enabled(true);
    else if (enabled())
        set_enabled(false);
}

bool ImageEffect::OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination) {
    if (vessa::Material* m = m_effectMaterial.Get())
        vessa::Graphics::Blit(source, destination, m, -1);
    else
        vessa::Graphics::Blit(source, destination);
    return true;
}

}  // namespace Game::Vek
