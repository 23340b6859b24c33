// Game.Plugin.NcMaterial: lays an extra material over a renderer while enabled (appended as the last
// material slot; the renderer's own array is taken once and restored on disable) and fades the added
// material's colour alpha in along yCurveAni. The colour is written on the added material itself,
// which is shared by every instance of the template unless m_instanceAddMaterial asks for a copy
// per component (then each instance fades on its own).
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Renderer.h"

namespace Game::Plugin {

class NcMaterial : public vessa::Behaviour {
    VESSA_OBJECT(NcMaterial, vessa::Behaviour)
public:
    NcMaterial() = default;
    NcMaterial(const NcMaterial& o);

    float m_fDelayTime = 0;
    float m_fDurationTime = 0.6f;
    float fElapsedTime = 0;
    float m_fElapsedRate = 0;
    vessa::Ref<vessa::Renderer> m_render;
    std::string m_ColorName = "_Color";
    vessa::Ref<vessa::Material> m_addMaterial;
    std::vector<vessa::Ref<vessa::Material>> m_material;  // the renderer's materials before the addition
    bool m_isEndAnimation = false;
    vessa::AnimationCurve yCurveAni = vessa::AnimationCurve::Linear(0, 0, 1, 1);
    // Fade a copy of m_addMaterial owned by this component instead of the shared material.
    bool m_instanceAddMaterial = false;

    // The material actually added (the copy when one was asked for).
    vessa::Material* addedMaterial() const { return copy_ ? copy_.Get() : m_addMaterial.Get(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void OnDestroy() override;

private:
    void SetAlpha(float a);
    bool taken_ = false;
    vessa::Ref<vessa::Material> copy_;
};

}  // namespace Game::Plugin
