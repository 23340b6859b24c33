// MouseMove: turns its object's parent about the world up axis while the left mouse button is
// held, by rotationSpeed degrees per pixel of horizontal mouse movement (dragging right turns it
// to the left). Runs by itself each frame; needs a parent. Main thread.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

class MouseMove : public vessa::Behaviour {
    VESSA_OBJECT(MouseMove, vessa::Behaviour)
public:
    MouseMove() = default;
    MouseMove(const MouseMove& o) : Behaviour(o), rotationSpeed(o.rotationSpeed) {}

    float rotationSpeed = 3;
    vessa::Vector3 lastMousePosition;
    bool isRotating = false;

protected:
    void Update() override;
};
