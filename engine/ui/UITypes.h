// Registers the UI component types (and the render types, RegisterRenderTypes) with the type registry, so templates and
// AddComponent("Name") can create them. Called once by the host (explicit registration: nothing
// relies on static constructors).
#pragma once

namespace vessa {

void RegisterUITypes();

}  // namespace vessa
