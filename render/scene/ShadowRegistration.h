// The character rendering family of the scene components (projector shadows, the focused shadow map,
// occluder hiding, afterimages and the spring-bone helpers): their script surface for the "render"
// slot and their component types by name.
#pragma once

namespace lua {
class Registry;
}

void RegisterShadowRender(lua::Registry& reg);
void RegisterShadowRenderTypes();
