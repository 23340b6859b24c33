#include "engine/assets/Shader.h"

#include <algorithm>

#include "engine/assets/GlobalShaderState.h"
#include "engine/assets/ShaderPropertyIds.h"

namespace vessa {

namespace {
// Ids of every shader ever made; Find skips the dead ones (and prunes them).
std::vector<int>& Live() {
    static std::vector<int> ids;
    return ids;
}
void Track(int id) {
    auto& ids = Live();
    // Amortised pruning keeps the list from growing with shaders that are long gone.
    if (ids.size() >= 256 && (ids.size() & (ids.size() - 1)) == 0)
        std::erase_if(ids, [](int i) { return Object::FindByInstanceID(i) == nullptr; });
    ids.push_back(id);
}
}  // namespace

namespace {
int gGlobalMaximumLOD = -1;
int gWarmups = 0;
}  // namespace

Shader::Shader() {
    Track(GetInstanceID());
}

Shader::Shader(const Shader& o)
    : Object(o),
      passes(o.passes),
      properties(o.properties),
      keywords(o.keywords),
      tags(o.tags),
      renderQueue(o.renderQueue),
      supported_(o.supported_),
      maximumLOD_(o.maximumLOD_) {
    Track(GetInstanceID());
}

Shader* Shader::Find(std::string_view name) {
    auto& ids = Live();
    Shader* found = nullptr;
    std::erase_if(ids, [&](int id) {
        auto* s = dynamic_cast<Shader*>(Object::FindByInstanceID(id));
        if (!s) return true;
        if (!found && s->name() == name) found = s;
        return false;
    });
    return found;
}

int Shader::FindPropertyIndex(std::string_view name) const {
    for (size_t i = 0; i < properties.size(); ++i)
        if (properties[i].name == name) return int(i);
    return -1;
}

const ShaderProperty* Shader::FindProperty(std::string_view name) const {
    int i = FindPropertyIndex(name);
    return i < 0 ? nullptr : &properties[size_t(i)];
}

std::string Shader::FindPassTagValue(int passIndex, std::string_view tag) const {
    if (passIndex < 0 || passIndex >= passCount()) return {};
    auto& t = passes[size_t(passIndex)].tags;
    auto it = t.find(tag);
    return it == t.end() ? std::string() : it->second;
}

std::string Shader::GetTag(std::string_view tag) const {
    auto it = tags.find(tag);
    return it == tags.end() ? std::string() : it->second;
}

bool Shader::HasKeyword(std::string_view keyword) const {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

bool Shader::DeclaresProperty(std::string_view name) const {
    if (FindPropertyIndex(name) >= 0) return true;
    if (name.size() > 3 && name.ends_with("_ST")) {
        const ShaderProperty* p = FindProperty(name.substr(0, name.size() - 3));
        return p && p->type == ShaderPropertyType::Texture;
    }
    return false;
}

int Shader::globalMaximumLOD() {
    return gGlobalMaximumLOD;
}
void Shader::set_globalMaximumLOD(int lod) {
    gGlobalMaximumLOD = lod;
}

int Shader::PropertyToID(std::string_view name) {
    return ShaderPropertyIds::ToId(name);
}

void Shader::EnableKeyword(std::string_view k) {
    GlobalShaderState::EnableKeyword(k);
}
void Shader::DisableKeyword(std::string_view k) {
    GlobalShaderState::DisableKeyword(k);
}
bool Shader::IsKeywordEnabled(std::string_view k) {
    return GlobalShaderState::IsKeywordEnabled(k);
}
void Shader::SetGlobalFloat(int id, float v) {
    GlobalShaderState::Set(id, v);
}
void Shader::SetGlobalInt(int id, int v) {
    GlobalShaderState::Set(id, v);
}
void Shader::SetGlobalVector(int id, const Vector4& v) {
    GlobalShaderState::Set(id, v);
}
void Shader::SetGlobalColor(int id, const Color& c) {
    GlobalShaderState::Set(id, c);
}
void Shader::SetGlobalMatrix(int id, const Matrix4x4& m) {
    GlobalShaderState::Set(id, m);
}
void Shader::SetGlobalTexture(int id, Texture* t) {
    GlobalShaderState::Set(id, TextureBinding::Of(t));
}
void Shader::SetGlobalFloatArray(int id, std::span<const float> v) {
    GlobalShaderState::Set(id, std::vector<float>(v.begin(), v.end()));
}
void Shader::SetGlobalVectorArray(int id, std::span<const Vector4> v) {
    GlobalShaderState::Set(id, std::vector<Vector4>(v.begin(), v.end()));
}
float Shader::GetGlobalFloat(int id) {
    return GlobalShaderState::GetFloat(id);
}
int Shader::GetGlobalInt(int id) {
    return GlobalShaderState::GetInt(id);
}
Vector4 Shader::GetGlobalVector(int id) {
    return GlobalShaderState::GetVector(id);
}
Color Shader::GetGlobalColor(int id) {
    return GlobalShaderState::GetColor(id);
}
Matrix4x4 Shader::GetGlobalMatrix(int id) {
    return GlobalShaderState::GetMatrix(id);
}
Texture* Shader::GetGlobalTexture(int id) {
    return GlobalShaderState::GetTexture(id);
}

void Shader::WarmupAllShaders() {
    ++gWarmups;
}
int Shader::warmupAllCount() {
    return gWarmups;
}
void Shader::ResetWarmupCountForTests() {
    gWarmups = 0;
}

}  // namespace vessa
