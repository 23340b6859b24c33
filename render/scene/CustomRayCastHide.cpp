/*
 * Switches a renderer off on request and back on when a countdown ends, using its own enabled
 * state so that Update runs only while hiding.
 */
#include "render/scene/CustomRayCastHide.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace Game::Vek {

void CustomRayCastHide::Awake() {
    // Looked up only here; without a renderer at this point, SetHide does nothing.
    m_render = gameObject()->GetComponent<vessa::Renderer>();
    set_enabled(false);
}

void CustomRayCastHide::SetHide(float time) {
    vessa::Renderer* r = m_render.Get();
    if (!r) return;
    showTick = time;
    if (r->enabled()) r->set_enabled(false);
    if (!enabled()) set_enabled(true);
}

void CustomRayCastHide::Update() {
    vessa::Renderer* r = m_render.Get();
    if (!r) {
        set_enabled(false);
        return;
    }
    showTick -= vessa::Time::deltaTime();
    if (showTick <= 0) {
        r->set_enabled(true);
        set_enabled(false);
    }
}

}  // namespace Game::Vek
