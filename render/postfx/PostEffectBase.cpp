#include "render/postfx/PostEffectBase.h"

#include "render/postfx/ShaderManager.h"

using vessa::Material;

PostEffectBase::~PostEffectBase() {
    if (Material* m = _material.Get()) vessa::Object::DestroyImmediate(m);
}

void PostEffectBase::set_Active(bool value) {
    if (value == _active) return;
    _active = value;
    if (value)
        OnEnable();
    else
        OnDisable();
}

Material* PostEffectBase::_Material() {
    if (!_material.Get()) _material = GenerateMaterial(shaderName);
    return _material.Get();
}

Material* PostEffectBase::GenerateMaterial(std::string_view name) {
    vessa::Shader* shader = ShaderManager::Instance().GetShader(name);
    if (!shader || !shader->isSupported()) return nullptr;
    return vessa::Object::New<Material>(shader);
}

bool PostEffectBase::OnRenderImage(vessa::RenderTexture*, vessa::RenderTexture*, Material*) {
    return false;
}

bool PostEffectBase::OnRenderImage2(vessa::RenderTexture*, vessa::RenderTexture*, vessa::RenderTexture*,
                                    Material*) {
    return false;
}

void PostEffectBase::OnDisable() {
    if (Material* m = _material.Get()) vessa::Object::DestroyImmediate(m);
    _material = nullptr;
}
