// Scene render settings and quality settings as data (headless: nothing reads them but scripts and
// components): scene fog (on, mode, colour, density, start, end), ambient light and the sky material;
// quality's LOD bias, shadow distance, pixel-light count and shadow-mask mode. ResetForTests
// returns both to their defaults.
#pragma once

#include "engine/assets/Material.h"
#include "engine/math/Color.h"

namespace vessa {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
enum class ShadowmaskMode { Shadowmask = 0, DistanceShadowmask = 1 };

class RenderSettings {
public:
    static bool fog();
    static void set_fog(bool on);
    static FogMode fogMode();
    static void set_fogMode(FogMode m);
    static Color fogColor();
    static void set_fogColor(const Color& c);
    static float fogDensity();
    static void set_fogDensity(float v);
    static float fogStartDistance();
    static void set_fogStartDistance(float v);
    static float fogEndDistance();
    static void set_fogEndDistance(float v);
    static Color ambientLight();
    static void set_ambientLight(const Color& c);
    static Material* skybox();
    static void set_skybox(Material* m);
    static void ResetForTests();
};

class QualitySettings {
public:
    static float lodBias();
    static void set_lodBias(float v);
    static float shadowDistance();
    static void set_shadowDistance(float v);
    static int pixelLightCount();
    static void set_pixelLightCount(int n);
    static ShadowmaskMode shadowmaskMode();
    static void set_shadowmaskMode(ShadowmaskMode m);
    static void ResetForTests();
};

}  // namespace vessa
