#include "render/postfx/PostEffectSettings.h"

#include "engine/math/Mathf.h"

float BloomSettings::thresholdLinear() const {
    return vessa::Mathf::GammaToLinearSpace(threshold);
}

void BloomSettings::set_thresholdLinear(float value) {
    threshold = vessa::Mathf::LinearToGammaSpace(value);
}
