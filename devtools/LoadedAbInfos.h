// Game.Vek.LoadedAbInfos: one bundle load the scripts recorded in the bundle window: the bundle,
// its level, the scene it was loaded for and the recording number (from 1). Plain data.
#pragma once

#include <string>

namespace Game::Vek {

struct LoadedAbInfos {
    std::string bundleName;
    int level = 0;
    int sceneID = 0;
    std::string sceneResName;
    int sort = 0;
};

}  // namespace Game::Vek
