#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/routine/RoutineScheduler.h"

namespace vessa {

Transform* Component::transform() const { return go_ ? go_->transform() : nullptr; }

const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    return go_ ? go_->tag() : untagged;
}

bool Component::CompareTag(std::string_view t) const { return go_ && go_->CompareTag(t); }

bool Component::SendMessage(std::string_view method, const std::string& arg) const {
    return go_ && go_->SendMessage(method, arg);
}

void Behaviour::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    World* w = World::Current();
    if (!w || !go_ || !go_->activeInHierarchy() || !awoken_ || IsDestroyed()) return;
    if (on && !live_) {
        live_ = true;
        try {
            OnEnable();
        } catch (...) {
            Debug::LogCurrentException(GetType().name + ".OnEnable");
        }
        if (live_) w->GoLive(this);
    } else if (!on && live_) {
        live_ = false;
        w->GoDormant(this);
        try {
            OnDisable();
        } catch (...) {
            Debug::LogCurrentException(GetType().name + ".OnDisable");
        }
    }
}

RoutineHandle Behaviour::StartCoroutine(Routine routine, std::string name) {
    RoutineScheduler* s = RoutineScheduler::Current();
    if (!s || !go_ || !go_->activeInHierarchy() || IsDestroyed()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + (go_ ? go_->name() : "") +
                        "' is inactive!");
        return {};
    }
    if (name.empty()) name = GetType().name;
    return s->Start(std::move(routine), this, std::move(name));
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    if (handle.valid() && handle.state()->owner == this) handle.Stop();
}

void Behaviour::StopAllCoroutines() {
    if (RoutineScheduler* s = RoutineScheduler::Current()) s->StopAll(this);
}

}  // namespace vessa
