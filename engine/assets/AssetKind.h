// The kinds of asset a bundle can hold, as numbered in the bundle's asset table, with their short
// names (used by the packaging tool and its listings) and the engine object class each loads as.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/TypeInfo.h"

namespace vessa {

enum class AssetKind : uint16_t {
    Text = 1,                 // raw bytes -> TextAsset
    Texture = 2,              // PNG or JPEG file -> Texture2D
    Template = 3,             // template JSON -> GameObjectTemplate
    Material = 4,             // material JSON -> Material
    Shader = 5,               // shader JSON -> Shader
    Sprite = 6,               // sprite JSON -> Sprite
    AudioClip = 7,            // WAV file -> AudioClip
    AnimationClip = 8,        // clip JSON -> AnimationClip
    ShaderVariants = 9,       // variant-collection JSON -> ShaderVariantCollection
    Mesh = 10,                // mesh JSON -> Mesh
    Texture3D = 11,           // 3D-texture JSON -> Texture3D
    AnimatorController = 12,  // controller JSON -> AnimatorController
};

class AssetKinds {
public:
    static bool IsKnown(uint16_t raw) { return raw >= 1 && raw <= 12; }
    // "text", "texture", "template", "material", "shader", "sprite", "audio", "animation", "variants",
    // "mesh", "texture3d", "controller".
    static std::string_view Name(AssetKind kind);
    static std::optional<AssetKind> FromName(std::string_view name);
    // The class an asset of this kind loads as.
    static const TypeInfo& TypeOf(AssetKind kind);
};

}  // namespace vessa
