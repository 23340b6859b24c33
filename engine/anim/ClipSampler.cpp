#include "engine/anim/ClipSampler.h"

#include "engine/core/Transform.h"

namespace vessa {

ClipSampler::Slot& ClipSampler::SlotFor(Transform* target, ClipTransformProperty property) {
    for (auto& s : slots_)
        if (s.target == target && s.property == property) return s;
    slots_.push_back({target, property, {0, 0, 0, 0}, {0, 0, 0, 0}});
    return slots_.back();
}

void ClipSampler::Apply(Transform* root, const std::vector<AnimationEvaluation>& record) {
    if (!root) return;
    slots_.clear();  // keeps its capacity
    for (const AnimationEvaluation& e : record) {
        const AnimationClip* clip = e.clip.Get();
        if (!clip || !(e.weight > 0)) continue;
        float t = clip->WrapTime(e.time);
        for (const AnimationClipCurve& c : clip->curves()) {
            if (c.transformProperty == ClipTransformProperty::None) continue;
            Transform* target = c.path.empty() ? root : root->Find(c.path);
            if (!target) continue;
            Slot& s = SlotFor(target, c.transformProperty);
            s.sum[c.component] += e.weight * c.curve.Evaluate(t);
            s.weight[c.component] += e.weight;
        }
    }
    for (const Slot& s : slots_) {
        Transform* tr = s.target;
        auto blend = [&](int i, float current) { return s.weight[i] > 0 ? s.sum[i] / s.weight[i] : current; };
        switch (s.property) {
            case ClipTransformProperty::LocalPosition: {
                Vector3 v = tr->localPosition();
                tr->set_localPosition(Vector3(blend(0, v.x), blend(1, v.y), blend(2, v.z)));
                break;
            }
            case ClipTransformProperty::LocalScale: {
                Vector3 v = tr->localScale();
                tr->set_localScale(Vector3(blend(0, v.x), blend(1, v.y), blend(2, v.z)));
                break;
            }
            case ClipTransformProperty::LocalEulerAngles: {
                Vector3 v = tr->localEulerAngles();
                tr->set_localEulerAngles(Vector3(blend(0, v.x), blend(1, v.y), blend(2, v.z)));
                break;
            }
            case ClipTransformProperty::LocalRotation: {
                Quaternion q = tr->localRotation();
                tr->set_localRotation(Quaternion(blend(0, q.x), blend(1, q.y), blend(2, q.z), blend(3, q.w)));
                break;
            }
            case ClipTransformProperty::None:
                break;
        }
    }
}

void ClipSampler::SampleClip(const AnimationClip& clip, Transform* root, double time) {
    ClipSampler sampler;
    std::vector<AnimationEvaluation> one{{Ref<AnimationClip>(const_cast<AnimationClip*>(&clip)), time, 1.0f}};
    sampler.Apply(root, one);
}

}  // namespace vessa
