// ScrollRectAutoSlider: centres a clicked item inside a scroll view. A click on one of `button` (or
// CenterOnItem) marks its rectangle as the target; once `limitTime` has passed the view's normalised
// position is tweened over `limitTime` (the tween library's default ease) so that the target's
// centre meets the viewport's. A later request before the centring starts replaces the target
// without restarting the wait. On an axis where the content is not larger than the viewport there
// is nothing to scroll: that axis stays where it is. Script-visible (CenterOnItem, scrollRect,
// button, limitTime). Main thread.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

class ScrollRectAutoSlider : public vessa::Behaviour {
    VESSA_OBJECT(ScrollRectAutoSlider, vessa::Behaviour)
public:
    ScrollRectAutoSlider() = default;
    ScrollRectAutoSlider(const ScrollRectAutoSlider&) = default;

    vessa::Ref<vessa::ScrollRect> scrollRect;
    std::vector<vessa::Ref<vessa::Button>> button;
    vessa::Vector2 _newPosition;
    vessa::Vector2 _startPosition;
    float limitTime = 0.05f;
    vessa::Ref<vessa::RectTransform> contentTransform;
    vessa::Ref<vessa::RectTransform> viewPointTransform;
    vessa::Ref<vessa::RectTransform> target;
    bool isAuto = false;
    float timeCount = 0;

    void CenterOnItem(vessa::RectTransform* item);
    // The world position of a rectangle's centre.
    static vessa::Vector3 GetWidgetWorldPoint(vessa::RectTransform* rt);
    // A world point in the rectangle's local space.
    static vessa::Vector3 GetWorldPointInWidget(vessa::RectTransform* rt, const vessa::Vector3& world);

    // The last centring's tween (tests).
    const vessa::Tween& tween() const { return tween_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void TakeRects();
    vessa::Tween tween_;
};
