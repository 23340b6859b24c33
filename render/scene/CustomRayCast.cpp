/*
 * Casts a ray at intervals and tells each object hit to hide its renderer for a while. Nothing is
 * switched back on here: the hide component counts down by itself, so autoActiveTime must outlast
 * checkTick for steady hiding (1 against 0.5 by default).
 */
#include "render/scene/CustomRayCast.h"

#include <algorithm>
#include <span>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "launcher/scene/GameObjectExtend.h"
#include "render/scene/CustomRayCastHide.h"

namespace Game::Vek {

void CustomRayCast::set_maxHitCount(int n) {
    maxHitCount_ = n;
    hits_.assign(static_cast<size_t>(std::max(n, 0)), vessa::RaycastHit{});
}

void CustomRayCast::Awake() {
    // Sizes the buffer for the initial count; Update does nothing while it is empty.
    set_maxHitCount(maxHitCount_);
    tr_ = transform();
}

void CustomRayCast::Update() {
    tick_ += vessa::Time::deltaTime();
    if (tick_ < checkTick) return;
    tick_ = 0;
    vessa::Transform* tr = tr_.Get();
    if (!tr || hits_.empty()) return;
    const vessa::Vector3 origin = tr->position();
    float length = distance;
    vessa::Vector3 direction = tr->forward();
    if (vessa::GameObject* target = role.Get()) {
        const vessa::Vector3 to = target->transform()->position() - origin;
        length = to.magnitude();
        direction = to.normalized();
    }
    ray_ = vessa::Ray(origin, direction);
    // The buffer size caps the hits, and only the first n entries belong to this cast.
    const int n = vessa::Physics::RaycastNonAlloc(ray_, std::span<vessa::RaycastHit>(hits_), length, layMask);
    for (int i = 0; i < n; ++i) {
        vessa::Collider* col = hits_[i].collider.Get();
        if (!col || !col->gameObject()) continue;
        if (auto* hide = GameObjectExtend::TryGetComponent<CustomRayCastHide>(col->gameObject()))
            hide->SetHide(autoActiveTime);
    }
}

}  // namespace Game::Vek
