#include "render/postfx/ShaderManager.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/ShaderVariantCollection.h"

using vessa::Shader;

ShaderManager& ShaderManager::Instance() {
    static ShaderManager instance;
    return instance;
}

void ShaderManager::LoadShaderFromAssetbundle(vessa::AssetBundle& assetBundle) {
    for (Shader* shader : assetBundle.LoadAllAssets<Shader>()) {
        if (shader) AddShader(shader->name(), shader);
    }
    Shader::WarmupAllShaders();
    for (vessa::ShaderVariantCollection* collection :
         assetBundle.LoadAllAssets<vessa::ShaderVariantCollection>()) {
        if (collection) collection->WarmUp();
    }
}

const ShaderManager::Entry* ShaderManager::Find(std::string_view name) const {
    auto it = index_.find(std::string(name));
    return it == index_.end() ? nullptr : &entries_[it->second];
}

void ShaderManager::AddShader(std::string_view name, Shader* shader) {
    if (Find(name)) return;
    index_.emplace(std::string(name), entries_.size());
    entries_.push_back({std::string(name), shader});
}

void ShaderManager::RemoveShader(std::string_view name) {
    auto it = index_.find(std::string(name));
    if (it == index_.end()) return;
    size_t at = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    for (auto& [key, pos] : index_) {
        if (pos > at) --pos;
    }
}

void ShaderManager::ClearAll() {
    entries_.clear();
    index_.clear();
}

void ShaderManager::ReplaceShader(std::string_view name, Shader* shader) {
    auto it = index_.find(std::string(name));
    if (it != index_.end()) entries_[it->second].shader = shader;
}

bool ShaderManager::ContainShader(std::string_view name) const {
    return Find(name) != nullptr;
}

Shader* ShaderManager::GetShader(std::string_view name) const {
    if (const Entry* e = Find(name)) return e->shader.Get();
    return Shader::Find(name);
}

Shader* ShaderManager::GetDicShader(std::string_view name) const {
    const Entry* e = Find(name);
    return e ? e->shader.Get() : nullptr;
}

std::vector<Shader*> ShaderManager::GetDicShaders() const {
    std::vector<Shader*> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.push_back(e.shader.Get());
    return out;
}

std::vector<std::string> ShaderManager::GetDicShaderNames() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.push_back(e.name);
    return out;
}
