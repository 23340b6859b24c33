// Whether a physics query reports trigger colliders: as the global setting says
// (Physics::queriesHitTriggers), never, or always.
#pragma once

namespace vessa {

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

}  // namespace vessa
