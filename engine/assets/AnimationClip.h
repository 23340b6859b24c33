// An animation clip as data: a length, a frame rate, a wrap mode, the legacy flag and float curves,
// each bound to a property of a component type on an object path below the animated root
// ("Arm/Hand", "Transform", "localPosition.x"). Curves on the transform's local position, scale,
// Euler angles and rotation ("localPosition.x", "localScale.y", "localEulerAngles.z",
// "localRotation.w"; type "Transform" or empty) are parsed once into a transform binding, which the
// engine's animation graph samples (engine/anim/ClipSampler.h); other curves are kept as data.
// `legacy` marks a clip made for the old clip component: the playable graph's users refuse it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/WrapMode.h"

namespace vessa {

// Which transform property a curve drives; None for curves on anything else.
enum class ClipTransformProperty : int8_t {
    None = -1,
    LocalPosition,
    LocalScale,
    LocalEulerAngles,
    LocalRotation
};

struct AnimationClipCurve {
    std::string path;
    std::string type;
    std::string propertyName;
    AnimationCurve curve;
    ClipTransformProperty transformProperty = ClipTransformProperty::None;
    int component = -1;  // 0..3 = x, y, z, w of the transform property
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
    bool legacy() const { return legacy_; }
    void set_legacy(bool v) { legacy_ = v; }

    // The clip time a local time samples: repeated for Loop, mirrored for PingPong, else clamped
    // to 0..length.
    float WrapTime(double time) const;

private:
    std::vector<AnimationClipCurve> curves_;
    float length_ = 0;
    float frameRate_ = 60.0f;
    WrapMode wrapMode_ = WrapMode::Default;
    bool legacy_ = false;
};

}  // namespace vessa
