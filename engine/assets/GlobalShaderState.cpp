#include "engine/assets/GlobalShaderState.h"

#include <algorithm>

namespace vessa {

namespace {
struct State {
    GlobalShaderSnapshot now;
    std::shared_ptr<const GlobalShaderSnapshot> snapshot;  // null while `now` changed since
    uint64_t version = 0;
};
State& S() {
    static State s;
    return s;
}
void Changed() {
    S().snapshot.reset();
    ++S().version;
}
}  // namespace

void GlobalShaderState::EnableKeyword(std::string_view keyword) {
    auto& k = S().now.keywords;
    auto it = std::lower_bound(k.begin(), k.end(), keyword);
    if (it != k.end() && *it == keyword) return;
    k.emplace(it, keyword);
    Changed();
}

void GlobalShaderState::DisableKeyword(std::string_view keyword) {
    auto& k = S().now.keywords;
    auto it = std::lower_bound(k.begin(), k.end(), keyword);
    if (it == k.end() || *it != keyword) return;
    k.erase(it);
    Changed();
}

bool GlobalShaderState::IsKeywordEnabled(std::string_view keyword) {
    auto& k = S().now.keywords;
    return std::binary_search(k.begin(), k.end(), keyword);
}

void GlobalShaderState::Set(int id, ShaderValue value) {
    if (id <= 0) return;
    S().now.values[id] = std::move(value);
    Changed();
}

const ShaderValue* GlobalShaderState::Find(int id) {
    auto& v = S().now.values;
    auto it = v.find(id);
    return it == v.end() ? nullptr : &it->second;
}

float GlobalShaderState::GetFloat(int id) {
    const ShaderValue* v = Find(id);
    if (!v) return 0;
    if (auto* f = std::get_if<float>(v)) return *f;
    if (auto* i = std::get_if<int>(v)) return static_cast<float>(*i);
    return 0;
}

int GlobalShaderState::GetInt(int id) {
    const ShaderValue* v = Find(id);
    if (!v) return 0;
    if (auto* i = std::get_if<int>(v)) return *i;
    if (auto* f = std::get_if<float>(v)) return static_cast<int>(*f);
    return 0;
}

Vector4 GlobalShaderState::GetVector(int id) {
    const ShaderValue* v = Find(id);
    if (!v) return {};
    if (auto* x = std::get_if<Vector4>(v)) return *x;
    if (auto* c = std::get_if<Color>(v)) return Vector4(c->r, c->g, c->b, c->a);
    return {};
}

Color GlobalShaderState::GetColor(int id) {
    Vector4 v = GetVector(id);
    return Color(v.x, v.y, v.z, v.w);
}

Matrix4x4 GlobalShaderState::GetMatrix(int id) {
    const ShaderValue* v = Find(id);
    if (auto* m = v ? std::get_if<Matrix4x4>(v) : nullptr) return *m;
    return Matrix4x4::identity();
}

const TextureBinding* GlobalShaderState::GetTextureBinding(int id) {
    const ShaderValue* v = Find(id);
    return v ? std::get_if<TextureBinding>(v) : nullptr;
}

Texture* GlobalShaderState::GetTexture(int id) {
    const TextureBinding* b = GetTextureBinding(id);
    return b ? b->texture.Get() : nullptr;
}

std::shared_ptr<const GlobalShaderSnapshot> GlobalShaderState::Snapshot() {
    State& s = S();
    if (!s.snapshot) s.snapshot = std::make_shared<const GlobalShaderSnapshot>(s.now);
    return s.snapshot;
}

uint64_t GlobalShaderState::version() {
    return S().version;
}

void GlobalShaderState::ResetForTests() {
    S().now = GlobalShaderSnapshot{};
    Changed();
}

}  // namespace vessa
