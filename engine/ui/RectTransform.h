// The transform of a UI element: a rectangle placed relative to its parent's rectangle. The anchors
// (anchorMin, anchorMax, as fractions of the parent's rectangle) mark a reference area; the element's
// rectangle is that area grown by sizeDelta, and its pivot sits at anchoredPosition from the anchor
// reference point (the anchors interpolated by the pivot). rect is the rectangle in the element's
// own space, with the pivot at the origin.
//
// The anchored values are what is kept: when a parent's rectangle changes, the children's local
// positions follow. A local position set through Transform (or a world position) is taken over into
// anchoredPosition the next time the rectangle is read. Under a parent that is not a rectangle the
// parent's rectangle counts as a zero rectangle at the origin.
#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace vessa {

class RectTransform : public Transform {
    VESSA_OBJECT(RectTransform, Transform)
public:
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    Vector2 anchorMin() const { return anchorMin_; }
    void set_anchorMin(const Vector2& v);
    Vector2 anchorMax() const { return anchorMax_; }
    void set_anchorMax(const Vector2& v);
    Vector2 pivot() const { return pivot_; }
    void set_pivot(const Vector2& v);
    Vector2 anchoredPosition() const;
    void set_anchoredPosition(const Vector2& v);
    Vector3 anchoredPosition3D() const;
    void set_anchoredPosition3D(const Vector3& v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void set_sizeDelta(const Vector2& v);
    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    void set_offsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void set_offsetMax(const Vector2& v);

    Rect rect() const;
    // Corners in local / world space: bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;

    // Size along an axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, `inset` from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Re-applies the anchored values to the local positions of this element and its subtree.
    void ForceUpdateRectTransforms();

    // The parent's rectangle (a zero rectangle under a plain transform or at the root).
    Rect parentRect() const;

protected:
    void OnTransformParentChanged() override;

private:
    // Takes over a local position that was set from outside.
    void Sync() const;
    // Writes the local position from the anchored values.
    void Apply();
    // Runs `mutate` on this element's layout; keeps the subtree's anchored values and tells the
    // UI components whose rectangle changed size.
    template <class F>
    void Change(F&& mutate, bool forceNotify = false);
    void NotifyDimensions();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_;
    mutable Vector3 lastLocal_;  // the local position this element last wrote or took over
    mutable bool synced_ = false;
};

}  // namespace vessa
