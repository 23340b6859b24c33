// The graphics device's answers, as knobs: there is no GPU, so what a real device would report is
// configured here (by tests, and by code standing for a device class). Defaults describe a capable
// phone: tier 3, ARGB32 and DefaultHDR formats, image effects, every format, gamma colour space,
// automatic multisample resolve, rendering to cube maps and reversed depth (instancing support is
// SystemInfo's).
#pragma once

#include <set>

#include "engine/render/RenderTexture.h"

namespace vessa {

enum class GraphicsTier { Tier1 = 0, Tier2 = 1, Tier3 = 2 };
enum class ColorSpace { Uninitialized = -1, Gamma = 0, Linear = 1 };

class GraphicsDevice {
public:
    static GraphicsTier activeTier();
    static void set_activeTier(GraphicsTier tier);
    // What RenderTextureFormat::Default and DefaultHDR stand for on this device.
    static RenderTextureFormat defaultFormat();
    static void set_defaultFormat(RenderTextureFormat f);
    static RenderTextureFormat defaultHDRFormat();
    static void set_defaultHDRFormat(RenderTextureFormat f);
    static bool supportsImageEffects();
    static void set_supportsImageEffects(bool on);
    static bool SupportsRenderTextureFormat(RenderTextureFormat f);
    static void SetRenderTextureFormatSupported(RenderTextureFormat f, bool on);
    static ColorSpace activeColorSpace();
    static void set_activeColorSpace(ColorSpace c);
    static bool supportsMultisampleAutoResolve();
    static void set_supportsMultisampleAutoResolve(bool on);
    static bool supportsRenderToCubemap();
    static void set_supportsRenderToCubemap(bool on);
    static bool usesReversedZBuffer();
    static void set_usesReversedZBuffer(bool on);

    static void ResetForTests();
};

}  // namespace vessa
