// The state of one pointer (a finger, or a mouse button) as the input module tracks it and hands it
// to handlers: where it is and was pressed, what it hovers, presses and drags, the raycast hits at
// the press and now, the click count, and whether it is dragging. Objects are weak: a destroyed
// object reads as none.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/BaseEventData.h"
#include "engine/ui/RaycastResult.h"

namespace vessa {

class Camera;

class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };
    enum class FramePressState { Pressed = 0, Released = 1, PressedAndReleased = 2, NotChanged = 3 };

    explicit PointerEventData(EventSystem* eventSystem = nullptr) : BaseEventData(eventSystem) {}

    GameObject* pointerEnter() const { return pointerEnter_.Get(); }
    void set_pointerEnter(GameObject* go) { pointerEnter_ = go; }
    // Setting a new pressed object remembers the previous one as lastPress.
    GameObject* pointerPress() const { return pointerPress_.Get(); }
    void set_pointerPress(GameObject* go);
    GameObject* lastPress() const { return lastPress_.Get(); }
    GameObject* rawPointerPress() const { return rawPointerPress_.Get(); }
    void set_rawPointerPress(GameObject* go) { rawPointerPress_ = go; }
    GameObject* pointerDrag() const { return pointerDrag_.Get(); }
    void set_pointerDrag(GameObject* go) { pointerDrag_ = go; }
    const RaycastResult& pointerCurrentRaycast() const { return currentRaycast_; }
    void set_pointerCurrentRaycast(const RaycastResult& r) { currentRaycast_ = r; }
    const RaycastResult& pointerPressRaycast() const { return pressRaycast_; }
    void set_pointerPressRaycast(const RaycastResult& r) { pressRaycast_ = r; }
    // Objects under the pointer that were sent an enter event, innermost first.
    std::vector<Ref<GameObject>>& hovered() { return hovered_; }
    const std::vector<Ref<GameObject>>& hovered() const { return hovered_; }

    bool eligibleForClick() const { return eligibleForClick_; }
    void set_eligibleForClick(bool on) { eligibleForClick_ = on; }
    int pointerId() const { return pointerId_; }
    void set_pointerId(int id) { pointerId_ = id; }
    Vector2 position() const { return position_; }
    void set_position(const Vector2& p) { position_ = p; }
    Vector2 delta() const { return delta_; }
    void set_delta(const Vector2& d) { delta_ = d; }
    Vector2 pressPosition() const { return pressPosition_; }
    void set_pressPosition(const Vector2& p) { pressPosition_ = p; }
    float clickTime() const { return clickTime_; }
    void set_clickTime(float t) { clickTime_ = t; }
    int clickCount() const { return clickCount_; }
    void set_clickCount(int n) { clickCount_ = n; }
    Vector2 scrollDelta() const { return scrollDelta_; }
    void set_scrollDelta(const Vector2& d) { scrollDelta_ = d; }
    bool useDragThreshold() const { return useDragThreshold_; }
    void set_useDragThreshold(bool on) { useDragThreshold_ = on; }
    bool dragging() const { return dragging_; }
    void set_dragging(bool on) { dragging_ = on; }
    InputButton button() const { return button_; }
    void set_button(InputButton b) { button_ = b; }

    // The camera of the raycaster behind the current / press hit (none for overlay canvases).
    Camera* enterEventCamera() const;
    Camera* pressEventCamera() const;
    bool IsPointerMoving() const { return delta_.sqrMagnitude() > 0; }
    bool IsScrolling() const { return scrollDelta_.sqrMagnitude() > 0; }
    std::string ToString() const;

private:
    Ref<GameObject> pointerEnter_, pointerPress_, lastPress_, rawPointerPress_, pointerDrag_;
    RaycastResult currentRaycast_, pressRaycast_;
    std::vector<Ref<GameObject>> hovered_;
    bool eligibleForClick_ = false;
    int pointerId_ = -1;
    Vector2 position_, delta_, pressPosition_, scrollDelta_;
    float clickTime_ = 0;
    int clickCount_ = 0;
    bool useDragThreshold_ = true;
    bool dragging_ = false;
    InputButton button_ = InputButton::Left;
};

}  // namespace vessa
