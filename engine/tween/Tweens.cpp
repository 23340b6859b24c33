#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/input/FrameHooks.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"

namespace vessa {

namespace {

using StatePtr = std::shared_ptr<Tween::State>;

std::vector<StatePtr>& List() {
    static auto* list = new std::vector<StatePtr>();  // no engine handle may run at exit
    return *list;
}

bool TargetGone(const Tween::State& s) {
    return s.hasTarget && !s.target.Get();
}

FrameHooks& Hooks() {
    static FrameHooks hooks(
        [](Player& p) {
            // After the components' LateUpdate (the scroll views' moves), before the Render hooks.
            p.AddHook(
                PlayerPhase::LateUpdate, [] { Tweens::Tick(Time::deltaTime()); }, -500);
        },
        [] {
            for (auto& s : List()) s->done = true;  // handles kept elsewhere read as over
            List().clear();
        });
    return hooks;
}

void Step(Tween::State& s, float dt) {
    if (s.done) return;
    if (TargetGone(s)) {
        s.done = true;
        return;
    }
    if (s.paused || s.bornFrame == Time::frameCount()) return;
    s.elapsed += dt;
    float t = s.duration > 0 ? std::min(s.elapsed / s.duration, 1.0f) : 1.0f;  // NaN duration: 1
    bool end = t >= 1;
    if (end) s.done = true;  // before the callbacks, which may kill or look at it
    if (s.apply) s.apply(EaseEvaluate(s.ease, t));
    if (s.onUpdate) s.onUpdate();
    if (end && s.onComplete) {
        auto fn = std::move(s.onComplete);
        s.onComplete = nullptr;
        if (!TargetGone(s)) fn();
    }
}

}  // namespace

Tween Tweens::Add(Object* target, float duration, std::function<void(float)> apply) {
    Hooks().Ensure();
    auto s = std::make_shared<Tween::State>();
    s->target = target;
    s->hasTarget = target != nullptr;
    s->apply = std::move(apply);
    s->duration = std::isnan(duration) ? 0.0f : duration;
    s->ease = kDefaultEase;
    s->bornFrame = Time::frameCount();
    List().push_back(s);
    return Tween(std::move(s));
}

Tween Tweens::DOScale(Transform* transform, const Vector3& end, float duration) {
    Ref<Transform> ref(transform);
    return To<Vector3>(
        transform, [ref] { return ref ? ref->localScale() : Vector3::one(); },
        [ref](const Vector3& v) {
            if (Transform* t = ref.Get()) t->set_localScale(v);
        },
        end, duration);
}

void Tweens::Tick(float deltaTime) {
    auto& list = List();
    size_t n = list.size();  // tweens made during the tick wait for the next one
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        StatePtr s = list[i];  // kept alive while its callbacks run
        try {
            Step(*s, deltaTime);
        } catch (...) {
            s->done = true;
            Debug::LogCurrentException("tween callback");
        }
    }
    list.erase(std::remove_if(list.begin(), list.end(), [](const StatePtr& s) { return s->done; }),
               list.end());
}

int Tweens::activeCount() {
    int n = 0;
    for (auto& s : List())
        if (!s->done && !TargetGone(*s)) ++n;
    return n;
}

int Tweens::KillAll(bool complete) {
    return Kill(nullptr, complete);
}

int Tweens::Kill(Object* target, bool complete) {
    auto snapshot = List();
    int n = 0;
    for (auto& s : snapshot) {
        if (target && (!s->hasTarget || s->target.Get() != target)) continue;
        Tween t(s);
        if (!t.IsActive()) continue;
        t.Kill(complete);
        ++n;
    }
    return n;
}

}  // namespace vessa
