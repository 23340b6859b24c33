/*
 * Moves on by at most one texture per LateUpdate and hands the current one to PlanarShadowChannel,
 * which OnEnable claims and OnDisable gives up.
 */
#include "render/scene/CausticModule.h"

#include "engine/time/Time.h"
#include "render/scene/PlanarShadowChannel.h"

using namespace vessa;

void CausticModule::OnEnable() {
    // On at once, even while it rains: the caustics do not look at the weather.
    PlanarShadowChannel::Want();
    PlanarShadowChannel::Enable();
    PlanarShadowChannel::SetParams(ShadowParams);
}

void CausticModule::OnDisable() {
    PlanarShadowChannel::Unwant();
}

void CausticModule::LateUpdate() {
    if (causticFrames.empty()) return;
    if (frameIndex_ >= int(causticFrames.size()) || frameIndex_ < 0) frameIndex_ = 0;
    useTex_ = causticFrames[size_t(frameIndex_)];
    causticsTime_ += Time::deltaTime();
    // The excess is dropped, not carried over: a 0.016 s frame against the default 0.01 advances
    // one texture.
    if (causticsTime_ > causticIntensity) {
        ++frameIndex_;
        causticsTime_ = 0;
    }
    PlanarShadowChannel::SetTexture(useTex_.Get());
    PlanarShadowChannel::SetParams(ShadowParams);
}
