// The parts of the "engine" registration kept in their own files (called by RegisterEngine).
#pragma once

namespace lua {

class Registry;

// Shaders, materials, textures, render textures, cameras, blits, bundles (RenderClasses.cpp).
void RegisterRenderClasses(Registry& reg);
// Renderers, meshes, property blocks, projectors, lights, settings, layers (RendererClasses.cpp).
void RegisterRendererClasses(Registry& reg);
// The UI classes scripts pass as arguments (UIClasses.cpp).
void RegisterUIClasses(Registry& reg);

}  // namespace lua
