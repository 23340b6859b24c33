/*
 * Switches the two variants of an effect by level and keeps one list of components for the whole
 * program. OnEnable adds the component and applies its level, OnDisable removes it, and UpdateAll
 * reapplies the level to the listed ones.
 */
#include "effects/NcEffectQualityControl.h"

#include <algorithm>

using namespace vessa;

namespace Game::Plugin {

namespace {
void Switch(const Ref<GameObject>& obj, bool on) {
    GameObject* go = obj.Get();
    // Objects already in the wanted state are left alone, so repeated updates make no needless
    // SetActive calls.
    if (go && go->activeSelf() != on) go->SetActive(on);
}
}  // namespace

std::vector<Ref<NcEffectQualityControl>>& NcEffectQualityControl::effectList() {
    static std::vector<Ref<NcEffectQualityControl>> list;
    return list;
}

void NcEffectQualityControl::UpdateQuality() {
    // This overwrites the component's own level, which does not come back when isControlAll is
    // cleared later.
    if (isControlAll && !useSelfQuality) quality = defaultQuality;
    switch (quality) {
        case 2:
            Switch(minEffect, true);
            Switch(maxEffect, true);
            break;
        case 1:
            Switch(minEffect, false);
            Switch(maxEffect, true);
            break;
        case 0:
            Switch(minEffect, false);
            Switch(maxEffect, false);
            break;
        // A level outside 0 to 2 leaves both variants as they are.
        default:
            break;
    }
}

void NcEffectQualityControl::UpdateAll() {
    auto& list = effectList();
    // Walking from the back means erasing entry i does not shift the entries still to be visited.
    for (size_t i = list.size(); i-- > 0;) {
        if (i >= list.size()) continue;  // an update switched components off and shrank the list
        if (NcEffectQualityControl* c = list[i].Get()) {
            c->UpdateQuality();
        } else {
            list.erase(list.begin() + static_cast<long>(i));
        }
    }
}

void NcEffectQualityControl::OnEnable() {
    // Listed before the update, so that if switching a variant disables this component, OnDisable
    // finds the entry to remove.
    effectList().emplace_back(this);
    UpdateQuality();
}

void NcEffectQualityControl::OnDisable() {
    auto& list = effectList();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const Ref<NcEffectQualityControl>& r) { return !r || r.Get() == this; }),
               list.end());
}

}  // namespace Game::Plugin
