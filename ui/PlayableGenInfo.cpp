#include "ui/PlayableGenInfo.h"

#include "engine/core/TypeRegistry.h"
#include "engine/serialize/FieldRegistry.h"

SimpleAnimation* PlayableGenInfo::GetPlayable(int index) const {
    if (!playables || index < 0 || index >= static_cast<int>(playables->size())) return nullptr;
    return (*playables)[index].Get();
}

std::optional<std::string> PlayableGenInfo::GetAnimBundleName(int index) const {
    if (!animBundleNames || index < 0 || index >= static_cast<int>(animBundleNames->size()))
        return std::nullopt;
    return (*animBundleNames)[index];
}

void PlayableGenInfo::PlayableUseDefaultAnimation(bool bUseDef) {
    if (!playables) return;
    std::vector<vessa::Ref<SimpleAnimation>> parts = *playables;  // a part may change the list
    for (auto& ref : parts) {
        SimpleAnimation* part = ref.Get();
        if (!part) continue;
        part->Initialize();
        part->SetDefaultAnimation(bUseDef ? part->defaultAnimationName() : std::string());
    }
}

std::optional<std::vector<SimpleAnimation*>> PlayableGenInfo::playablesList() const {
    if (!playables) return std::nullopt;
    std::vector<SimpleAnimation*> out;
    for (auto& r : *playables) out.push_back(r.Get());
    return out;
}

void PlayableGenInfo::set_playables(std::optional<std::vector<SimpleAnimation*>> list) {
    if (!list) {
        playables.reset();
        return;
    }
    playables.emplace();
    for (SimpleAnimation* p : *list) playables->emplace_back(p);
}

void PlayableGenInfo::RegisterType() {
    vessa::TypeRegistry::Register<PlayableGenInfo>();
    vessa::FieldRegistry::Register<PlayableGenInfo>("totalPlayableCount",
                                                    &PlayableGenInfo::totalPlayableCount);
    vessa::FieldRegistry::Register<PlayableGenInfo>("totalAnimBundleCount",
                                                    &PlayableGenInfo::totalAnimBundleCount);
    vessa::FieldRegistry::Register<PlayableGenInfo>("mainAnimBundleName",
                                                    &PlayableGenInfo::mainAnimBundleName);
}
