#include "engine/render/CameraEvent.h"

namespace vessa {

namespace {
constexpr CameraEvent kOrder[] = {
    CameraEvent::BeforeDepthTexture,
    CameraEvent::AfterDepthTexture,
    CameraEvent::BeforeDepthNormalsTexture,
    CameraEvent::AfterDepthNormalsTexture,
    CameraEvent::BeforeForwardOpaque,
    CameraEvent::AfterForwardOpaque,
    CameraEvent::BeforeImageEffectsOpaque,
    CameraEvent::AfterImageEffectsOpaque,
    CameraEvent::BeforeSkybox,
    CameraEvent::AfterSkybox,
    CameraEvent::BeforeForwardAlpha,
    CameraEvent::AfterForwardAlpha,
    CameraEvent::BeforeHaloAndLensFlares,
    CameraEvent::AfterHaloAndLensFlares,
    CameraEvent::BeforeImageEffects,
    CameraEvent::AfterImageEffects,
    CameraEvent::AfterEverything,
};
}  // namespace

std::span<const CameraEvent> CameraEvents::Order() {
    return kOrder;
}

const char* CameraEvents::Name(CameraEvent e) {
    switch (e) {
        case CameraEvent::BeforeDepthTexture:
            return "BeforeDepthTexture";
        case CameraEvent::AfterDepthTexture:
            return "AfterDepthTexture";
        case CameraEvent::BeforeDepthNormalsTexture:
            return "BeforeDepthNormalsTexture";
        case CameraEvent::AfterDepthNormalsTexture:
            return "AfterDepthNormalsTexture";
        case CameraEvent::BeforeGBuffer:
            return "BeforeGBuffer";
        case CameraEvent::AfterGBuffer:
            return "AfterGBuffer";
        case CameraEvent::BeforeLighting:
            return "BeforeLighting";
        case CameraEvent::AfterLighting:
            return "AfterLighting";
        case CameraEvent::BeforeFinalPass:
            return "BeforeFinalPass";
        case CameraEvent::AfterFinalPass:
            return "AfterFinalPass";
        case CameraEvent::BeforeForwardOpaque:
            return "BeforeForwardOpaque";
        case CameraEvent::AfterForwardOpaque:
            return "AfterForwardOpaque";
        case CameraEvent::BeforeImageEffectsOpaque:
            return "BeforeImageEffectsOpaque";
        case CameraEvent::AfterImageEffectsOpaque:
            return "AfterImageEffectsOpaque";
        case CameraEvent::BeforeSkybox:
            return "BeforeSkybox";
        case CameraEvent::AfterSkybox:
            return "AfterSkybox";
        case CameraEvent::BeforeForwardAlpha:
            return "BeforeForwardAlpha";
        case CameraEvent::AfterForwardAlpha:
            return "AfterForwardAlpha";
        case CameraEvent::BeforeImageEffects:
            return "BeforeImageEffects";
        case CameraEvent::AfterImageEffects:
            return "AfterImageEffects";
        case CameraEvent::AfterEverything:
            return "AfterEverything";
        case CameraEvent::BeforeReflections:
            return "BeforeReflections";
        case CameraEvent::AfterReflections:
            return "AfterReflections";
        case CameraEvent::BeforeHaloAndLensFlares:
            return "BeforeHaloAndLensFlares";
        case CameraEvent::AfterHaloAndLensFlares:
            return "AfterHaloAndLensFlares";
    }
    return "?";
}

}  // namespace vessa
