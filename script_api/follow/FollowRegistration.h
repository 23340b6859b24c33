// The script surface of the follow-bindings and the camera hook: Game.Vek.CSBindManager,
// Game.Vek.BindCell and Game.Vek.CameraUpdateComponent in one VM. The VM host calls it once per VM,
// after the object-id API.
#pragma once

namespace lua {
class Registry;
}

namespace Game::Vek {

// BindCell and CameraUpdateComponent, creatable by name for templates and AddComponent. Idempotent.
void RegisterScriptApiFollowTypes();
// Also registers the types above.
void RegisterScriptApiFollow(lua::Registry& reg);

}  // namespace Game::Vek
