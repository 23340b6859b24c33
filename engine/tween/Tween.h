// Tween: a handle to one running value tween, made by Tweens::To (or its helpers). The tween moves a
// value from where it was when the tween was made to its end value over `duration` seconds of scaled
// time, shaped by its ease, writing it through the setter once a frame (see Tweens for when). When the
// end is reached the end value is written, the update callback runs, then the completion callback, and
// the tween is over. Kill() ends it at once without completing (no end value, no completion);
// Kill(true) completes it first. A tween made for a target object dies, without completing, when that
// object is destroyed. A handle outlives its tween: every call on an ended tween is harmless.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace vessa {

class Tween {
public:
    // The tween's state, shared between its handles and the tween list.
    struct State {
        Ref<Object> target;
        bool hasTarget = false;
        std::function<void(float)> apply;  // writes the value at an eased progress
        std::function<void()> onComplete, onUpdate;
        float duration = 0;
        float elapsed = 0;
        Ease ease = Ease::OutQuad;
        int bornFrame = 0;
        bool paused = false;
        bool done = false;  // completed or killed
    };

    Tween() = default;
    explicit Tween(std::shared_ptr<State> state) : state_(std::move(state)) {}

    // Neither completed nor killed, and its target (if it has one) alive.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    void Kill(bool complete = false);
    void Pause();
    void Play();

    Tween& SetEase(Ease ease);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);

    float duration() const { return state_ ? state_->duration : 0; }
    float elapsed() const { return state_ ? state_->elapsed : 0; }
    Ease ease() const { return state_ ? state_->ease : Ease::Linear; }
    explicit operator bool() const { return state_ != nullptr; }
    bool operator==(const Tween& o) const { return state_ == o.state_; }

private:
    std::shared_ptr<State> state_;
};

}  // namespace vessa
