// Private to engine/input: the one input state that Input reads and InputInjector writes.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace vessa::detail {

struct FingerRecord {
    Touch touch;
    double lastChange = 0;  // unscaled time of the last change
    int order = 0;          // when it began, for stable ordering
};

struct InputState {
    static constexpr int kMouseButtons = 7;

    std::map<int, FingerRecord> fingers;  // by finger id
    std::vector<Touch> touches;           // this frame's touches, in order of beginning
    int nextOrder = 0;
    bool multiTouch = true;
    bool simulateMouse = true;
    // Tap counting: a touch that begins soon after another ended near it continues its count.
    double lastTapTime = -1e9;
    Vector2 lastTapPos;
    int lastTapCount = 0;

    Vector2 mousePos;
    Vector2 mousePrev;
    Vector2 mouseDelta;
    Vector2 scroll;
    bool held[kMouseButtons] = {};
    bool down[kMouseButtons] = {};
    bool up[kMouseButtons] = {};

    std::set<int> keysHeld, keysDown, keysUp;
    std::string typed;

    // On-screen keyboard.
    bool kbActive = false;
    int kbStatus = 0;  // TouchScreenKeyboard::Status
    std::string kbText;
    Rect kbArea;
};

InputState& State();

}  // namespace vessa::detail
