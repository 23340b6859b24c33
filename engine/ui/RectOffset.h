// Four edge distances (left, right, top, bottom) for padding, margins and borders.
#pragma once

#include "engine/math/Rect.h"

namespace vessa {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    constexpr RectOffset() = default;
    constexpr RectOffset(int l, int r, int t, int b) : left(l), right(r), top(t), bottom(b) {}
    constexpr int horizontal() const { return left + right; }
    constexpr int vertical() const { return top + bottom; }
    // Grows a rect by the offsets (y grows upwards in UI space, so top is added at yMax).
    constexpr Rect Add(const Rect& r) const {
        return Rect::MinMaxRect(r.xMin() - left, r.yMin() - bottom, r.xMax() + right, r.yMax() + top);
    }
    constexpr Rect Remove(const Rect& r) const {
        return Rect::MinMaxRect(r.xMin() + left, r.yMin() + bottom, r.xMax() - right, r.yMax() - top);
    }
};

constexpr bool operator==(const RectOffset& a, const RectOffset& b) {
    return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
}

}  // namespace vessa
