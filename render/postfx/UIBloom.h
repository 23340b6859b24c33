// Game.Vek.UIBloom: a bloom for a UI camera with the shader "Custom/UI/zt_ui_bloom": the bright parts
// of the image (pass 0, "_LuminanceThreshold") are blurred `iterations` times at 1/`downSample` of
// the source size (passes 1 and 2, "_BlurSize" growing by `blurSpread`) and added back (pass 3,
// "_Bloom", "_AddPower"). At most two temporaries are out at a time. Without its shader (or on a
// device without image effects) the image is copied unchanged (or the component disables itself at
// start). The material is made on first use and owned.
//
// Decided here: a `downSample` below 1 (a division by zero, or a negative size) is taken as 1.
#pragma once

#include <string>

#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/Behaviour.h"

namespace Game::Vek {

class UIBloom : public vessa::Behaviour {
    VESSA_OBJECT(UIBloom, vessa::Behaviour)
public:
    UIBloom() = default;

    static inline std::string bloomShaderName = "Custom/UI/zt_ui_bloom";

    int iterations = 3;
    float blurSpread = 1.5f;
    int downSample = 4;
    float luminanceThreshold = -0.1f;
    float addPower = 1.1f;

    // The bloom material, made from the registry's shader on first use; none without a supported shader.
    vessa::Material* material();
    bool CheckResources();
    bool CheckSupport() const;
    void NotSupported() { set_enabled(false); }

    void Start() override;
    void OnDestroy() override;
    bool OnRenderImage(vessa::RenderTexture* source, vessa::RenderTexture* destination) override;

private:
    vessa::Ref<vessa::Shader> bloomShader;
    vessa::Ref<vessa::Material> bloomMaterial;
};

}  // namespace Game::Vek
