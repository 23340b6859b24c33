// Puts the caster replacement shader on the camera of its object: while enabled the camera draws only
// what carries the shader tag "MyShadowCaster", with the replacement's matching sub-shader. The
// projector shadows add it to their own object. Main thread.
#pragma once

#include "engine/assets/Shader.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"

namespace Game::Vek {

class ShadowShaderReplacement : public vessa::Behaviour {
    VESSA_OBJECT(ShadowShaderReplacement, vessa::Behaviour)
public:
    static constexpr const char* kTag = "MyShadowCaster";
    static constexpr const char* kShader = "Custom/ShadowMap/ReplacementShadow";

    ShadowShaderReplacement() = default;

    vessa::Ref<vessa::Shader> replacementShader;

    // Also none; the camera takes it when camera and shader are both present.
    void SetReplacementShader(vessa::Shader* shader);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    vessa::Ref<vessa::Camera> mCam;
};

}  // namespace Game::Vek
