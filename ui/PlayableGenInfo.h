// PlayableGenInfo: a component on model templates listing the model's clip players and the names
// of their animation bundles, and switching their default clip on or off. Index reads out of range,
// or of a missing list, give none (also for GetPlayable, so scripts can probe). Main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "ui/SimpleAnimation.h"

class PlayableGenInfo : public vessa::Behaviour {
    VESSA_OBJECT(PlayableGenInfo, vessa::Behaviour)
public:
    PlayableGenInfo() = default;
    PlayableGenInfo(const PlayableGenInfo&) = default;

    int totalPlayableCount = 0;
    vessa::Ref<SimpleAnimation> mainPlayable;
    std::optional<std::vector<vessa::Ref<SimpleAnimation>>> playables;
    int totalAnimBundleCount = 0;
    std::string mainAnimBundleName;
    std::optional<std::vector<std::string>> animBundleNames;

    SimpleAnimation* GetMainPlayable() const { return mainPlayable.Get(); }
    void set_mainPlayable(SimpleAnimation* p) { mainPlayable = p; }
    SimpleAnimation* GetPlayable(int index) const;
    const std::string& GetMainAnimBundleName() const { return mainAnimBundleName; }
    std::optional<std::string> GetAnimBundleName(int index) const;
    // For every live entry of `playables`: Initialize, then SetDefaultAnimation of its
    // defaultAnimationName (with true) or of nothing (with false).
    void PlayableUseDefaultAnimation(bool bUseDef);

    // The scripts' copy of `playables` (none when missing; destroyed entries as nil).
    std::optional<std::vector<SimpleAnimation*>> playablesList() const;
    void set_playables(std::optional<std::vector<SimpleAnimation*>> list);

    // Registers the type and its template fields (the counts and the main bundle name).
    static void RegisterType();
};
