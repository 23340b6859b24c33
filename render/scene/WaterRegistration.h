// The water and mirror components' script surface (Game.Plugin.AdvanceWaterReflection,
// Game.Plugin.Water, Game.Vek.MirrorCaster) for the "render" slot, and their component types by name
// (CommandBufferRefraction, DynamicRippleRenderer and MirrorPlane are placed by scenes only).
#pragma once

namespace lua {
class Registry;
}

void RegisterWaterRender(lua::Registry& reg);
void RegisterWaterRenderTypes();
