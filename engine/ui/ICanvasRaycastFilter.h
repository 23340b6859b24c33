// Lets a component on a graphic's object or above it veto a pointer hit at a screen point.
#pragma once

#include "engine/math/Vector2.h"

namespace vessa {

class Camera;

class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(const Vector2& screenPoint, Camera* eventCamera) = 0;
};

}  // namespace vessa
