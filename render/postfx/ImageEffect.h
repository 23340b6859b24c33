// Game.Vek.ImageEffect: a script-driven full-screen effect with one material. The scripts choose the
// shader (CreateImageEffect, which always leaves the component disabled) and switch it on and off
// (EnableEffect); while on, the camera's finished image is drawn through every pass of the material.
// The component disables itself when it wakes. `Instance` is the component the scripts marked with
// SetForInstance, held weakly (a destroyed one reads none). The material is owned.
#pragma once

#include <string_view>

#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/Behaviour.h"

namespace Game::Vek {

class ImageEffect : public vessa::Behaviour {
    VESSA_OBJECT(ImageEffect, vessa::Behaviour)
public:
    ImageEffect() = default;

    static ImageEffect* Instance() { return m_instance.Get(); }
    void SetForInstance() { m_instance = this; }

    vessa::Material* effectMaterial() const { return m_effectMaterial.Get(); }
    void CreateImageEffect(std::string_view shaderName);
    void CreateImageEffect(vessa::Shader* shader);
    void EnableEffect(bool enable);

    void Awake() override;
    void OnDestroy() override;
    bool OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination) override;

private:
    static inline vessa::Ref<ImageEffect> m_instance;
    vessa::Ref<vessa::Material> m_effectMaterial;
};

}  // namespace Game::Vek
