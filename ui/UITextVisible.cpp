#include "ui/UITextVisible.h"

#include "engine/core/GameObject.h"
#include "engine/ui/VertexHelper.h"

using namespace vessa;

BlankList& UITextVisible::EmptyStringList() {
    static auto* list = new BlankList({" ", "\t", "\r"});
    return *list;
}

void UITextVisible::set_visibleCharacterCount(int v) {
    if (v == m_VisibleCharacterCount) return;
    m_VisibleCharacterCount = v;
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void UITextVisible::ModifyMesh(VertexHelper& vh) {
    if (!IsActive()) return;
    if (!textComponent) textComponent = gameObject()->GetComponent<Text>();
    Text* text = textComponent.Get();
    if (!text) return;
    vh.GetUIVertexStream(stream_);
    out_.clear();
    const long long limit = static_cast<long long>(m_VisibleCharacterCount) * 6;
    layout_.Layout(*text);
    const std::u16string& s = layout_.chars();
    if (limit > 0 && !s.empty()) {
        const BlankList& blanks = EmptyStringList();
        const std::vector<int>& quadOf = layout_.quadOf();
        long long counted = 0;
        for (size_t idx = 0; idx < s.size() && counted < limit; ++idx) {
            counted += 6;
            const int quad = quadOf[idx];
            if (blanks.IsBlank(s[idx]) || quad < 0) continue;  // counts, draws nothing
            if (6 * static_cast<size_t>(quad) + 6 > stream_.size()) break;
            out_.insert(out_.end(), stream_.begin() + 6 * quad, stream_.begin() + 6 * quad + 6);
        }
    }
    vh.Clear();
    vh.AddUIVertexTriangleStream(out_);
}
