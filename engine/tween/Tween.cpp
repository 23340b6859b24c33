#include "engine/tween/Tween.h"

#include "engine/log/Debug.h"

namespace vessa {

bool Tween::IsActive() const {
    if (!state_ || state_->done) return false;
    return !state_->hasTarget || state_->target.Get() != nullptr;
}

bool Tween::IsPlaying() const {
    return IsActive() && !state_->paused;
}

void Tween::Kill(bool complete) {
    if (!IsActive()) {
        if (state_) state_->done = true;
        return;
    }
    // Marked first, so a completion that kills this tween again does nothing.
    state_->done = true;
    if (!complete) return;
    auto onUpdate = state_->onUpdate;
    auto onComplete = std::move(state_->onComplete);
    if (state_->apply) state_->apply(1.0f);
    if (onUpdate) onUpdate();
    if (onComplete) onComplete();
}

void Tween::Pause() {
    if (state_) state_->paused = true;
}

void Tween::Play() {
    if (state_) state_->paused = false;
}

Tween& Tween::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (state_) state_->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (state_) state_->onUpdate = std::move(fn);
    return *this;
}

}  // namespace vessa
