#include "engine/assets/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace vessa {

namespace {

void BindTransform(AnimationClipCurve& c) {
    c.transformProperty = ClipTransformProperty::None;
    c.component = -1;
    if (!c.type.empty() && c.type != "Transform") return;
    std::string_view p = c.propertyName;
    size_t dot = p.rfind('.');
    if (dot == std::string_view::npos || dot + 2 != p.size()) return;
    std::string_view head = p.substr(0, dot);
    static constexpr std::pair<std::string_view, ClipTransformProperty> kProps[] = {
        {"localPosition", ClipTransformProperty::LocalPosition},
        {"localScale", ClipTransformProperty::LocalScale},
        {"localEulerAngles", ClipTransformProperty::LocalEulerAngles},
        {"localRotation", ClipTransformProperty::LocalRotation}};
    for (auto& [name, prop] : kProps) {
        if (head != name) continue;
        char axis = p.back();
        int comp = axis == 'x' ? 0 : axis == 'y' ? 1 : axis == 'z' ? 2 : axis == 'w' ? 3 : -1;
        if (comp < 0 || (comp == 3 && prop != ClipTransformProperty::LocalRotation)) return;
        c.transformProperty = prop;
        c.component = comp;
    }
}

}  // namespace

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
    BindTransform(curves_.back());
}

float AnimationClip::WrapTime(double time) const {
    double len = length_;
    if (!std::isfinite(time)) return 0;
    if (len <= 0) return 0;
    switch (wrapMode_) {
        case WrapMode::Loop: {
            double t = std::fmod(time, len);
            return static_cast<float>(t < 0 ? t + len : t);
        }
        case WrapMode::PingPong: {
            double t = std::fmod(std::fabs(time), 2 * len);
            return static_cast<float>(t > len ? 2 * len - t : t);
        }
        default:
            return static_cast<float>(std::clamp(time, 0.0, len));
    }
}

}  // namespace vessa
