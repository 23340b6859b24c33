// Reads the JSON declarations of materials, shaders, shader-variant collections, sprites and animation clips (docs/formats.md
// gives their fields) into the engine objects. References to other assets (a sprite's texture, a
// material's shader and textures) go through a resolver, normally "the asset of that name in the
// same bundle"; without one they are left unset, which is how the packaging tool checks files.
// A malformed declaration fails with a reason and leaves the object partly filled; the caller
// discards it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/TypeInfo.h"

namespace vessa {

class Object;
class Material;
class Shader;
class Sprite;
class AnimationClip;
class Mesh;
class Texture3D;
class AnimatorController;
class ShaderVariantCollection;

class DeclaredAssetReader {
public:
    using Resolver = std::function<Object*(const std::string& name, const TypeInfo& type)>;

    static bool ReadMaterial(std::string_view json, Material& out, const Resolver& resolve,
                             std::string* error);
    static bool ReadShader(std::string_view json, Shader& out, std::string* error);
    static bool ReadSprite(std::string_view json, Sprite& out, const Resolver& resolve, std::string* error);
    static bool ReadShaderVariants(std::string_view json, ShaderVariantCollection& out, std::string* error);
    static bool ReadAnimationClip(std::string_view json, AnimationClip& out, std::string* error);
    // {"vertices": [[x,y,z],...], "normals", "colors" ([r,g,b(,a)]), "uv" ([u,v]), "submeshes":
    // [[i0,i1,i2,...],...] (or "triangles": [...] for one), "bounds": {"center", "size"} (else
    // recalculated). Indexes must name vertices and come in threes.
    static bool ReadMesh(std::string_view json, Mesh& out, std::string* error);
    // {"width", "height", "depth" (required, 1..Texture3D::kMaxSide, at most kMaxVoxels in all),
    // "format" (RGBA32, RGB24, ARGB32, Alpha8), "mipmaps" (false), "filterMode", "wrapMode",
    // "colors": [[r,g,b(,a)],...] (none: clear, else one per voxel, x fastest, then y, then z)}.
    static bool ReadTexture3D(std::string_view json, Texture3D& out, std::string* error);
    // {"parameters": [{"name", "type" (Float, Int, Bool, Trigger), "default"}], "layers": [{"name",
    // "weight", "defaultState", "states": [{"name", "clip" (clip asset in the same bundle), "speed",
    // "tag"}]}]}. A named clip the resolver cannot find fails the read.
    static bool ReadAnimatorController(std::string_view json, AnimatorController& out,
                                       const Resolver& resolve, std::string* error);
};

}  // namespace vessa
