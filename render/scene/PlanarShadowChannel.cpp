/*
 * Controls a global shader keyword by counting the writers that want it, and sets the texture and
 * vector that go with it. Want only counts and leaves the keyword as it is; Enable switches it on.
 */
#include "render/scene/PlanarShadowChannel.h"

#include "engine/assets/Shader.h"
#include "engine/math/Vector4.h"

using namespace vessa;

int PlanarShadowChannel::wanting_ = 0;

namespace {
int TexId() {
    static const int id = Shader::PropertyToID("_PlanarShadowTex");
    return id;
}
int ParamsId() {
    static const int id = Shader::PropertyToID("_PlanarShadowParams");
    return id;
}
}  // namespace

void PlanarShadowChannel::Want() {
    ++wanting_;
}

bool PlanarShadowChannel::Unwant() {
    // The count stops at zero, so a surplus call cannot cancel a later Want; it still disables the
    // keyword and returns true.
    if (wanting_ > 0) --wanting_;
    if (wanting_ > 0) return false;
    Disable();
    return true;
}

void PlanarShadowChannel::RestoreAfterWeather() {
    if (wanting_ > 0) Enable();
}

void PlanarShadowChannel::Enable() {
    Shader::EnableKeyword(kKeyword);
}

void PlanarShadowChannel::Disable() {
    Shader::DisableKeyword(kKeyword);
}

void PlanarShadowChannel::SetTexture(Texture* texture) {
    Shader::SetGlobalTexture(TexId(), texture);
}

void PlanarShadowChannel::SetParams(const Vector4& params) {
    Shader::SetGlobalVector(ParamsId(), params);
}
