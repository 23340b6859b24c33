#include "engine/physics/PoseSnapshot.h"

#include "engine/core/Transform.h"

namespace vessa {

namespace {
// Exact comparisons: any change at all must invalidate the cached shape.
bool Same(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
}  // namespace

bool PoseSnapshot::Matches(const Transform* t) const {
    if (count_ == 0) return false;
    size_t i = 0;
    for (; t; t = t->parent(), ++i) {
        if (i == count_) return false;
        const Level& l = At(i);
        if (l.transform != t || !Same(l.position, t->localPosition()) ||
            !l.rotation.Equals(t->localRotation()) || !Same(l.scale, t->localScale()))
            return false;
    }
    return i == count_;
}

void PoseSnapshot::Capture(const Transform* t) {
    Clear();
    for (; t; t = t->parent()) {
        Level l{t, t->localPosition(), t->localRotation(), t->localScale()};
        if (count_ < kInline) {
            inline_[count_] = l;
        } else {
            deeper_.push_back(l);
        }
        ++count_;
    }
}

}  // namespace vessa
