// The engine classes every VM sees under the module VessaEngine: the scene object model (Object,
// GameObject, Component, Behaviour, Transform), the engine log (Debug), the clock (Time), the
// application (Application), the persistent preferences (PlayerPrefs) and the animation classes
// (AnimationRegistration.h). Only what scripts use of them is exposed; the framework registers its
// own classes after these, finding its engine bases here. Call once per VM, before any framework
// registration.
#pragma once

namespace lua {

class Registry;

void RegisterEngine(Registry& reg);

}  // namespace lua
