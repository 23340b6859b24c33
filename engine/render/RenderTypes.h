// Registers the render types (Camera, RenderTexture) with the type registry, so templates and
// AddComponent("Camera") can create them. Explicit: called by the host or by RegisterUITypes.
#pragma once

namespace vessa {

void RegisterRenderTypes();

}  // namespace vessa
