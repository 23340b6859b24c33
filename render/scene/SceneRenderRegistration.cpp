#include "render/scene/SceneRenderRegistration.h"

#include "lua/Binding.h"
#include "render/scene/AtmosphereRegistration.h"
#include "render/scene/LodRegistration.h"
#include "render/scene/ShadowRegistration.h"
#include "render/scene/WaterRegistration.h"

// Each family of components registers itself from its own file; this list keeps their order.
void RegisterSceneRender(lua::Registry& reg) {
    RegisterShadowRender(reg);
    RegisterWaterRender(reg);
    RegisterLodRender(reg);
    RegisterAtmosphereRender(reg);  // after the water, whose class the quality switches hold
}

void RegisterSceneRenderTypes() {
    RegisterShadowRenderTypes();
    RegisterWaterRenderTypes();
    RegisterLodRenderTypes();
    RegisterAtmosphereRenderTypes();
}
