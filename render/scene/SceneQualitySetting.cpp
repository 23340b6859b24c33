/*
 * Passes an on/off switch to groups of scene features by enabling components or activating whole
 * objects.
 */
#include "render/scene/SceneQualitySetting.h"

void SceneQualitySetting::ShowVolumeLight(bool isShow) {
    if (VolumetricLightRenderer* v = volumeLight.Get()) v->set_enabled(isShow);
}

void SceneQualitySetting::ShowWater(bool isShow) {
    for (const auto& w : water)
        if (Game::Plugin::Water* p = w.Get()) p->set_enabled(isShow);
}

void SceneQualitySetting::ShowEffect(bool isShow) {
    for (const auto& o : sceneObject)
        if (vessa::GameObject* go = o.Get()) go->SetActive(isShow);
}

void SceneQualitySetting::ShowGodRay(bool isShow) {
    PostProcessingBehaviour* p = post.Get();
    // Without hasGodRay the settings record stays untouched, even when a post-processing component
    // is present.
    if (!hasGodRay || !p) return;
    p->m_godRaySettings.enabled = isShow;
    p->ShowGodRayEffect(isShow);
}

void SceneQualitySetting::ShowAll(bool isShow) {
    // ShowGodRay keeps its own conditions here, so a scene without god rays switches just water
    // and effects.
    ShowWater(isShow);
    ShowEffect(isShow);
    ShowGodRay(isShow);
}
