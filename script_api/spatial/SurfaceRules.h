// SurfaceRules: how the ground probes of NaviMeshUtils choose among the surfaces one vertical ray
// crossed. Each rule looks at the heights (world y of the hit points) in the order the physics
// query reported them and returns the index of the chosen hit, or -1 for none. Ties always go to
// the earliest reported hit, so a rule never depends on more than the order it is given.
#pragma once

#include <span>

#include "engine/physics/RaycastHit.h"

namespace Game::Vek {

class SurfaceRules {
public:
    using Hits = std::span<const vessa::RaycastHit>;

    // The largest height.
    static int Highest(Hits hits);
    // The smallest |y - surface|, counted only if it is <= maxDis.
    static int Nearest(Hits hits, float surface, float maxDis);
    // Among hits with |y - surface| <= maxDis, the largest distance.
    static int Farthest(Hits hits, float surface, float maxDis);
    // Among hits passing the mode test, the smallest |y - surface|; a hit exactly at surface ends
    // the scan.
    static int Directional(Hits hits, float surface, float maxDis, int method);
    // Whether any hit lies within maxDis of h.
    static bool AnyWithin(Hits hits, float h, float maxDis);
    // Whether any hit passes the mode test.
    static bool AnyPasses(Hits hits, float h, float maxDis, int method);

    // Mode test for hit height y against h: 1 below, 2 below or level, 3 above, 4 above or level
    // (each within maxDis), 5 exactly level (no distance test); any other method never passes.
    static bool PassesMode(float y, float h, float maxDis, int method);
};

}  // namespace Game::Vek
