// UIVirticalText: a text graphic set in columns: each line of the laid-out text becomes a column,
// the first line the leftmost, characters running downwards; every glyph is moved (not rotated)
// so it stays upright and keeps its size: its centre (x, y, z) goes to about (-y, -x, -z).
#pragma once

#include <vector>

#include "engine/ui/Text.h"

class UIVirticalText : public vessa::Text {
    VESSA_OBJECT(UIVirticalText, vessa::Text)
public:
    UIVirticalText() = default;
    UIVirticalText(const UIVirticalText&) = default;

protected:
    void OnPopulateMesh(vessa::VertexHelper& vh) override;

private:
    std::vector<vessa::UIVertex> stream_;
};
