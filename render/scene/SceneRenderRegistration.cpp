#include "render/scene/SceneRenderRegistration.h"

#include "lua/Binding.h"
#include "render/scene/AtmosphereRegistration.h"
#include "render/scene/LodRegistration.h"
#include "render/scene/ShadowRegistration.h"
#include "render/scene/WaterRegistration.h"

// Each family of components registers itself from its own file; this list keeps their order.
void RegisterSceneRender(lua::Registry& reg) {
    RegisterAtmosphereRender(reg);
    RegisterShadowRender(reg);
    RegisterWaterRender(reg);
    RegisterLodRender(reg);
}

void RegisterSceneRenderTypes() {
    RegisterAtmosphereRenderTypes();
    RegisterShadowRenderTypes();
    RegisterWaterRenderTypes();
    RegisterLodRenderTypes();
}
