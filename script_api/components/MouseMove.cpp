#include "script_api/components/MouseMove.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"

void MouseMove::Update() {
    using vessa::Input;
    if (Input::GetMouseButtonDown(0)) {
        isRotating = true;
        lastMousePosition = Input::mousePosition();
    } else if (Input::GetMouseButtonUp(0)) {
        isRotating = false;
        return;
    }
    if (!isRotating) return;
    vessa::Vector3 mouse = Input::mousePosition();
    if (vessa::Transform* parent = transform()->parent())
        parent->Rotate(vessa::Vector3::up(), -(mouse.x - lastMousePosition.x) * rotationSpeed,
                       vessa::Space::World);
    lastMousePosition = mouse;
}
