// ClipSampler: poses transforms from an evaluation record. For every transform curve of every
// clip in the record (local position, scale, Euler angles or rotation, by component), the curve is
// evaluated at the clip's wrapped time; the values of one property of one transform are averaged by
// the weights of the clips that carry it, so a property no clip of the record carries is left as
// it is. A curve's path finds the transform below the root (empty: the root). Rotations given as
// quaternion components are normalised after blending. The sampler keeps its scratch space, so
// posing the same clips again allocates nothing.
#pragma once

#include <vector>

#include "engine/anim/AnimationEvaluation.h"
#include "engine/assets/AnimationClip.h"

namespace vessa {

class Transform;

class ClipSampler {
public:
    void Apply(Transform* root, const std::vector<AnimationEvaluation>& record);
    // One clip at one time, at full weight.
    static void SampleClip(const AnimationClip& clip, Transform* root, double time);

private:
    struct Slot {
        Transform* target;
        ClipTransformProperty property;
        float sum[4];
        float weight[4];
    };
    Slot& SlotFor(Transform* target, ClipTransformProperty property);
    std::vector<Slot> slots_;
};

}  // namespace vessa
