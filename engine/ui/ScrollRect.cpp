#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace vessa {

ScrollRect::ScrollRect(const ScrollRect& o)
    : UIBehaviour(o),
      content_(o.content_),
      viewport_(o.viewport_),
      horizontal_(o.horizontal_),
      vertical_(o.vertical_),
      movementType_(o.movementType_),
      elasticity_(o.elasticity_),
      inertia_(o.inertia_),
      decelerationRate_(o.decelerationRate_),
      scrollSensitivity_(o.scrollSensitivity_),
      onValueChanged_(o.onValueChanged_) {
    onValueChanged_.RemoveAllListeners();
}

RectTransform* ScrollRect::content() const { return content_.Get(); }
void ScrollRect::set_content(RectTransform* rt) { content_ = rt; }
RectTransform* ScrollRect::viewport() const { return viewport_.Get(); }
void ScrollRect::set_viewport(RectTransform* rt) { viewport_ = rt; }

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport_.Get()) return v;
    Transform* t = transform();
    return t && t->GetType().IsA(RectTransform::StaticType()) ? static_cast<RectTransform*>(t) : nullptr;
}

Bounds ScrollRect::ContentBounds() const {
    RectTransform* c = content_.Get();
    RectTransform* view = viewRect();
    if (!c || !view) return Bounds();
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    Matrix4x4 toView = view->worldToLocalMatrix();
    Vector3 mn(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity), mx = -mn;
    for (const Vector3& w : corners) {
        Vector3 p = toView.MultiplyPoint3x4(w);
        mn = Vector3::Min(mn, p);
        mx = Vector3::Max(mx, p);
    }
    Bounds b(mn, Vector3::zero());
    b.Encapsulate(mx);
    return b;
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    Rect vr = view ? view->rect() : Rect();
    viewBounds_ = Bounds(Vector3(vr.center().x, vr.center().y, 0), Vector3(vr.width, vr.height, 0));
    contentBounds_ = ContentBounds();
    RectTransform* c = content_.Get();
    if (!c) return;
    // Content smaller than the view is treated as view-sized, placed by its pivot.
    Vector3 size = contentBounds_.size(), pos = contentBounds_.center;
    Vector2 pivot = c->pivot();
    Vector3 excess = viewBounds_.size() - size;
    if (excess.x > 0) {
        pos.x -= excess.x * (pivot.x - 0.5f);
        size.x = viewBounds_.size().x;
    }
    if (excess.y > 0) {
        pos.y -= excess.y * (pivot.y - 0.5f);
        size.y = viewBounds_.size().y;
    }
    contentBounds_.center = pos;
    contentBounds_.SetSize(size);
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    Vector3 mn = contentBounds_.min(), mx = contentBounds_.max();
    if (horizontal_) {
        mn.x += delta.x;
        mx.x += delta.x;
        float maxOffset = viewBounds_.max().x - mx.x, minOffset = viewBounds_.min().x - mn.x;
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (vertical_) {
        mn.y += delta.y;
        mx.y += delta.y;
        float maxOffset = viewBounds_.max().y - mx.y, minOffset = viewBounds_.min().y - mn.y;
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize == 0) return 0;
    return (1 - (1 / ((std::fabs(over) * 0.55f / viewSize) + 1))) * viewSize * Mathf::Sign(over);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content_.Get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    if (!horizontal_) position.x = now.x;
    if (!vertical_) position.y = now.y;
    if (!position.Equals(now)) {
        c->set_anchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button() != PointerEventData::InputButton::Left) return;
    velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button() != PointerEventData::InputButton::Left || !IsActive() || !content_) return;
    UpdateBounds();
    pointerStartLocalCursor_ = Vector2::zero();
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position(), e.pressEventCamera(),
                                                             pointerStartLocalCursor_);
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button() != PointerEventData::InputButton::Left) return;
    dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button() != PointerEventData::InputButton::Left || !IsActive() || !content_) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position(), e.pressEventCamera(), local))
        return;
    UpdateBounds();
    Vector2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
    Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActive() || !content_) return;
    UpdateBounds();
    Vector2 delta = e.scrollDelta();
    delta.y *= -1;  // wheel down scrolls the content up
    if (vertical_ && !horizontal_) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    if (e.IsScrolling()) scrolling_ = true;
    Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
    if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - content_->anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.Get();
    if (!c) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::zero());
    if (!dragging_ && dt > 0 && (!offset.Equals(Vector2::zero()) || !velocity_.Equals(Vector2::zero()))) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType_ == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity_[axis];
                float smooth = scrolling_ ? elasticity_ * 3.0f : elasticity_;
                position[axis] = Mathf::SmoothDamp(c->anchoredPosition()[axis], c->anchoredPosition()[axis] + offset[axis],
                                                   speed, smooth, Mathf::Infinity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity_[axis] = speed;
            } else if (inertia_) {
                velocity_[axis] *= std::pow(decelerationRate_, dt);
                if (std::fabs(velocity_[axis]) < 1) velocity_[axis] = 0;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0;
            }
        }
        if (movementType_ == MovementType::Clamped) {
            offset = CalculateOffset(position - c->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0) {
        Vector2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10);
    }
    if (!(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        !c->anchoredPosition().Equals(prevPosition_)) {
        onValueChanged_.Invoke(normalizedPosition());
        prevPosition_ = c->anchoredPosition();
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
    }
    scrolling_ = false;
}

float ScrollRect::horizontalNormalizedPosition() {
    UpdateBounds();
    float cs = contentBounds_.size().x, vs = viewBounds_.size().x;
    if (cs <= vs || Mathf::Approximately(cs, vs)) return viewBounds_.min().x > contentBounds_.min().x ? 1.0f : 0.0f;
    return (viewBounds_.min().x - contentBounds_.min().x) / (cs - vs);
}

float ScrollRect::verticalNormalizedPosition() {
    UpdateBounds();
    float cs = contentBounds_.size().y, vs = viewBounds_.size().y;
    if (cs <= vs || Mathf::Approximately(cs, vs)) return viewBounds_.min().y > contentBounds_.min().y ? 1.0f : 0.0f;
    return (viewBounds_.min().y - contentBounds_.min().y) / (cs - vs);
}

Vector2 ScrollRect::normalizedPosition() { return Vector2(horizontalNormalizedPosition(), verticalNormalizedPosition()); }

void ScrollRect::set_normalizedPosition(const Vector2& p) {
    SetNormalizedPosition(p.x, 0);
    SetNormalizedPosition(p.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content_.Get();
    if (!c) return;
    UpdateBounds();
    float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    float contentMin = viewBounds_.min()[axis] - value * hidden;
    float newLocal = c->localPosition()[axis] + contentMin - contentBounds_.min()[axis];
    Vector3 local = c->localPosition();
    if (std::fabs(local[axis] - newLocal) > 0.01f) {
        local[axis] = newLocal;
        c->set_localPosition(local);
        velocity_[axis] = 0;
        UpdateBounds();
    }
}

void ScrollRect::OnEnable() { CanvasUpdateRegistry::EnsureInstalled(); }

void ScrollRect::OnDisable() {
    dragging_ = false;
    scrolling_ = false;
    velocity_ = Vector2::zero();
}

}  // namespace vessa
