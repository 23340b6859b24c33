// AnimationEventBack: relays the animation events of its object's clips to callbacks. The clips'
// events call OnIntEventBack, OnFloatEventBack and OnStringEventBack by name; each passes its value
// to the matching callback when one is set (a script function of a released VM is skipped). Main
// thread.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "script_api/base/ScriptDelegate.h"

class AnimationEventBack : public vessa::Behaviour {
    VESSA_OBJECT(AnimationEventBack, vessa::Behaviour)
public:
    AnimationEventBack() = default;
    AnimationEventBack(const AnimationEventBack& o) : Behaviour(o) {}

    Game::Vek::ScriptDelegate<int> onIntEvent;
    Game::Vek::ScriptDelegate<float> onFloatEvent;
    Game::Vek::ScriptDelegate<std::string> onStringEvent;

    void OnIntEventBack(int value);
    void OnFloatEventBack(float value);
    void OnStringEventBack(const std::string& value);

    // Declares the three functions to the engine's animation events (once, at type registration).
    static void RegisterAnimationEvents();
};
