// Shared steps of the effect components that write colours and texture transforms through a
// renderer's property block (never into the shared material): finding the colour property a
// material has, reading and writing the working colour (a sprite renderer's own colour counts as
// the colour), and the wrap-mode end rules of the curve families.
#pragma once

#include <span>
#include <string>

#include "engine/assets/Material.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"

class EffectProps {
public:
    // The first of `names` the material has; empty when none (or no material).
    static std::string FindColorName(const vessa::Material* material, std::span<const std::string> names);
    // The sprite's colour for a sprite renderer, else the block's value of `id`.
    static vessa::Color ReadColor(const vessa::Renderer& r, const vessa::MaterialPropertyBlock& block,
                                  int id);
    // Sprite colour (sprite renderers), block value, block applied to the renderer.
    static void WriteColor(vessa::Renderer& r, vessa::MaterialPropertyBlock& block, int id,
                           const vessa::Color& c);
    // The curve has keys and `t` is past the last one.
    static bool PastLastKey(const vessa::AnimationCurve& c, float t) {
        return c.length() > 0 && t > c.keys().back().time;
    }
    // Curve time from elapsed time: (elapsed - delay) / duration, or seconds after the delay when the
    // duration is 0 or less (a negative duration would run the curve backwards).
    static float CurveTime(float elapsed, float delay, float duration) {
        float t = elapsed - delay;
        return duration > 0 ? t / duration : t;
    }
};
