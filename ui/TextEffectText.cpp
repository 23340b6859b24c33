#include "ui/TextEffectText.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextUtf.h"
#include "ui/TrackedText.h"

using namespace vessa;

const BoundedRegex& TextEffectText::REGEX_TAGS() {
    static const auto* re = new BoundedRegex(
        u"<b>|</b>|<i>|</i>|<size=.*?>|</size>|<color=.*?>|</color>|<material=.*?>|</material>");
    return *re;
}

void TextEffectText::Layout(const Text& text) {
    TrackedText s(utf::ToUtf16(text.text()));
    if (text.supportRichText() && text.text() != unscannable_) {
        bool ok = true;
        s = s.WithoutMatches(REGEX_TAGS(), &ok);
        if (!ok) {
            unscannable_ = text.text();  // its tags stay, and it is not scanned again
            BoundedRegex::LogBound("text effect", s.text().size());
        }
    }
    chars_ = s.text();
    RectTransform* rt = text.rectTransform();
    TextGenerationSettings settings = text.GetGenerationSettings(rt ? rt->rect().size() : Vector2::zero());
    // The tags are gone: a tag-like rest of the text is shown as typed, as in the mesh.
    generator_.Populate(utf::FromUtf16(chars_), settings);
    quadOf_.assign(chars_.size(), -1);
    const std::vector<int>& source = generator_.quadSourceIndex();
    for (size_t q = 0; q < source.size(); ++q)
        if (source[q] >= 0 && source[q] < static_cast<int>(quadOf_.size()))
            quadOf_[source[q]] = static_cast<int>(q);
}
