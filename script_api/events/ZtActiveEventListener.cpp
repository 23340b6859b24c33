#include "script_api/events/ZtActiveEventListener.h"

#include "launcher/scene/GameObjectExtend.h"

namespace Game::Vek {

namespace {
// Clears `current` on the way out, also when the handler throws.
struct CurrentScope {
    vessa::Ref<ZtActiveEventListener>& slot;
    ~CurrentScope() { slot = nullptr; }
};
}  // namespace

ZtActiveEventListener* ZtActiveEventListener::Get(vessa::GameObject* go) {
    return GameObjectExtend::TryGetComponent<ZtActiveEventListener>(go);
}

void ZtActiveEventListener::Clear() {
    onAwake = nullptr;
    onActiveSelf = nullptr;
    onDestroy = nullptr;
    onAppFocus = nullptr;
    onAppPause = nullptr;
}

template <class Slot, class... A>
void ZtActiveEventListener::Run(const Slot& slot, A... args) {
    if (!slot.IsCallable()) return;
    Slot copy = slot;  // the handler may replace its own slot
    current_ = this;
    CurrentScope scope{current_};
    copy(args...);
}

void ZtActiveEventListener::Awake() {
    Run(onAwake);
}
void ZtActiveEventListener::OnEnable() {
    Run(onActiveSelf, true);
}
void ZtActiveEventListener::OnDisable() {
    Run(onActiveSelf, false);
}
void ZtActiveEventListener::OnDestroy() {
    Run(onDestroy);
}
void ZtActiveEventListener::OnApplicationFocus(bool focused) {
    Run(onAppFocus, focused);
}
void ZtActiveEventListener::OnApplicationPause(bool paused) {
    Run(onAppPause, paused);
}
void ZtActiveEventListener::OnApplicationQuit() {
    Run(onAppQuit);
}

}  // namespace Game::Vek
