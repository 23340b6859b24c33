#include "engine/assets/Material.h"

#include <algorithm>

#include "engine/assets/RenderErrors.h"
#include "engine/assets/RenderLedger.h"
#include "engine/assets/ShaderPropertyIds.h"

namespace vessa {

Material::Material() {
    RenderLedger::Track(RenderResourceKind::Material, GetInstanceID());
}

Material::Material(Shader* shader) : Material() {
    set_shader(shader);
}

Material::Material(const Material& o)
    : Object(o),
      shader_(o.shader_),
      shaderName_(o.shaderName_),
      renderQueue_(o.renderQueue_),
      instancing_(o.instancing_),
      hideFlags_(o.hideFlags_),
      values_(o.values_),
      keywords_(o.keywords_) {
    RenderLedger::Track(RenderResourceKind::Material, GetInstanceID());
}

int Material::MainTexId() {
    static const int id = ShaderPropertyIds::ToId("_MainTex");
    return id;
}

void Material::set_shader(Shader* shader) {
    shader_ = shader;
    if (shader) shaderName_ = shader->name();
}

int Material::passCount() const {
    Shader* s = shader();
    return s ? s->passCount() : 0;
}

int Material::renderQueue() const {
    if (renderQueue_ >= 0) return renderQueue_;
    Shader* s = shader();
    return s ? s->renderQueue : 2000;
}

void Material::Put(int id, ShaderValue v) {
    if (id <= 0) return;
    if (RenderErrors::strict()) {
        Shader* s = shader();
        const std::string& name = ShaderPropertyIds::NameOf(id);
        if (s && !s->DeclaresProperty(name))
            RenderErrors::Add(RenderErrorKind::UndeclaredProperty,
                              "shader '" + shaderName_ + "' declares no property '" + name + "'");
    }
    values_[id] = std::move(v);
}

const ShaderValue* Material::Value(int id) const {
    auto it = values_.find(id);
    return it == values_.end() ? nullptr : &it->second;
}

const ShaderProperty* Material::Declared(int id) const {
    Shader* s = shader();
    return s ? s->FindProperty(ShaderPropertyIds::NameOf(id)) : nullptr;
}

float Material::GetFloat(int id) const {
    if (const ShaderValue* v = Value(id)) {
        if (auto* f = std::get_if<float>(v)) return *f;
        if (auto* i = std::get_if<int>(v)) return static_cast<float>(*i);
    }
    auto* p = Declared(id);
    return p ? p->defaultValue.x : 0.0f;
}

int Material::GetInt(int id) const {
    if (const ShaderValue* v = Value(id)) {
        if (auto* i = std::get_if<int>(v)) return *i;
        if (auto* f = std::get_if<float>(v)) return static_cast<int>(*f);
    }
    auto* p = Declared(id);
    return p ? static_cast<int>(p->defaultValue.x) : 0;
}

Vector4 Material::GetVector(int id) const {
    if (const ShaderValue* v = Value(id)) {
        if (auto* x = std::get_if<Vector4>(v)) return *x;
        if (auto* c = std::get_if<Color>(v)) return Vector4(c->r, c->g, c->b, c->a);
    }
    auto* p = Declared(id);
    return p ? p->defaultValue : Vector4();
}

Color Material::GetColor(int id) const {
    if (const ShaderValue* v = Value(id)) {
        if (auto* c = std::get_if<Color>(v)) return *c;
        if (auto* x = std::get_if<Vector4>(v)) return Color(*x);
    }
    auto* p = Declared(id);
    return p ? Color(p->defaultValue) : Color();
}

Matrix4x4 Material::GetMatrix(int id) const {
    const ShaderValue* v = Value(id);
    if (auto* m = v ? std::get_if<Matrix4x4>(v) : nullptr) return *m;
    return Matrix4x4::identity();
}

Texture* Material::GetTexture(int id) const {
    const ShaderValue* v = Value(id);
    auto* t = v ? std::get_if<TextureBinding>(v) : nullptr;
    return t ? t->texture.Get() : nullptr;
}

std::vector<float> Material::GetFloatArray(int id) const {
    const ShaderValue* v = Value(id);
    auto* a = v ? std::get_if<std::vector<float>>(v) : nullptr;
    return a ? *a : std::vector<float>();
}

std::vector<Vector4> Material::GetVectorArray(int id) const {
    const ShaderValue* v = Value(id);
    auto* a = v ? std::get_if<std::vector<Vector4>>(v) : nullptr;
    return a ? *a : std::vector<Vector4>();
}

bool Material::HasProperty(int id) const {
    if (values_.count(id)) return true;
    Shader* s = shader();
    return s && s->DeclaresProperty(ShaderPropertyIds::NameOf(id));
}

namespace {
Vector4 StOf(const Material& m, std::string_view texture) {
    int id = ShaderPropertyIds::ToId(std::string(texture) + "_ST");
    // An unset "_ST" means no scaling and no offset.
    return m.values().count(id) ? m.GetVector(id) : Vector4(1, 1, 0, 0);
}
}  // namespace

Vector2 Material::GetTextureScale(std::string_view texture) const {
    Vector4 st = StOf(*this, texture);
    return {st.x, st.y};
}

void Material::SetTextureScale(std::string_view texture, const Vector2& s) {
    Vector4 st = StOf(*this, texture);
    SetVector(std::string(texture) + "_ST", Vector4(s.x, s.y, st.z, st.w));
}

Vector2 Material::GetTextureOffset(std::string_view texture) const {
    Vector4 st = StOf(*this, texture);
    return {st.z, st.w};
}

void Material::SetTextureOffset(std::string_view texture, const Vector2& o) {
    Vector4 st = StOf(*this, texture);
    SetVector(std::string(texture) + "_ST", Vector4(st.x, st.y, o.x, o.y));
}

void Material::EnableKeyword(std::string_view keyword) {
    if (IsKeywordEnabled(keyword)) return;
    if (RenderErrors::strict()) {
        Shader* s = shader();
        if (s && !s->HasKeyword(keyword))
            RenderErrors::Add(
                RenderErrorKind::UndeclaredKeyword,
                "shader '" + shaderName_ + "' declares no keyword '" + std::string(keyword) + "'");
    }
    keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    std::erase_if(keywords_, [&](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

void Material::set_shaderKeywords(std::vector<std::string> keywords) {
    keywords_.clear();
    for (auto& k : keywords) EnableKeyword(k);
}

void Material::CopyPropertiesFromMaterial(const Material* other) {
    if (!other || other == this) return;
    values_ = other->values_;
    keywords_ = other->keywords_;
}

void Material::Lerp(const Material* a, const Material* b, float t) {
    if (!a || !b) return;
    t = std::clamp(t, 0.0f, 1.0f);
    std::vector<int> ids;
    auto collect = [&](const Material* m) {
        for (auto& [id, v] : m->values_) ids.push_back(id);
        if (Shader* s = m->shader())
            for (auto& p : s->properties)
                if (p.type != ShaderPropertyType::Texture) ids.push_back(ShaderPropertyIds::ToId(p.name));
    };
    collect(a);
    collect(b);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (int id : ids) {
        const ShaderValue* va = a->Value(id);
        const ShaderValue* vb = b->Value(id);
        const ShaderValue* kind = va ? va : vb;
        const ShaderProperty* decl = a->Declared(id) ? a->Declared(id) : b->Declared(id);
        bool isColor =
            kind ? std::holds_alternative<Color>(*kind) : decl && decl->type == ShaderPropertyType::Color;
        bool isVector =
            kind ? std::holds_alternative<Vector4>(*kind) : decl && decl->type == ShaderPropertyType::Vector;
        bool isScalar =
            kind ? std::holds_alternative<float>(*kind) || std::holds_alternative<int>(*kind)
                 : decl && (decl->type == ShaderPropertyType::Float ||
                            decl->type == ShaderPropertyType::Range || decl->type == ShaderPropertyType::Int);
        if (isColor) {
            values_[id] = Color::LerpUnclamped(a->GetColor(id), b->GetColor(id), t);
        } else if (isVector) {
            values_[id] = Vector4::LerpUnclamped(a->GetVector(id), b->GetVector(id), t);
        } else if (isScalar) {
            float x = a->GetFloat(id), y = b->GetFloat(id);
            values_[id] = x + (y - x) * t;
        }
    }
}

MaterialSnapshot Material::Snapshot() const {
    return {shaderName_, keywords_, values_};
}

}  // namespace vessa
