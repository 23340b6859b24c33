// Further LOD volumes kept on the root of a scene piece; the scene LOD driver merges them into its
// own lists (SceneVolumeLOD::UpdateChildData). No behaviour of its own.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

class LodVolume;
class GrassInstanceVolume;

class SceneVolumeChild : public vessa::Behaviour {
    VESSA_OBJECT(SceneVolumeChild, vessa::Behaviour)
public:
    SceneVolumeChild() = default;
    SceneVolumeChild(const SceneVolumeChild&) = default;

    std::vector<vessa::Ref<LodVolume>> lodVolumes;
    std::vector<vessa::Ref<GrassInstanceVolume>> grassInstanceVolumes;
    std::vector<vessa::Ref<GrassInstanceVolume>> grassInstanceLowVolumes;
};
