// GradientMode: how a Gradient fills the space between two stops.
#pragma once

namespace vessa {

enum class GradientMode {
    Blend,  // linear blend of the two stops
    Fixed,  // the next stop's value, unblended
};

}  // namespace vessa
