#include "engine/physics/BoundsTree.h"

#include <algorithm>

namespace vessa {

void BoundsTree::Clear() {
    nodes_.clear();
    order_.clear();
    leaves_.clear();
}

void BoundsTree::FillLeaves(std::span<const Bounds> items) {
    leaves_.resize(order_.size());
    for (size_t k = 0; k < order_.size(); ++k)
        leaves_[k] = {items[order_[k]].min(), items[order_[k]].max(), order_[k]};
}

void BoundsTree::Build(std::span<const Bounds> items) {
    Clear();
    if (items.empty()) return;
    order_.resize(items.size());
    std::vector<Vector3> centres(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        order_[i] = static_cast<int32_t>(i);
        centres[i] = items[i].center;
    }
    nodes_.reserve(2 * (items.size() / kLeafSize + 1) + 1);
    nodes_.push_back({});
    BuildNode(0, items, 0, static_cast<int>(items.size()), centres);
    FillLeaves(items);
}

// Fills node `self` for order_[begin, end). Children are appended after their parent, which Refit's
// reverse sweep relies on. Only indices are held across the recursion: nodes_ grows under it.
void BoundsTree::BuildNode(int self, std::span<const Bounds> items, int begin, int end,
                           const std::vector<Vector3>& centres) {
    Vector3 mn = items[order_[begin]].min(), mx = items[order_[begin]].max();
    Vector3 cmn = centres[order_[begin]], cmx = cmn;
    for (int i = begin + 1; i < end; ++i) {
        mn = Vector3::Min(mn, items[order_[i]].min());
        mx = Vector3::Max(mx, items[order_[i]].max());
        cmn = Vector3::Min(cmn, centres[order_[i]]);
        cmx = Vector3::Max(cmx, centres[order_[i]]);
    }
    nodes_[self].min = mn;
    nodes_[self].max = mx;
    if (end - begin <= kLeafSize) {
        nodes_[self].first = begin;
        nodes_[self].count = end - begin;
        return;
    }
    Vector3 span = cmx - cmn;
    int axis = span.x >= span.y && span.x >= span.z ? 0 : (span.y >= span.z ? 1 : 2);
    int mid = begin + (end - begin) / 2;
    std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end,
                     [&](int32_t a, int32_t b) { return centres[a][axis] < centres[b][axis]; });
    int left = static_cast<int>(nodes_.size());
    nodes_.resize(nodes_.size() + 2);
    nodes_[self].first = left;
    nodes_[self].count = 0;
    BuildNode(left, items, begin, mid, centres);
    BuildNode(left + 1, items, mid, end, centres);
}

void BoundsTree::Refit(std::span<const Bounds> items) {
    if (items.size() != order_.size() || items.empty()) {
        Build(items);
        return;
    }
    FillLeaves(items);
    // Children always sit after their parent, so a reverse sweep sees children first.
    for (size_t k = nodes_.size(); k-- > 0;) {
        Node& n = nodes_[k];
        if (n.count > 0) {
            n.min = leaves_[n.first].min;
            n.max = leaves_[n.first].max;
            for (int i = 1; i < n.count; ++i) {
                n.min = Vector3::Min(n.min, leaves_[n.first + i].min);
                n.max = Vector3::Max(n.max, leaves_[n.first + i].max);
            }
        } else {
            n.min = Vector3::Min(nodes_[n.first].min, nodes_[n.first + 1].min);
            n.max = Vector3::Max(nodes_[n.first].max, nodes_[n.first + 1].max);
        }
    }
}

}  // namespace vessa
