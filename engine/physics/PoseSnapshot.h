// PoseSnapshot: a copy of the local poses along a transform's parent chain, so a cached world-space
// shape can tell cheaply whether its object (or any parent) moved since it was built. The engine's
// transforms keep no change counter, so the snapshot compares the stored local values; that costs a
// few loads per level and never computes a matrix. The first levels are stored inline, so the
// common shallow chain costs no extra memory access.
#pragma once

#include <array>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vessa {

class Transform;

class PoseSnapshot {
public:
    // True when `t` and its parents hold exactly the poses last captured (false before any capture).
    bool Matches(const Transform* t) const;
    // Records the current local poses of `t` and its parents.
    void Capture(const Transform* t);
    void Clear() {
        count_ = 0;
        deeper_.clear();
    }

private:
    struct Level {
        const Transform* transform;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    static constexpr size_t kInline = 2;
    const Level& At(size_t i) const { return i < kInline ? inline_[i] : deeper_[i - kInline]; }

    std::array<Level, kInline> inline_{};
    std::vector<Level> deeper_;
    size_t count_ = 0;
};

}  // namespace vessa
