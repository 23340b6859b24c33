// BoundsTree: a bounding-volume hierarchy over a list of axis-aligned boxes, the broad phase of the
// physics queries and of the navigation mesh. Items are addressed by their index in the list given
// to Build. Build splits at the median of the longest axis (leaves of at most four items), so the
// depth stays near log2(n) and the fixed traversal stack cannot overflow. Refit keeps the shape of
// the tree and only recomputes boxes, for items that moved. Queries call a visitor per candidate
// item; the ray walks take the visitor's limit by reference so a nearest-hit search can shrink it
// and prune the rest of the tree.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace vessa {

class BoundsTree {
public:
    void Build(std::span<const Bounds> items);
    // Same items (same count, same indices), new boxes.
    void Refit(std::span<const Bounds> items);
    void Clear();
    bool empty() const { return nodes_.empty(); }
    size_t itemCount() const { return leaves_.size(); }

    // Items whose box, grown by `inflate` on each side, the segment origin + t * dir (0 <= t <=
    // limit) touches. `dir` need not be normalised; t is in its units. visit(index, float& limit).
    template <class Visit>
    void Raycast(const Vector3& origin, const Vector3& dir, float limit, const Vector3& inflate,
                 Visit&& visit) const;
    // Items whose box overlaps `box`. visit(index).
    template <class Visit>
    void Overlap(const Bounds& box, Visit&& visit) const;
    // Items whose box lies within sqrt(bestSqr) of p, nearest boxes first; visit(index, float&
    // bestSqr) may shrink bestSqr.
    template <class Visit>
    void Nearest(const Vector3& p, float bestSqr, Visit&& visit) const;

private:
    struct Node {
        Vector3 min, max;
        int32_t first;  // leaf: first slot in order_; inner: index of the left child (right = first + 1)
        int32_t count;  // leaf: item count (> 0); inner: 0
    };
    static constexpr int kLeafSize = 4;
    static constexpr int kStackSize = 96;

    void FillLeaves(std::span<const Bounds> items);
    void BuildNode(int self, std::span<const Bounds> items, int begin, int end,
                   const std::vector<Vector3>& centres);
    static bool SegmentHitsBox(const Vector3& mn, const Vector3& mx, const Vector3& o, const Vector3& inv,
                               const bool* parallel, float limit, float& tEnter);
    static float SqrDistance(const Vector3& mn, const Vector3& mx, const Vector3& p);
    static float SqrDistance(const Node& n, const Vector3& p) { return SqrDistance(n.min, n.max, p); }

    struct Leaf {
        Vector3 min, max;  // the item's box
        int32_t item;
    };
    std::vector<Node> nodes_;
    std::vector<int32_t> order_;  // item indices, grouped by leaf (used while building)
    std::vector<Leaf> leaves_;    // parallel to order_
};

inline bool BoundsTree::SegmentHitsBox(const Vector3& mn, const Vector3& mx, const Vector3& o,
                                       const Vector3& inv, const bool* parallel, float limit, float& tEnter) {
    float t0 = 0.0f, t1 = limit;
    for (int a = 0; a < 3; ++a) {
        if (parallel[a]) {
            if (o[a] < mn[a] || o[a] > mx[a]) return false;
            continue;
        }
        float ta = (mn[a] - o[a]) * inv[a], tb = (mx[a] - o[a]) * inv[a];
        if (ta > tb) std::swap(ta, tb);
        if (ta > t0) t0 = ta;
        if (tb < t1) t1 = tb;
        if (t0 > t1) return false;
    }
    tEnter = t0;
    return true;
}

inline float BoundsTree::SqrDistance(const Vector3& mn, const Vector3& mx, const Vector3& p) {
    float d = 0.0f;
    for (int a = 0; a < 3; ++a) {
        float v = p[a] < mn[a] ? mn[a] - p[a] : (p[a] > mx[a] ? p[a] - mx[a] : 0.0f);
        d += v * v;
    }
    return d;
}

template <class Visit>
void BoundsTree::Raycast(const Vector3& origin, const Vector3& dir, float limit, const Vector3& inflate,
                         Visit&& visit) const {
    if (nodes_.empty() || !(limit >= 0.0f)) return;
    bool parallel[3];
    Vector3 inv;
    for (int a = 0; a < 3; ++a) {
        parallel[a] = dir[a] == 0.0f;
        inv[a] = parallel[a] ? 0.0f : 1.0f / dir[a];
    }
    struct Entry {
        int node;
        float t;
    };
    Entry stack[kStackSize];
    int top = 0;
    float t;
    if (!SegmentHitsBox(nodes_[0].min - inflate, nodes_[0].max + inflate, origin, inv, parallel, limit, t))
        return;
    stack[top++] = {0, t};
    while (top > 0) {
        Entry e = stack[--top];
        if (e.t > limit) continue;  // the limit shrank since this node was pushed
        const Node& n = nodes_[e.node];
        if (n.count > 0) {
            for (int i = 0; i < n.count; ++i) {
                const Leaf& leaf = leaves_[n.first + i];
                float ti;
                if (SegmentHitsBox(leaf.min - inflate, leaf.max + inflate, origin, inv, parallel, limit, ti))
                    visit(static_cast<int>(leaf.item), limit);
            }
            continue;
        }
        float tl, tr;
        const Node& l = nodes_[n.first];
        const Node& r = nodes_[n.first + 1];
        bool hl = SegmentHitsBox(l.min - inflate, l.max + inflate, origin, inv, parallel, limit, tl);
        bool hr = SegmentHitsBox(r.min - inflate, r.max + inflate, origin, inv, parallel, limit, tr);
        // Push the farther child first so the nearer one is visited first.
        if (hl && hr) {
            if (tl <= tr) {
                stack[top++] = {n.first + 1, tr};
                stack[top++] = {n.first, tl};
            } else {
                stack[top++] = {n.first, tl};
                stack[top++] = {n.first + 1, tr};
            }
        } else if (hl) {
            stack[top++] = {n.first, tl};
        } else if (hr) {
            stack[top++] = {n.first + 1, tr};
        }
    }
}

template <class Visit>
void BoundsTree::Overlap(const Bounds& box, Visit&& visit) const {
    if (nodes_.empty()) return;
    Vector3 mn = box.min(), mx = box.max();
    auto overlaps = [&](const auto& n) {
        return n.min.x <= mx.x && n.max.x >= mn.x && n.min.y <= mx.y && n.max.y >= mn.y && n.min.z <= mx.z &&
               n.max.z >= mn.z;
    };
    int stack[kStackSize];
    int top = 0;
    if (overlaps(nodes_[0])) stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes_[stack[--top]];
        if (n.count > 0) {
            for (int i = 0; i < n.count; ++i)
                if (overlaps(leaves_[n.first + i])) visit(static_cast<int>(leaves_[n.first + i].item));
            continue;
        }
        if (overlaps(nodes_[n.first])) stack[top++] = n.first;
        if (overlaps(nodes_[n.first + 1])) stack[top++] = n.first + 1;
    }
}

template <class Visit>
void BoundsTree::Nearest(const Vector3& p, float bestSqr, Visit&& visit) const {
    if (nodes_.empty() || !(bestSqr >= 0.0f)) return;
    struct Entry {
        int node;
        float d;
    };
    Entry stack[kStackSize];
    int top = 0;
    float d0 = SqrDistance(nodes_[0], p);
    if (d0 > bestSqr) return;
    stack[top++] = {0, d0};
    while (top > 0) {
        Entry e = stack[--top];
        if (e.d > bestSqr) continue;
        const Node& n = nodes_[e.node];
        if (n.count > 0) {
            for (int i = 0; i < n.count; ++i) {
                const Leaf& leaf = leaves_[n.first + i];
                if (SqrDistance(leaf.min, leaf.max, p) <= bestSqr)
                    visit(static_cast<int>(leaf.item), bestSqr);
            }
            continue;
        }
        float dl = SqrDistance(nodes_[n.first], p), dr = SqrDistance(nodes_[n.first + 1], p);
        if (dl <= dr) {
            if (dr <= bestSqr) stack[top++] = {n.first + 1, dr};
            if (dl <= bestSqr) stack[top++] = {n.first, dl};
        } else {
            if (dl <= bestSqr) stack[top++] = {n.first, dl};
            if (dr <= bestSqr) stack[top++] = {n.first + 1, dr};
        }
    }
}

}  // namespace vessa
