#include "ui/UITextSpacing.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/VertexHelper.h"

using namespace vessa;

BlankList& UITextSpacing::EmptyStringList() {
    static auto* list = new BlankList({" ", "\t"});
    return *list;
}

void UITextSpacing::set_offset(float v) {
    if (v == m_Offset) return;
    m_Offset = v;
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void UITextSpacing::ModifyMesh(VertexHelper& vh) {
    if (!IsActive()) return;
    if (!textComponent) textComponent = gameObject()->GetComponent<Text>();
    Text* text = textComponent.Get();
    if (!text) return;
    vh.GetUIVertexStream(stream_);
    layout_.Layout(*text);
    const std::u16string& s = layout_.chars();
    const std::vector<int>& quadOf = layout_.quadOf();
    const TextGenerator& gen = layout_.generator();
    const auto& lines = gen.lines();
    const float step = m_Offset * static_cast<float>(text->fontSize()) / 100.0f;
    const float a = (static_cast<int>(text->alignment()) % 3) * 0.5f;
    const BlankList& blanks = EmptyStringList();
    const int visible = gen.characterCountVisible();
    const int streamSize = static_cast<int>(stream_.size());
    bool stop = false;
    for (size_t k = 0; k < lines.size() && !stop; ++k) {
        const int start = std::min(static_cast<int>(s.size()), lines[k].startCharIdx);
        const int end = k + 1 < lines.size() ? std::min(static_cast<int>(s.size()), lines[k + 1].startCharIdx)
                                             : static_cast<int>(s.size());
        int count = std::max(0, end - start);  // characters of the line walked
        int c = count;
        bool cut = false;
        if (visible - start < c) {
            // The line runs past the last visible character (never a negative count).
            count = std::max(0, visible - start);
            c = count + 1;  // and a trailing space
            cut = true;
        }
        const bool endsBlank = end > start && (s[end - 1] == u' ' || s[end - 1] == u'\n');
        const float lineShift = a * step * ((endsBlank ? 1.0f : 0.0f) - static_cast<float>(c - 1));
        int g = 0;
        bool atStart = true;
        for (int idx = start; idx < start + count; ++idx) {
            const char16_t ch = s[idx];
            if (ch == u'\n') continue;
            if (blanks.IsBlank(ch)) {
                if (atStart) {
                    if (bEmptySpaceExtend && bStartEmptySpaceExtend) ++g;
                } else {
                    if (bEmptySpaceExtend) ++g;
                    atStart = false;
                }
                continue;
            }
            const int quad = quadOf[idx];
            if (quad < 0) continue;  // draws nothing (a control, a carriage return)
            if (6 * quad + 5 >= streamSize) {
                stop = true;
                break;
            }
            const float dx = lineShift + step * static_cast<float>(g);
            for (int v = 6 * quad; v < 6 * quad + 6; ++v) stream_[v].position.x += dx;
            atStart = false;
            ++g;
        }
        if (cut) stop = true;
    }
    vh.Clear();
    vh.AddUIVertexTriangleStream(stream_);
}
