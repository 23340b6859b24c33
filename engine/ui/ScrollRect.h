// A scroll view: dragging or scrolling moves its content rectangle inside the viewport. Movement is
// unrestricted, elastic (the content may be pulled past its edges and springs back within about
// `elasticity` seconds) or clamped (it never leaves the view). With inertia the content keeps
// moving after a drag, slowing by decelerationRate per second. normalizedPosition is (0, 0) with
// the content's bottom-left at the view's bottom-left and (1, 1) at the top-right; onValueChanged
// reports it whenever the content moved or the view or content changed size (checked after the
// frame's updates, in LateUpdate).
#pragma once

#include "engine/math/Bounds.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace vessa {

class RectTransform;

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IEndDragHandler,
                   public IDragHandler,
                   public IScrollHandler {
    VESSA_OBJECT(ScrollRect, UIBehaviour)
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    class ScrollRectEvent : public UIEvent<Vector2> {};

    ScrollRect() = default;
    ScrollRect(const ScrollRect& o);

    RectTransform* content() const;
    void set_content(RectTransform* rt);
    RectTransform* viewport() const;
    void set_viewport(RectTransform* rt);
    // The viewport, or this object's own rectangle without one.
    RectTransform* viewRect() const;
    bool horizontal() const { return horizontal_; }
    void set_horizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void set_vertical(bool on) { vertical_ = on; }
    MovementType movementType() const { return movementType_; }
    void set_movementType(MovementType m) { movementType_ = m; }
    float elasticity() const { return elasticity_; }
    void set_elasticity(float e) { elasticity_ = e; }
    bool inertia() const { return inertia_; }
    void set_inertia(bool on) { inertia_ = on; }
    float decelerationRate() const { return decelerationRate_; }
    void set_decelerationRate(float r) { decelerationRate_ = r; }
    float scrollSensitivity() const { return scrollSensitivity_; }
    void set_scrollSensitivity(float s) { scrollSensitivity_ = s; }
    Vector2 velocity() const { return velocity_; }
    void set_velocity(const Vector2& v) { velocity_ = v; }
    ScrollRectEvent& onValueChanged() { return onValueChanged_; }

    Vector2 normalizedPosition();
    void set_normalizedPosition(const Vector2& p);
    float horizontalNormalizedPosition();
    void set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float verticalNormalizedPosition();
    void set_verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    void StopMovement() { velocity_ = Vector2::zero(); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    void UpdateBounds();
    Vector2 CalculateOffset(const Vector2& delta) const;
    static float RubberDelta(float overStretching, float viewSize);

private:
    Bounds ContentBounds() const;
    Ref<RectTransform> content_, viewport_;
    bool horizontal_ = true, vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 1;
    ScrollRectEvent onValueChanged_;

    Vector2 pointerStartLocalCursor_, contentStartPosition_, velocity_, prevPosition_;
    Bounds viewBounds_, contentBounds_, prevViewBounds_, prevContentBounds_;
    bool dragging_ = false, scrolling_ = false;
};

}  // namespace vessa
