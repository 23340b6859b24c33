// Script surface and component types of the scene's light and atmosphere components (point lights,
// grass interaction), for the "render" registration slot.
#pragma once

namespace lua {
class Registry;
}

void RegisterAtmosphereRender(lua::Registry& reg);
void RegisterAtmosphereRenderTypes();
