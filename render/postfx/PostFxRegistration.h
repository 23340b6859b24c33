// The shader registry's and the screen effects' script surface, for the "render" registration slot
// (this library fills it first; the scene rendering components follow).
#pragma once

namespace lua {
class Registry;
}

void RegisterPostFx(lua::Registry& reg);
// The component types by name (AddComponent from scripts and templates).
void RegisterPostFxTypes();
