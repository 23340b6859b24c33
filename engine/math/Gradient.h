// Gradient: a colour as a function of a position in [0, 1], from separate colour and alpha stops.
// Between two stops the value is blended linearly (or, in Fixed mode, holds the next stop's value);
// before the first stop and after the last it is that stop's value. A new gradient is opaque white.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/GradientAlphaKey.h"
#include "engine/math/GradientColorKey.h"
#include "engine/math/GradientMode.h"

namespace vessa {

class Gradient {
public:
    Gradient();

    Color Evaluate(float time) const;

    // Keys are sorted by time (stable, so equal times keep their order). Empty lists give opaque white.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    void SetColorKeys(std::vector<GradientColorKey> keys) { SetKeys(std::move(keys), alphaKeys_); }
    void SetAlphaKeys(std::vector<GradientAlphaKey> keys) { SetKeys(colorKeys_, std::move(keys)); }

    GradientMode mode = GradientMode::Blend;

    bool operator==(const Gradient&) const = default;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace vessa
