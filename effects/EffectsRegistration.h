// The effect components' component types by name with their template fields (RegisterEffectTypes),
// and their script surface for the "ui" registration slot (RegisterEffects): only
// Game.Plugin.NcEffectQualityControl is script-visible.
#pragma once

namespace lua {
class Registry;
}

void RegisterEffects(lua::Registry& reg);
void RegisterEffectTypes();
