#include "render/scene/SceneRenderRegistration.h"

#include "lua/Binding.h"
#include "render/scene/AtmosphereRegistration.h"
#include "render/scene/ShadowRegistration.h"

// Each family of components registers itself from its own file; this list keeps their order.
void RegisterSceneRender(lua::Registry& reg) {
    RegisterAtmosphereRender(reg);
    RegisterShadowRender(reg);
}

void RegisterSceneRenderTypes() {
    RegisterAtmosphereRenderTypes();
    RegisterShadowRenderTypes();
}
