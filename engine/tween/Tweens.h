// Tweens: makes value tweens and ticks them. The tween list is ticked once a frame, in the
// LateUpdate phase after every component's LateUpdate (a hook of order -500, attached to the running
// Player on first use), by that frame's scaled delta time; so what a tween writes is in place for the
// frame's UI rebuild and cameras. A tween starts moving in the frame after the one it was made in
// (a tween made in frame N's Update first moves in frame N+1), so its first step is a whole frame it
// lived through. A duration of 0 or below (or NaN) ends the tween at its first step with the end
// value. The start value is read when the tween is made. Tweens made during a tick (a completion
// starting the next tween) first move in the next frame. When the Player shuts down every tween is
// dropped without completing. Main thread only.
//
//   Tweens::DOScale(transform, {1.1f, 1.1f, 1.1f}, 0.15f).OnComplete([] { ... });
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace vessa {

class Tweens {
public:
    // The ease a new tween has until SetEase.
    static constexpr Ease kDefaultEase = Ease::OutQuad;

    // A tween of any value with a getter and setter (float, Vector2, Vector3, Color). With a target
    // the tween dies with it; the setter is then never called after the target is gone.
    template <class T>
    static Tween To(Object* target, std::function<T()> getter, std::function<void(const T&)> setter, T end,
                    float duration) {
        T start = getter ? getter() : end;
        auto apply = [setter = std::move(setter), start, end](float t) {
            if (setter) setter(Lerp(start, end, t));
        };
        return Add(target, duration, std::move(apply));
    }

    // The local scale of a transform.
    static Tween DOScale(Transform* transform, const Vector3& end, float duration);

    // One step of every live tween (the frame hook calls it with Time::deltaTime()).
    static void Tick(float deltaTime);
    // Tweens neither completed nor killed.
    static int activeCount();
    // Ends every tween (of `target`), completing them when asked; returns how many.
    static int KillAll(bool complete = false);
    static int Kill(Object* target, bool complete = false);

private:
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return Vector2::LerpUnclamped(a, b, t);
    }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return Vector3::LerpUnclamped(a, b, t);
    }
    static Color Lerp(const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, t); }
    static Tween Add(Object* target, float duration, std::function<void(float)> apply);
};

}  // namespace vessa
