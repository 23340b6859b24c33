// A shader as declared data: its name, passes (each with a name and tags), properties (name, type,
// default value, display text), keywords and tags. Headless: nothing compiles; materials and the
// render components read the declarations. Every live shader can be found by its name.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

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
};

}  // namespace vessa
