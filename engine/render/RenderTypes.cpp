#include "engine/render/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

namespace vessa {

void RegisterRenderTypes() {
    TypeRegistry::Register<Camera>();
    TypeRegistry::Register<RenderTexture>();
}

}  // namespace vessa
