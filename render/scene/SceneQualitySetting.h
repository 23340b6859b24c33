// The scene's switchboard for costly features, which scripts turn on and off when the player
// changes the graphics quality: water surfaces, decorative effect objects, the god-ray screen effect
// and the volumetric light. Missing entries and absent components are skipped.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "render/postfx/PostProcessingBehaviour.h"
#include "render/scene/VolumetricLightRenderer.h"
#include "render/scene/Water.h"

class SceneQualitySetting : public vessa::Behaviour {
    VESSA_OBJECT(SceneQualitySetting, vessa::Behaviour)
public:
    SceneQualitySetting() = default;
    SceneQualitySetting(const SceneQualitySetting&) = default;

    std::vector<vessa::Ref<Game::Plugin::Water>> water;
    bool hasGodRay = false;
    vessa::Ref<PostProcessingBehaviour> post;
    vessa::Ref<VolumetricLightRenderer> volumeLight;
    std::vector<vessa::Ref<vessa::GameObject>> sceneObject;
    vessa::Ref<vessa::Camera> cam;  // kept for the scripts; not used here

    void ShowVolumeLight(bool isShow);
    void ShowWater(bool isShow);
    void ShowEffect(bool isShow);
    // Writes the god-ray record's `enabled` first, as the post-processing facade does, so a record
    // that said off does not undo the switch when the effect is made.
    void ShowGodRay(bool isShow);
    // Water, effects and god rays, in that order; the volumetric light is left as it is.
    void ShowAll(bool isShow);
};
