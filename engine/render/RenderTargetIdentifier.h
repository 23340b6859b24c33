// Names a render target inside a command buffer, resolved only when the buffer runs: the target
// active at that moment, the camera's target, a temporary the buffer got by property id, a render
// texture (by instance id, so a recorded buffer keeps nothing alive) or a texture's depth surface.
#pragma once

#include <string_view>

#include "engine/assets/ShaderPropertyIds.h"
#include "engine/render/RenderTexture.h"

namespace vessa {

enum class BuiltinRenderTextureType { None = 0, CurrentActive = 1, CameraTarget = 2 };

struct RenderTargetIdentifier {
    enum class Type { None, CurrentActive, CameraTarget, Temporary, Texture, DepthSurface };
    Type type = Type::None;
    int id = 0;  // property id (Temporary) or texture instance id (Texture, DepthSurface)

    RenderTargetIdentifier() = default;
    RenderTargetIdentifier(BuiltinRenderTextureType t)
        : type(t == BuiltinRenderTextureType::CurrentActive  ? Type::CurrentActive
               : t == BuiltinRenderTextureType::CameraTarget ? Type::CameraTarget
                                                             : Type::None) {}
    RenderTargetIdentifier(int propertyId) : type(Type::Temporary), id(propertyId) {}
    RenderTargetIdentifier(std::string_view name)
        : type(Type::Temporary), id(ShaderPropertyIds::ToId(name)) {}
    RenderTargetIdentifier(const char* name) : RenderTargetIdentifier(std::string_view(name)) {}
    RenderTargetIdentifier(RenderTexture* rt)
        : type(rt ? Type::Texture : Type::None), id(rt ? rt->GetInstanceID() : 0) {}
    RenderTargetIdentifier(const RenderBuffer& b)
        : type(b.textureId ? (b.depth ? Type::DepthSurface : Type::Texture) : Type::None), id(b.textureId) {}
};

}  // namespace vessa
