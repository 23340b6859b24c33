// Base of the modules that drive pointers. Keeps one PointerEventData per pointer (touch fingers by
// id; the mouse buttons as -1 left, -2 right, -3 middle) and runs the pointer rules:
//   press: pointer down to the object under it or its nearest handler above; the click target is
//   the nearest click handler; a press on the same target within 0.3 s of the previous press counts
//   up clickCount, otherwise it restarts at 1; the nearest drag handler gets the potential drag;
//   move: enter/exit as the object under the pointer changes;
//   drag: begins when the pointer is pressed on a drag handler and has moved pixelDragThreshold
//   pixels from the press; once dragging, a press target other than the drag target gets pointer up
//   and cannot be clicked any more;
//   release: pointer up to the press target, a click when the release is over the same click target
//   and the press is still eligible, otherwise a drop on the object under the pointer when dragging;
//   then end drag. A finger that lifts also exits what it hovered; its data stays (keyed by finger
//   id), so quick taps count up clickCount as mouse clicks do.
#pragma once

#include <map>
#include <memory>

#include "engine/input/Touch.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/PointerEventData.h"

namespace vessa {

class PointerInputModule : public BaseInputModule {
    VESSA_OBJECT(PointerInputModule, BaseInputModule)
public:
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;
    static constexpr int kFakeTouchesId = -4;

    bool IsPointerOverGameObject(int pointerId) const override;
    // The pointer's data from the last processed frame, or none.
    PointerEventData* GetLastPointerEventData(int pointerId) const;

    struct MouseButtonEventData {
        PointerEventData::FramePressState buttonState = PointerEventData::FramePressState::NotChanged;
        PointerEventData* buttonData = nullptr;
        bool PressedThisFrame() const {
            return buttonState == PointerEventData::FramePressState::Pressed ||
                   buttonState == PointerEventData::FramePressState::PressedAndReleased;
        }
        bool ReleasedThisFrame() const {
            return buttonState == PointerEventData::FramePressState::Released ||
                   buttonState == PointerEventData::FramePressState::PressedAndReleased;
        }
    };
    struct MouseState {
        MouseButtonEventData left, right, middle;
    };

protected:
    PointerInputModule() = default;
    PointerInputModule(const PointerInputModule& o) : BaseInputModule(o) {}

    // True when the data was made now.
    bool GetPointerData(int id, PointerEventData*& data, bool create);
    void RemovePointerData(PointerEventData* data);
    PointerEventData* GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released);
    const MouseState& GetMousePointerEventData();
    void ProcessTouchPress(PointerEventData& pointerEvent, bool pressed, bool released);
    void ProcessMousePress(const MouseButtonEventData& data);
    void ProcessMove(PointerEventData& pointerEvent);
    void ProcessDrag(PointerEventData& pointerEvent);
    void ClearSelection();
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& pointerEvent);
    static bool ShouldStartDrag(const Vector2& pressPos, const Vector2& currentPos, float threshold,
                                bool useDragThreshold);
    void DeactivateModule() override { ClearSelection(); }

private:
    void Press(PointerEventData& pointerEvent, GameObject* currentOverGo);
    void Release(PointerEventData& pointerEvent, GameObject* currentOverGo);
    std::map<int, std::unique_ptr<PointerEventData>> pointers_;
    MouseState mouse_;
};

}  // namespace vessa
