#include "engine/assets/Material.h"

#include <algorithm>

namespace vessa {

Material::Material(Shader* shader) {
    set_shader(shader);
}

void Material::set_shader(Shader* shader) {
    shader_ = shader;
    if (shader) shaderName_ = shader->name();
}

int Material::renderQueue() const {
    if (renderQueue_ >= 0) return renderQueue_;
    Shader* s = shader();
    return s ? s->renderQueue : 2000;
}

const ShaderProperty* Material::Declared(std::string_view name) const {
    Shader* s = shader();
    return s ? s->FindProperty(name) : nullptr;
}

float Material::GetFloat(std::string_view name) const {
    if (auto it = floats_.find(name); it != floats_.end()) return it->second;
    auto* p = Declared(name);
    return p ? p->defaultValue.x : 0.0f;
}

Color Material::GetColor(std::string_view name) const {
    if (auto it = colors_.find(name); it != colors_.end()) return it->second;
    auto* p = Declared(name);
    return p ? Color(p->defaultValue) : Color();
}

Vector4 Material::GetVector(std::string_view name) const {
    if (auto it = vectors_.find(name); it != vectors_.end()) return it->second;
    auto* p = Declared(name);
    return p ? p->defaultValue : Vector4();
}

Texture* Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.Get();
}

bool Material::HasProperty(std::string_view name) const {
    return floats_.count(name) || colors_.count(name) || vectors_.count(name) || textures_.count(name) ||
           Declared(name) != nullptr;
}

void Material::EnableKeyword(std::string_view keyword) {
    if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    std::erase_if(keywords_, [&](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

}  // namespace vessa
