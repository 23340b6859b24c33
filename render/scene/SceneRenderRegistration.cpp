#include "render/scene/SceneRenderRegistration.h"

#include "lua/Binding.h"
#include "render/scene/AtmosphereRegistration.h"

// Each family of components registers itself from its own file; this list keeps their order.
void RegisterSceneRender(lua::Registry& reg) {
    RegisterAtmosphereRender(reg);
}

void RegisterSceneRenderTypes() {
    RegisterAtmosphereRenderTypes();
}
