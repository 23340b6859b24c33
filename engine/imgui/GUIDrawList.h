// What the immediate-mode GUI drew, one command per control in call order: its kind, its rectangle
// on the screen (GUI pixels, top-left origin, after groups, windows, scroll views and GUI.matrix),
// its rectangle as the caller gave it, its text, style and colours, GUI.depth, and its state. The
// list of a frame is complete after that frame's Gui phase; tests read lastFrame().
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/imgui/GUIStyle.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace vessa {

enum class GUIDrawKind { Label, Button, Box, Toggle, TextField, Window, ScrollView };

struct GUIDrawCommand {
    GUIDrawKind kind = GUIDrawKind::Label;
    Rect rect;       // on the screen
    Rect localRect;  // as given
    std::string text;
    GUIStyle style;
    Color color = Color::white();  // GUI.color times GUI.contentColor
    Color backgroundColor = Color::white();
    int depth = 0;
    int controlId = 0;
    bool hover = false;   // the pointer is over it
    bool active = false;  // it holds the pointer (pressed)
    bool on = false;      // toggles: the value drawn
};

class GUIDrawList {
public:
    // The commands of the last finished GUI pass, and its frame number.
    static const std::vector<GUIDrawCommand>& lastFrame();
    static int lastFrameNumber();
    // The commands of the pass under way.
    static const std::vector<GUIDrawCommand>& current();
    // First command of the last pass with this kind and text, or none.
    static const GUIDrawCommand* Find(GUIDrawKind kind, std::string_view text);
};

}  // namespace vessa
