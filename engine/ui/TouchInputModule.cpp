#include "engine/ui/TouchInputModule.h"

#include "engine/input/Input.h"

namespace vessa {

void TouchInputModule::Process() {
    int n = Input::touchCount();
    for (int i = 0; i < n; ++i) {
        Touch touch = Input::GetTouch(i);
        bool pressed = false, released = false;
        PointerEventData* pointer = GetTouchPointerEventData(touch, pressed, released);
        ProcessTouchPress(*pointer, pressed, released);
        // A lifted finger keeps its data (it hovers nothing now), so the next tap of that finger
        // can count as a double click.
        if (!released) {
            ProcessMove(*pointer);
            ProcessDrag(*pointer);
        }
    }
}

}  // namespace vessa
