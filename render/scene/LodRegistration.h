// The level-of-detail and distance show/hide family's script surface (SceneVolumeLOD,
// ModelLodManager, ModelLodVolume, ModelLodMesh and the eight Game.Vek.Dynamic* classes) and its
// component types by name.
#pragma once

namespace lua {
class Registry;
}

void RegisterLodRender(lua::Registry& reg);
void RegisterLodRenderTypes();
