#include "engine/assets/AnimationClip.h"

#include <algorithm>

namespace vessa {

void AnimationClip::SetCurve(std::string path, std::string type, std::string propertyName,
                             AnimationCurve curve) {
    if (curve.length() > 0) length_ = std::max(length_, curve.keys().back().time);
    for (auto& c : curves_) {
        if (c.path == path && c.type == type && c.propertyName == propertyName) {
            c.curve = std::move(curve);
            return;
        }
    }
    curves_.push_back({std::move(path), std::move(type), std::move(propertyName), std::move(curve)});
}

}  // namespace vessa
