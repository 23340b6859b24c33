// Keeps the renderer of its object off for a while (added by CustomRayCast to what its ray hits). It
// disables itself when created and wakes only through SetHide; each frame while enabled it counts
// down and then switches the renderer back on and itself off. Main thread.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Renderer.h"

namespace Game::Vek {

class CustomRayCastHide : public vessa::Behaviour {
    VESSA_OBJECT(CustomRayCastHide, vessa::Behaviour)
public:
    CustomRayCastHide() = default;

    float showTick = 0;

    // The renderer off for `time` seconds from now (a new call restarts the count).
    void SetHide(float time);

    void Update() override;

protected:
    void Awake() override;

private:
    vessa::Ref<vessa::Renderer> m_render;
};

}  // namespace Game::Vek
