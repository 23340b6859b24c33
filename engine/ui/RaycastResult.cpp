#include "engine/ui/RaycastResult.h"

#include "engine/ui/BaseRaycaster.h"

namespace vessa {

bool RaycastResult::isValid() const { return static_cast<bool>(module) && static_cast<bool>(gameObject); }

}  // namespace vessa
