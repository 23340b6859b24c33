// One value a shader reads (a material property, a global, a command-buffer argument) and the store
// of such values keyed by property id (ShaderPropertyIds). A texture value is a weak handle plus the
// generation the texture had when it was bound, so a draw can tell that a pooled target was handed
// out again since (it is then stale); values never keep an object alive.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"

namespace vessa {

struct TextureBinding {
    Ref<Texture> texture;
    uint32_t generation = 0;  // the texture's generation when bound
    int textureId = 0;        // kept so a binding to a destroyed texture can still be named

    static TextureBinding Of(Texture* t) {
        return {Ref<Texture>(t), t ? t->generation() : 0u, t ? t->GetInstanceID() : 0};
    }
    bool operator==(const TextureBinding& o) const {
        return textureId == o.textureId && generation == o.generation;
    }
};

using ShaderValue = std::variant<float, int, Color, Vector4, Matrix4x4, TextureBinding, std::vector<float>,
                                 std::vector<Vector4>>;

// Values by property id (ordered by id, so copies and comparisons are cheap and deterministic).
using ShaderValues = std::map<int, ShaderValue>;

// "0.5", "(1,0,0,1)", "[0.1,0.2]", "tex#12/3" (texture id / generation), "M[...]" for matrices.
std::string ShaderValueText(const ShaderValue& v);
// "name=value" pairs sorted by property name, joined by ", ".
std::string ShaderValuesText(const ShaderValues& values);
// Compact number form shared by the render model's texts ("0.5", "640", "1e+06").
std::string NumberText(float v);

}  // namespace vessa
