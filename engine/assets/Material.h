// A material as declared data: the shader it uses (the object when known, and its name always),
// property values by property id (floats, ints, colours, vectors, matrices, textures, float and
// vector arrays), enabled keywords and a render queue (-1 takes the shader's). A property that was
// never set reads as the shader's declared default, else zero / none. Every operation by name has
// its twin by id (ShaderPropertyIds). Copying a material (Instantiate) copies every property.
//
// With RenderErrors::strict() on, setting a property or enabling a keyword that the shader does not
// declare adds an error entry (the value is still kept). Draws take a Snapshot: the shader, the
// keywords and the values as they are at that moment. Materials are booked in the RenderLedger.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Shader.h"
#include "engine/assets/ShaderValue.h"
#include "engine/assets/Texture.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace vessa {

struct MaterialSnapshot {
    std::string shaderName;
    std::vector<std::string> keywords;  // in the order they were enabled
    ShaderValues values;
};

class Material : public Object {
    VESSA_OBJECT(Material, Object)
public:
    Material();
    explicit Material(Shader* shader);
    Material(const Material& other);

    Shader* shader() const { return shader_.Get(); }
    void set_shader(Shader* shader);
    // The shader's name, kept even when the shader object is not loaded.
    const std::string& shaderName() const { return shaderName_; }
    void set_shaderName(std::string name) { shaderName_ = std::move(name); }
    // The shader's pass count (0 without a shader).
    int passCount() const;

    int renderQueue() const;
    void set_renderQueue(int q) { renderQueue_ = q; }
    int rawRenderQueue() const { return renderQueue_; }
    bool enableInstancing() const { return instancing_; }
    void set_enableInstancing(bool on) { instancing_ = on; }
    int hideFlags() const { return hideFlags_; }
    void set_hideFlags(int flags) { hideFlags_ = flags; }

    // ---- values by id ----
    void SetFloat(int id, float v) { Put(id, v); }
    void SetInt(int id, int v) { Put(id, v); }
    void SetColor(int id, const Color& c) { Put(id, c); }
    void SetVector(int id, const Vector4& v) { Put(id, v); }
    void SetMatrix(int id, const Matrix4x4& m) { Put(id, m); }
    void SetTexture(int id, Texture* t) { Put(id, TextureBinding::Of(t)); }
    void SetFloatArray(int id, std::span<const float> v) { Put(id, std::vector<float>(v.begin(), v.end())); }
    void SetVectorArray(int id, std::span<const Vector4> v) {
        Put(id, std::vector<Vector4>(v.begin(), v.end()));
    }
    float GetFloat(int id) const;
    int GetInt(int id) const;
    Color GetColor(int id) const;
    Vector4 GetVector(int id) const;
    Matrix4x4 GetMatrix(int id) const;
    Texture* GetTexture(int id) const;
    std::vector<float> GetFloatArray(int id) const;
    std::vector<Vector4> GetVectorArray(int id) const;
    // Set on the material or declared by its shader.
    bool HasProperty(int id) const;

    // ---- values by name ----
    void SetFloat(std::string_view name, float v) { SetFloat(Id(name), v); }
    void SetInt(std::string_view name, int v) { SetInt(Id(name), v); }
    void SetColor(std::string_view name, const Color& c) { SetColor(Id(name), c); }
    void SetVector(std::string_view name, const Vector4& v) { SetVector(Id(name), v); }
    void SetMatrix(std::string_view name, const Matrix4x4& m) { SetMatrix(Id(name), m); }
    void SetTexture(std::string_view name, Texture* t) { SetTexture(Id(name), t); }
    void SetFloatArray(std::string_view name, std::span<const float> v) { SetFloatArray(Id(name), v); }
    void SetVectorArray(std::string_view name, std::span<const Vector4> v) { SetVectorArray(Id(name), v); }
    float GetFloat(std::string_view name) const { return GetFloat(Id(name)); }
    int GetInt(std::string_view name) const { return GetInt(Id(name)); }
    Color GetColor(std::string_view name) const { return GetColor(Id(name)); }
    Vector4 GetVector(std::string_view name) const { return GetVector(Id(name)); }
    Matrix4x4 GetMatrix(std::string_view name) const { return GetMatrix(Id(name)); }
    Texture* GetTexture(std::string_view name) const { return GetTexture(Id(name)); }
    bool HasProperty(std::string_view name) const { return HasProperty(Id(name)); }

    // "_MainTex" and its scale / offset, kept as "_MainTex_ST" = (scale.x, scale.y, offset.x, offset.y).
    Texture* mainTexture() const { return GetTexture(MainTexId()); }
    void set_mainTexture(Texture* t) { SetTexture(MainTexId(), t); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void set_mainTextureScale(const Vector2& s) { SetTextureScale("_MainTex", s); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void set_mainTextureOffset(const Vector2& o) { SetTextureOffset("_MainTex", o); }
    Vector2 GetTextureScale(std::string_view texture) const;
    void SetTextureScale(std::string_view texture, const Vector2& s);
    Vector2 GetTextureOffset(std::string_view texture) const;
    void SetTextureOffset(std::string_view texture, const Vector2& o);
    // "_Color".
    Color color() const { return GetColor("_Color"); }
    void set_color(const Color& c) { SetColor("_Color", c); }

    // ---- keywords ----
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    void ClearKeywords() { keywords_.clear(); }
    const std::vector<std::string>& shaderKeywords() const { return keywords_; }
    void set_shaderKeywords(std::vector<std::string> keywords);

    // Takes every value and keyword of `other` (the shader stays).
    void CopyPropertiesFromMaterial(const Material* other);
    // Every float, int, colour and vector that `a` or `b` has (set or declared) becomes a + (b - a) t,
    // t clamped to 0..1; other values stay.
    void Lerp(const Material* a, const Material* b, float t);

    // The values set on the material (declared defaults are not in it).
    const ShaderValues& values() const { return values_; }
    MaterialSnapshot Snapshot() const;

    static int MainTexId();

private:
    static int Id(std::string_view name) { return Shader::PropertyToID(name); }
    void Put(int id, ShaderValue v);
    const ShaderValue* Value(int id) const;
    const ShaderProperty* Declared(int id) const;

    Ref<Shader> shader_;
    std::string shaderName_;
    int renderQueue_ = -1;
    bool instancing_ = false;
    int hideFlags_ = 0;
    ShaderValues values_;
    std::vector<std::string> keywords_;
};

}  // namespace vessa
