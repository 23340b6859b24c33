// The points of a camera's render at which command buffers run, with their numeric values, and the
// canonical order in which a forward-rendering camera passes them (CameraEvents::Order). The deferred
// points (G-buffer, lighting, reflections, final pass) are kept for attachment but never reached.
#pragma once

#include <span>

namespace vessa {

enum class CameraEvent {
    BeforeDepthTexture = 0,
    AfterDepthTexture = 1,
    BeforeDepthNormalsTexture = 2,
    AfterDepthNormalsTexture = 3,
    BeforeGBuffer = 4,
    AfterGBuffer = 5,
    BeforeLighting = 6,
    AfterLighting = 7,
    BeforeFinalPass = 8,
    AfterFinalPass = 9,
    BeforeForwardOpaque = 10,
    AfterForwardOpaque = 11,
    BeforeImageEffectsOpaque = 12,
    AfterImageEffectsOpaque = 13,
    BeforeSkybox = 14,
    AfterSkybox = 15,
    BeforeForwardAlpha = 16,
    AfterForwardAlpha = 17,
    BeforeImageEffects = 18,
    AfterImageEffects = 19,
    AfterEverything = 20,
    BeforeReflections = 21,
    AfterReflections = 22,
    BeforeHaloAndLensFlares = 23,
    AfterHaloAndLensFlares = 24,
};

class CameraEvents {
public:
    // The events a camera render passes, in order.
    static std::span<const CameraEvent> Order();
    static const char* Name(CameraEvent e);
};

}  // namespace vessa
