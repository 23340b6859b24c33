/*
 * Runs one-shot timers: OnEnable puts each object in its starting state and queues it in pending_,
 * and Update counts the entries down and switches each once. SetActive may disable this component,
 * and OnDisable then clears pending_, so both loops check Live after it and stop.
 */
#include "effects/NcEffectDelaySwitch.h"

#include "engine/time/Time.h"

using namespace vessa;

namespace Game::Plugin {

void NcEffectDelaySwitch::OnEnable() {
    pending_.clear();
    pending_.reserve(effectCtrls.size());
    for (const EffectCtrl& e : effectCtrls) {
        GameObject* go = e.effectObj.Get();
        if (!go) continue;
        go->SetActive(!show_);
        if (!Live()) return;  // the entry switched this component off
        pending_.push_back({e.effectObj, e.time});
    }
}

void NcEffectDelaySwitch::Update() {
    const float dt = Time::deltaTime();
    for (size_t i = 0; i < pending_.size();) {
        Pending& p = pending_[i];
        p.left -= dt;
        if (p.left > 0) {
            ++i;
            continue;
        }
        // The handle is copied and the entry erased before SetActive, which may clear pending_ and
        // leave p dangling. Erasing moves the next entry to index i, so i does not advance.
        Ref<GameObject> obj = p.obj;
        pending_.erase(pending_.begin() + static_cast<long>(i));
        if (GameObject* go = obj.Get()) {
            go->SetActive(show_);
            if (!Live()) return;
        }
    }
}

}  // namespace Game::Plugin
