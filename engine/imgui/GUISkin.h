// The styles the immediate-mode controls use when none is given.
#pragma once

#include "engine/imgui/GUIStyle.h"

namespace vessa {

struct GUISkin {
    GUIStyle box{"box"};
    GUIStyle label{"label"};
    GUIStyle button{"button"};
    GUIStyle toggle{"toggle"};
    GUIStyle textField{"textfield"};
    GUIStyle window{"window"};
    GUIStyle scrollView{"scrollview"};

    GUISkin() {
        for (GUIStyle* s : {&box, &button, &window}) s->set_alignment(TextAnchor::UpperCenter);
        button.set_alignment(TextAnchor::MiddleCenter);
        for (GUIStyle* s : {&box, &label, &button, &toggle, &textField, &window}) s->normal.textColor = Color::white();
    }
};

}  // namespace vessa
