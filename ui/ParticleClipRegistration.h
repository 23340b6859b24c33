// The particle clipping and fading components for scripts: Game.Vek.UIParticleClipMask,
// Game.Vek.UIParticleClipMaskMulti with Game.Vek.ScrollRectInfo, Game.Vek.UIParticleHelper,
// UIParticleFade and UICanvasFade; and their engine types (with the skeletal UI graphic stand-in
// of the engine) for templates and AddComponent by name.
#pragma once

namespace lua {
class Registry;
}

void RegisterUiParticleClip(lua::Registry& reg);
// Once per process.
void RegisterUiParticleClipTypes();
