// A line through points (a stand-in: no line geometry is built): the points, in world or local space,
// and widths. Its bounds enclose the points, so a line is culled where it lies.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace vessa {

class LineRenderer : public Renderer {
    VESSA_OBJECT(LineRenderer, Renderer)
public:
    LineRenderer() = default;
    int positionCount() const { return static_cast<int>(points_.size()); }
    // Negative counts are taken as 0; new points are at the origin.
    void set_positionCount(int n) { points_.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
    // Out-of-range indexes are ignored (and read as the origin).
    void SetPosition(int i, const Vector3& p) {
        if (i >= 0 && i < positionCount()) points_[static_cast<size_t>(i)] = p;
    }
    Vector3 GetPosition(int i) const {
        return i >= 0 && i < positionCount() ? points_[static_cast<size_t>(i)] : Vector3();
    }
    void SetPositions(std::vector<Vector3> p) { points_ = std::move(p); }
    const std::vector<Vector3>& positions() const { return points_; }
    bool useWorldSpace() const { return world_; }
    void set_useWorldSpace(bool on) { world_ = on; }
    float startWidth() const { return startWidth_; }
    void set_startWidth(float w) { startWidth_ = w; }
    float endWidth() const { return endWidth_; }
    void set_endWidth(float w) { endWidth_ = w; }
    std::string drawSource() const override { return "Line"; }
    // World bounds: of the points themselves in world space, else through the object's pose.
    Bounds worldBounds() const;

protected:
    bool LocalBounds(Bounds* out) const override;

private:
    std::vector<Vector3> points_;
    bool world_ = true;
    float startWidth_ = 1, endWidth_ = 1;
};

}  // namespace vessa
