// The screen grab and single-material camera effects' script surface (Game.Vek.CameraGrabScreen,
// GrabScreenBuffer, ImageEffect, UIBloom) for the "render" slot, and their component types by name.
#pragma once

namespace lua {
class Registry;
}

void RegisterGrabEffects(lua::Registry& reg);
void RegisterGrabEffectsTypes();
