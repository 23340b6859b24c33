#include "script_api/components/AnimationEventBack.h"

#include "engine/anim/AnimationEvents.h"

namespace {
// Through a copy: the callback may replace itself.
template <class Slot, class V>
void Relay(const Slot& slot, const V& value) {
    if (!slot.IsCallable()) return;
    Slot copy = slot;
    copy(value);
}
}  // namespace

void AnimationEventBack::OnIntEventBack(int value) {
    Relay(onIntEvent, value);
}
void AnimationEventBack::OnFloatEventBack(float value) {
    Relay(onFloatEvent, value);
}
void AnimationEventBack::OnStringEventBack(const std::string& value) {
    Relay(onStringEvent, value);
}

void AnimationEventBack::RegisterAnimationEvents() {
    vessa::AnimationEvents::Register<AnimationEventBack>("OnIntEventBack",
                                                         &AnimationEventBack::OnIntEventBack);
    vessa::AnimationEvents::Register<AnimationEventBack>("OnFloatEventBack",
                                                         &AnimationEventBack::OnFloatEventBack);
    vessa::AnimationEvents::Register<AnimationEventBack>("OnStringEventBack",
                                                         &AnimationEventBack::OnStringEventBack);
}
