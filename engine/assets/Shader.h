// A shader as declared data: its name, passes (each with a name and tags), properties (name, type,
// default value, display text), keywords and tags. Headless: nothing compiles; materials and the
// render components read the declarations. Every live shader can be found by its name.
//
// The class also fronts the process-wide render state every shader sees: the property id table
// (PropertyToID), the global keywords and values (GlobalShaderState), the global maximum level
// and the warm-up of all shaders, which only counts (there is nothing to compile).
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ShaderValue.h"
#include "engine/core/Object.h"
#include "engine/math/Vector4.h"

namespace vessa {

enum class ShaderPropertyType { Color = 0, Vector = 1, Float = 2, Range = 3, Texture = 4, Int = 5 };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    std::string description;
    Vector4 defaultValue;  // float/int/range in x; colour and vector as given
    float rangeMin = 0, rangeMax = 0;
    std::string defaultTexture;  // "white", "black", ... for texture properties
};

struct ShaderPass {
    std::string name;
    std::map<std::string, std::string, std::less<>> tags;
};

class Shader : public Object {
    VESSA_OBJECT(Shader, Object)
public:
    Shader();
    Shader(const Shader& o);

    // A live shader of that name, or null.
    static Shader* Find(std::string_view name);

    std::vector<ShaderPass> passes;
    std::vector<ShaderProperty> properties;
    std::vector<std::string> keywords;
    std::map<std::string, std::string, std::less<>> tags;
    int renderQueue = 2000;

    int passCount() const { return static_cast<int>(passes.size()); }
    // -1 when none.
    int FindPropertyIndex(std::string_view name) const;
    const ShaderProperty* FindProperty(std::string_view name) const;
    // The tag's value on the pass, or "" when the pass or the tag does not exist.
    std::string FindPassTagValue(int passIndex, std::string_view tag) const;
    // The shader-wide tag's value, or "".
    std::string GetTag(std::string_view tag) const;
    // Declared in `keywords`.
    bool HasKeyword(std::string_view keyword) const;
    // Declared as a property; "<texture>_ST" counts for every declared texture property.
    bool DeclaresProperty(std::string_view name) const;

    // Whether the device can draw it; true unless declared "supported": false or set off (tests).
    bool isSupported() const { return supported_; }
    void set_isSupported(bool on) { supported_ = on; }
    // This shader's level cap (-1: none) and the cap all shaders share.
    int maximumLOD() const { return maximumLOD_; }
    void set_maximumLOD(int lod) { maximumLOD_ = lod; }
    static int globalMaximumLOD();
    static void set_globalMaximumLOD(int lod);

    // ---- property ids (ShaderPropertyIds) ----
    static int PropertyToID(std::string_view name);

    // ---- the global state (GlobalShaderState) ----
    static void EnableKeyword(std::string_view keyword);
    static void DisableKeyword(std::string_view keyword);
    static bool IsKeywordEnabled(std::string_view keyword);
    static void SetGlobalFloat(int id, float v);
    static void SetGlobalInt(int id, int v);
    static void SetGlobalVector(int id, const Vector4& v);
    static void SetGlobalColor(int id, const Color& c);
    static void SetGlobalMatrix(int id, const Matrix4x4& m);
    static void SetGlobalTexture(int id, Texture* t);
    static void SetGlobalFloatArray(int id, std::span<const float> values);
    static void SetGlobalVectorArray(int id, std::span<const Vector4> values);
    static float GetGlobalFloat(int id);
    static int GetGlobalInt(int id);
    static Vector4 GetGlobalVector(int id);
    static Color GetGlobalColor(int id);
    static Matrix4x4 GetGlobalMatrix(int id);
    static Texture* GetGlobalTexture(int id);

    // Prepares every loaded shader for drawing: headless, only counted.
    static void WarmupAllShaders();
    static int warmupAllCount();
    static void ResetWarmupCountForTests();

private:
    bool supported_ = true;
    int maximumLOD_ = -1;
};

}  // namespace vessa
