// The script surface of the scene-object helpers: GameObjectExtend as methods of the engine's scene
// objects and transforms (registered after the engine classes), and UtilsGameObj.
#pragma once

namespace lua {
class Registry;
}

void RegisterLauncherScene(lua::Registry& reg);
