// The global shader state: keywords and values (textures, floats, ints, vectors, colours, matrices
// and arrays) that every draw sees besides its material's. Draws take a snapshot: an immutable copy
// shared by every draw until the state changes next, so recording a snapshot per draw costs a
// reference count, not a copy. Reached through Shader's static setters; main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ShaderValue.h"

namespace vessa {

struct GlobalShaderSnapshot {
    std::vector<std::string> keywords;  // sorted
    ShaderValues values;
};

class GlobalShaderState {
public:
    static void EnableKeyword(std::string_view keyword);
    static void DisableKeyword(std::string_view keyword);
    static bool IsKeywordEnabled(std::string_view keyword);

    static void Set(int id, ShaderValue value);
    // The value set for the id, or null.
    static const ShaderValue* Find(int id);
    static float GetFloat(int id);
    static int GetInt(int id);
    static Vector4 GetVector(int id);
    static Color GetColor(int id);
    static Matrix4x4 GetMatrix(int id);
    static Texture* GetTexture(int id);
    static const TextureBinding* GetTextureBinding(int id);

    // The state as it is now; the same object until the next change.
    static std::shared_ptr<const GlobalShaderSnapshot> Snapshot();
    // Changes so far (every setter call that changed something counts one).
    static uint64_t version();
    // Back to no keywords and no values.
    static void ResetForTests();
};

}  // namespace vessa
