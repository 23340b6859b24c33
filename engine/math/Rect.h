// Rect: an axis-aligned 2D rectangle given by its minimum corner (x, y) and its size. Width and height
// may be negative (an "inverted" rect); the x/y min/max accessors then still report the stored edges.
// Contains includes the minimum edges and excludes the maximum ones.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace vessa {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    // Moving one edge keeps the opposite edge where it is.
    constexpr void SetXMin(float v) { width = xMax() - v, x = v; }
    constexpr void SetYMin(float v) { height = yMax() - v, y = v; }
    constexpr void SetXMax(float v) { width = v - x; }
    constexpr void SetYMax(float v) { height = v - y; }

    constexpr Vector2 position() const { return {x, y}; }
    constexpr void SetPosition(const Vector2& p) { x = p.x, y = p.y; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr void SetSize(const Vector2& s) { width = s.x, height = s.y; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    // Moves the rect so its centre is c; the size stays.
    constexpr void SetCenter(const Vector2& c) { x = c.x - width / 2.0f, y = c.y - height / 2.0f; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    constexpr bool Contains(const Vector2& p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    // With allowInverse, a rect of negative width or height is treated as its normalised form.
    constexpr bool Contains(const Vector3& p, bool allowInverse) const {
        return (allowInverse ? Normalized(*this) : *this).Contains(Vector2(p.x, p.y));
    }
    // True when the interiors overlap; rects that only touch along an edge do not.
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    constexpr bool Overlaps(const Rect& o, bool allowInverse) const {
        if (!allowInverse) return Overlaps(o);
        return Normalized(*this).Overlaps(Normalized(o));
    }

private:
    static constexpr Rect Normalized(Rect r) {
        if (r.width < 0) r.x += r.width, r.width = -r.width;
        if (r.height < 0) r.y += r.height, r.height = -r.height;
        return r;
    }
};

// Exact comparison, as the engine compares rects.
constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace vessa
