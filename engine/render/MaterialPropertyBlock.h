// Per-renderer values laid over the materials of one draw without making material instances: floats,
// ints, colours, vectors, matrices and textures by property id (or name). A plain value (copied by a
// renderer's SetPropertyBlock and GetPropertyBlock, as the engine does); draws record a snapshot.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/assets/Shader.h"
#include "engine/assets/ShaderValue.h"

namespace vessa {

class MaterialPropertyBlock {
public:
    void SetFloat(int id, float v) { values_[id] = v; }
    void SetInt(int id, int v) { values_[id] = v; }
    void SetColor(int id, const Color& c) { values_[id] = c; }
    void SetVector(int id, const Vector4& v) { values_[id] = v; }
    void SetMatrix(int id, const Matrix4x4& m) { values_[id] = m; }
    void SetTexture(int id, Texture* t) { values_[id] = TextureBinding::Of(t); }
    // Per-instance arrays of an instanced draw.
    void SetFloatArray(int id, std::span<const float> v) {
        values_[id] = std::vector<float>(v.begin(), v.end());
    }
    void SetVectorArray(int id, std::span<const Vector4> v) {
        values_[id] = std::vector<Vector4>(v.begin(), v.end());
    }
    void SetFloat(std::string_view n, float v) { SetFloat(Shader::PropertyToID(n), v); }
    void SetInt(std::string_view n, int v) { SetInt(Shader::PropertyToID(n), v); }
    void SetColor(std::string_view n, const Color& c) { SetColor(Shader::PropertyToID(n), c); }
    void SetVector(std::string_view n, const Vector4& v) { SetVector(Shader::PropertyToID(n), v); }
    void SetMatrix(std::string_view n, const Matrix4x4& m) { SetMatrix(Shader::PropertyToID(n), m); }
    void SetTexture(std::string_view n, Texture* t) { SetTexture(Shader::PropertyToID(n), t); }
    void SetFloatArray(std::string_view n, std::span<const float> v) {
        SetFloatArray(Shader::PropertyToID(n), v);
    }
    void SetVectorArray(std::string_view n, std::span<const Vector4> v) {
        SetVectorArray(Shader::PropertyToID(n), v);
    }

    // Unset (or of another kind) reads as zero / none.
    float GetFloat(int id) const;
    int GetInt(int id) const;
    Color GetColor(int id) const;
    Vector4 GetVector(int id) const;
    Matrix4x4 GetMatrix(int id) const;
    Texture* GetTexture(int id) const;
    float GetFloat(std::string_view n) const { return GetFloat(Shader::PropertyToID(n)); }
    Color GetColor(std::string_view n) const { return GetColor(Shader::PropertyToID(n)); }
    Vector4 GetVector(std::string_view n) const { return GetVector(Shader::PropertyToID(n)); }
    Texture* GetTexture(std::string_view n) const { return GetTexture(Shader::PropertyToID(n)); }

    bool HasProperty(int id) const { return values_.contains(id); }
    bool isEmpty() const { return values_.empty(); }
    void Clear() { values_.clear(); }
    const ShaderValues& values() const { return values_; }

private:
    ShaderValues values_;
};

}  // namespace vessa
