// A material as declared data: the shader it uses (the object when known, and its name always),
// float, colour, vector and texture properties by name, enabled keywords and a render queue (-1
// takes the shader's). A property that was never set reads as the shader's declared default, else
// zero / none. Copying a material (Instantiate) copies every property.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Shader.h"
#include "engine/assets/Texture.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace vessa {

class Material : public Object {
    VESSA_OBJECT(Material, Object)
public:
    Material() = default;
    explicit Material(Shader* shader);
    Material(const Material&) = default;

    Shader* shader() const { return shader_.Get(); }
    void set_shader(Shader* shader);
    // The shader's name, kept even when the shader object is not loaded.
    const std::string& shaderName() const { return shaderName_; }
    void set_shaderName(std::string name) { shaderName_ = std::move(name); }

    int renderQueue() const;
    void set_renderQueue(int q) { renderQueue_ = q; }
    int rawRenderQueue() const { return renderQueue_; }

    void SetFloat(std::string_view name, float v) { floats_[std::string(name)] = v; }
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int v) { SetFloat(name, float(v)); }
    int GetInt(std::string_view name) const { return int(GetFloat(name)); }
    void SetColor(std::string_view name, const Color& c) { colors_[std::string(name)] = c; }
    Color GetColor(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& v) { vectors_[std::string(name)] = v; }
    Vector4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* t) { textures_[std::string(name)] = t; }
    Texture* GetTexture(std::string_view name) const;
    // Set on the material or declared by its shader.
    bool HasProperty(std::string_view name) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& shaderKeywords() const { return keywords_; }

    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, Vector4, std::less<>>& vectors() const { return vectors_; }

private:
    const ShaderProperty* Declared(std::string_view name) const;

    Ref<Shader> shader_;
    std::string shaderName_;
    int renderQueue_ = -1;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, Ref<Texture>, std::less<>> textures_;
    std::vector<std::string> keywords_;
};

}  // namespace vessa
