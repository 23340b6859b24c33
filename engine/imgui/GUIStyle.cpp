#include "engine/imgui/GUIStyle.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/TextUtf.h"

namespace vessa {

namespace {
// Width of each line of `text` at `size` pixels, with the built-in font's advances.
std::vector<float> LineWidths(const std::string& text, int size) {
    std::vector<float> widths{0};
    for (char32_t c : utf::ToUtf32(text)) {
        if (c == U'\n') {
            widths.push_back(0);
            continue;
        }
        if (c >= 0x20 || c == U'\t') widths.back() += Font::Advance(c) * size;
    }
    return widths;
}
}  // namespace

const GUIStyle& GUIStyle::none() {
    static const GUIStyle style("none");
    return style;
}

Vector2 GUIStyle::CalcSize(const GUIContent& content) const {
    int size = effectiveFontSize();
    auto widths = LineWidths(content.text, size);
    float w = *std::max_element(widths.begin(), widths.end()) + padding.horizontal();
    float h = static_cast<float>(widths.size()) * size + padding.vertical();
    if (fixedWidth_ > 0) w = fixedWidth_;
    if (fixedHeight_ > 0) h = fixedHeight_;
    return Vector2(w, h);
}

float GUIStyle::CalcHeight(const GUIContent& content, float width) const {
    if (fixedHeight_ > 0) return fixedHeight_;
    int size = effectiveFontSize();
    float inner = width - padding.horizontal();
    int lines = 0;
    for (float w : LineWidths(content.text, size)) {
        int n = 1;
        if (wordWrap_ && inner > 0 && w > inner) n = static_cast<int>(std::ceil(w / inner));
        lines += n;
    }
    return static_cast<float>(lines) * size + padding.vertical();
}

}  // namespace vessa
