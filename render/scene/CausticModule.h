// Caustics through the planar-shadow channel: a sequence of textures shown in turn, each for
// `causticIntensity` seconds, with the channel's keyword on while the component is enabled.
#pragma once

#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector4.h"

class CausticModule : public vessa::Behaviour {
    VESSA_OBJECT(CausticModule, vessa::Behaviour)
public:
    CausticModule() = default;
    CausticModule(const CausticModule& o)
        : Behaviour(o), causticIntensity(o.causticIntensity), causticFrames(o.causticFrames), ShadowParams(o.ShadowParams) {}

    float causticIntensity = 0.01f;  // seconds each frame is shown
    std::vector<vessa::Ref<vessa::Texture>> causticFrames;
    vessa::Vector4 ShadowParams = vessa::Vector4(5, 2, -0.1f, 0.1f);

    vessa::Texture* useTex() const { return useTex_.Get(); }
    int frameIndex() const { return frameIndex_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    vessa::Ref<vessa::Texture> useTex_;
    int frameIndex_ = 0;
    float causticsTime_ = 0;
};
