#include "render/postfx/PostEffectMaker.h"

#include "render/postfx/AdvanceBloomEffect.h"
#include "render/postfx/BloomEffect.h"
#include "render/postfx/BlurEffect.h"
#include "render/postfx/DepthOfFieldEffect.h"
#include "render/postfx/DistortEffect.h"
#include "render/postfx/DrunkEffect.h"
#include "render/postfx/FXAAEffect.h"
#include "render/postfx/GlobalFogEffect.h"
#include "render/postfx/GodRayEffect.h"
#include "render/postfx/GrayScreenEffect.h"
#include "render/postfx/RadialBlurEffect.h"
#include "render/postfx/ScreenColorAdjustEffect.h"
#include "render/postfx/ScreenVignetteEffect.h"
#include "render/postfx/ScreenWaterDropEffect.h"
#include "render/postfx/ScreenWaterEffect.h"
#include "render/postfx/SharpenEffect.h"
#include "render/postfx/SourceAlphaEffect.h"
#include "render/postfx/WaterWaveEffect.h"

std::unique_ptr<PostEffectBase> PostEffectMaker::Make(PostEffectKind kind) {
    using K = PostEffectKind;
    switch (kind) {
        case K::DepthOfField:
            return std::make_unique<DepthOfFieldEffect>();
        case K::Blur:
            return std::make_unique<BlurEffect>();
        case K::Bloom:
            return std::make_unique<BloomEffect>();
        case K::AdvanceBloom:
            return std::make_unique<AdvanceBloomEffect>();
        case K::Distort:
            return std::make_unique<DistortEffect>();
        case K::RadialBlur:
            return std::make_unique<RadialBlurEffect>();
        case K::GlobalFog:
            return std::make_unique<GlobalFogEffect>();
        case K::WaterWave:
            return std::make_unique<WaterWaveEffect>();
        case K::GodRay:
            return std::make_unique<GodRayEffect>();
        case K::Sharpen:
            return std::make_unique<SharpenEffect>();
        case K::ScreenColorAdjust:
        case K::ScreenColorAdjustNight:
            return std::make_unique<ScreenColorAdjustEffect>();
        case K::ScreenVignette:
            return std::make_unique<ScreenVignetteEffect>();
        case K::ScreenWater:
            return std::make_unique<ScreenWaterEffect>();
        case K::ScreenWaterDrop:
            return std::make_unique<ScreenWaterDropEffect>();
        case K::Drunk:
            return std::make_unique<DrunkEffect>();
        case K::FXAA:
            return std::make_unique<FXAAEffect>();
        case K::GrayScreen:
            return std::make_unique<GrayScreenEffect>();
        case K::SourceAlpha:
            return std::make_unique<SourceAlphaEffect>();
    }
    return nullptr;
}
