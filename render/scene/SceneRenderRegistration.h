// The scene rendering components' script surface, for the "render" registration slot (after the
// screen effects), and their component types by name.
#pragma once

namespace lua {
class Registry;
}

void RegisterSceneRender(lua::Registry& reg);
// The component types by name (AddComponent from scripts and templates).
void RegisterSceneRenderTypes();
