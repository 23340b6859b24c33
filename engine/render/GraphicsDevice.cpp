#include "engine/render/GraphicsDevice.h"

namespace vessa {

namespace {
struct Knobs {
    GraphicsTier tier = GraphicsTier::Tier3;
    RenderTextureFormat ldr = RenderTextureFormat::ARGB32;
    RenderTextureFormat hdr = RenderTextureFormat::DefaultHDR;
    bool imageEffects = true;
    std::set<RenderTextureFormat> unsupported;
    ColorSpace colorSpace = ColorSpace::Gamma;
    bool autoResolve = true;
    bool cubemaps = true;
    bool reversedZ = true;
};
Knobs& K() {
    static Knobs k;
    return k;
}
}  // namespace

GraphicsTier GraphicsDevice::activeTier() {
    return K().tier;
}
void GraphicsDevice::set_activeTier(GraphicsTier t) {
    K().tier = t;
}
RenderTextureFormat GraphicsDevice::defaultFormat() {
    return K().ldr;
}
void GraphicsDevice::set_defaultFormat(RenderTextureFormat f) {
    K().ldr = f;
}
RenderTextureFormat GraphicsDevice::defaultHDRFormat() {
    return K().hdr;
}
void GraphicsDevice::set_defaultHDRFormat(RenderTextureFormat f) {
    K().hdr = f;
}
bool GraphicsDevice::supportsImageEffects() {
    return K().imageEffects;
}
void GraphicsDevice::set_supportsImageEffects(bool on) {
    K().imageEffects = on;
}
bool GraphicsDevice::SupportsRenderTextureFormat(RenderTextureFormat f) {
    return !K().unsupported.count(f);
}
void GraphicsDevice::SetRenderTextureFormatSupported(RenderTextureFormat f, bool on) {
    if (on)
        K().unsupported.erase(f);
    else
        K().unsupported.insert(f);
}
ColorSpace GraphicsDevice::activeColorSpace() {
    return K().colorSpace;
}
void GraphicsDevice::set_activeColorSpace(ColorSpace c) {
    K().colorSpace = c;
}
bool GraphicsDevice::supportsMultisampleAutoResolve() {
    return K().autoResolve;
}
void GraphicsDevice::set_supportsMultisampleAutoResolve(bool on) {
    K().autoResolve = on;
}
bool GraphicsDevice::supportsRenderToCubemap() {
    return K().cubemaps;
}
void GraphicsDevice::set_supportsRenderToCubemap(bool on) {
    K().cubemaps = on;
}
bool GraphicsDevice::usesReversedZBuffer() {
    return K().reversedZ;
}
void GraphicsDevice::set_usesReversedZBuffer(bool on) {
    K().reversedZ = on;
}

void GraphicsDevice::ResetForTests() {
    K() = Knobs{};
}

}  // namespace vessa
