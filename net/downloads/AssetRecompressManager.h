// AssetRecompressManager: the component that runs the step routines of the bundle download and
// recompression jobs. Instance gives the live component, or creates the persistent object
// "AssetRecompressManager" (kept across scene loads) with the component when there is none, including
// when the last one was destroyed or is about to be. Main thread; null without an engine world.
#pragma once

#include "engine/core/Behaviour.h"

namespace Game::Vek {

class AssetRecompressManager : public vessa::Behaviour {
    VESSA_OBJECT(AssetRecompressManager, vessa::Behaviour)
public:
    static AssetRecompressManager* Instance();

    // Starts `routine` on the instance; an invalid handle without one.
    static vessa::RoutineHandle Run(vessa::Routine routine, const char* name);
};

}  // namespace Game::Vek
