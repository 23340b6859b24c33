#include "render/scene/SceneRenderRegistration.h"

#include "lua/Binding.h"
#include "render/scene/LodRegistration.h"

// Each family of components registers itself from its own file; this list keeps their order.
void RegisterSceneRender(lua::Registry& reg) {
    (void)reg;
    RegisterLodRender(reg);
}

void RegisterSceneRenderTypes() {
    RegisterLodRenderTypes();
}
