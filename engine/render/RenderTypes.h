// Registers the render types (Camera, RenderTexture, Mesh, the renderers, Projector, Light, Skybox)
// AddComponent("Camera") can create them. Explicit: called by the host or by RegisterUITypes.
#pragma once

namespace vessa {

void RegisterRenderTypes();

}  // namespace vessa
