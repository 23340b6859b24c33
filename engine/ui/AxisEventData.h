// A navigation event: the axis input (arrow keys, "Horizontal" and "Vertical") and the direction
// it points.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/BaseEventData.h"

namespace vessa {

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

class AxisEventData : public BaseEventData {
public:
    explicit AxisEventData(EventSystem* eventSystem = nullptr) : BaseEventData(eventSystem) {}
    Vector2 moveVector() const { return moveVector_; }
    void set_moveVector(const Vector2& v) { moveVector_ = v; }
    MoveDirection moveDir() const { return moveDir_; }
    void set_moveDir(MoveDirection d) { moveDir_ = d; }

private:
    Vector2 moveVector_;
    MoveDirection moveDir_ = MoveDirection::None;
};

}  // namespace vessa
