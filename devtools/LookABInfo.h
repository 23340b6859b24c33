// Game.Vek.LookABInfo: one entry of the bundle window's memory view: a bundle name, its reference
// count and whether its unload finished. Plain data.
#pragma once

#include <string>

namespace Game::Vek {

struct LookABInfo {
    std::string name;
    int refCount = 0;
    bool isUnloadComplete = false;
};

}  // namespace Game::Vek
