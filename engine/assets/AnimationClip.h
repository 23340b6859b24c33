// An animation clip as data: a length, a frame rate, a wrap mode and float curves, each bound to a
// property of a component type on an object path below the animated root ("Arm/Hand", "Transform",
// "localPosition.x"). Headless: animators read the curves; nothing samples them here.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"

namespace vessa {

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct AnimationClipCurve {
    std::string path;
    std::string type;
    std::string propertyName;
    AnimationCurve curve;
};

class AnimationClip : public Object {
    VESSA_OBJECT(AnimationClip, Object)
public:
    AnimationClip() = default;
    AnimationClip(const AnimationClip&) = default;

    // Adds or replaces the curve for that binding; the length grows to cover its last key.
    void SetCurve(std::string path, std::string type, std::string propertyName, AnimationCurve curve);
    void ClearCurves() { curves_.clear(); }
    const std::vector<AnimationClipCurve>& curves() const { return curves_; }

    float length() const { return length_; }
    void set_length(float v) { length_ = v > 0 ? v : 0; }
    float frameRate() const { return frameRate_; }
    void set_frameRate(float v) { frameRate_ = v > 0 ? v : 60.0f; }
    WrapMode wrapMode() const { return wrapMode_; }
    void set_wrapMode(WrapMode m) { wrapMode_ = m; }
    bool isLooping() const { return wrapMode_ == WrapMode::Loop || wrapMode_ == WrapMode::PingPong; }

private:
    std::vector<AnimationClipCurve> curves_;
    float length_ = 0;
    float frameRate_ = 60.0f;
    WrapMode wrapMode_ = WrapMode::Default;
};

}  // namespace vessa
