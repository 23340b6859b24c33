#include "ui/EmojiText.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/TextUtf.h"
#include "engine/ui/VertexHelper.h"
#include "ui/LinkUnderline.h"
#include "ui/TrackedText.h"

using namespace vessa;

namespace {

std::vector<std::unique_ptr<BoundedRegex>>& Patterns() {
    static auto* list = [] {
        auto* l = new std::vector<std::unique_ptr<BoundedRegex>>();  // no destructor at exit
        for (auto p : {u"\\p{Cs}", u"\\p{Co}", u"\\p{Cn}", u"[\\u2702-\\u27B0]"})
            l->push_back(std::make_unique<BoundedRegex>(p));
        return l;
    }();
    return *list;
}

bool IsCodeChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

template <class T>
struct RestoreOnExit {
    T& field;
    T value;
    ~RestoreOnExit() { field = std::move(value); }
};

}  // namespace

std::u16string EmojiText::s_TextBuilder;

EmojiText::EmojiText() = default;

EmojiText::EmojiText(const EmojiText& o)
    : Text(o),
      originText(o.originText),
      emojiSize(o.emojiSize),
      emojiOffset(o.emojiOffset),
      emojiScale(o.emojiScale),
      paddingX(o.paddingX),
      textOffsetX(o.textOffsetX),
      textOffsetY(o.textOffsetY),
      bUseEmoji(o.bUseEmoji),
      bHrefUnderLine(o.bHrefUnderLine) {}

std::map<std::string, EmojiText::EmojiInfo>& EmojiText::EmojiIndex() {
    static auto* table = new std::map<std::string, EmojiInfo>();
    return *table;
}

const BoundedRegex& EmojiText::s_HrefRegex() {
    static const auto* re = new BoundedRegex(u"<url=([^>\\n\\s]+)>(.*?)(</url>)", true);
    return *re;
}

const BoundedRegex& EmojiText::REGEX_TAGS() {
    static const auto* re = new BoundedRegex(
        u"<b>|</b>|<i>|</i>|<size=.*?>|</size>|<color=.*?>|</color>|<material=.*?>|</material>|\\r|\\n|\\t");
    return *re;
}

void EmojiText::AddEmojiInfo(const std::string& key, float x, float y, float size) {
    EmojiIndex()[key] = EmojiInfo{x, y, size, 0};
}

void EmojiText::RemoveEmojiInfo(const std::string& key) {
    EmojiIndex().erase(key);
}
void EmojiText::ClearEmojiInfo() {
    EmojiIndex().clear();
}

void EmojiText::AddEmojiPatterns(const std::string& pattern) {
    Patterns().push_back(std::make_unique<BoundedRegex>(utf::ToUtf16(pattern)));
}

void EmojiText::ClearEmojiPatterns() {
    Patterns().clear();
}
int EmojiText::patternCount() {
    return static_cast<int>(Patterns().size());
}

bool EmojiText::IsEmojiCharacter(char16_t c) {
    std::u16string one(1, c);
    for (const auto& p : Patterns())
        if (p->Matches(one)) return true;
    return false;
}

void EmojiText::set_text(const std::string& value) {
    if (value != originText) UpdateTextContent(value);
}

void EmojiText::UpdateTextContent(const std::string& value) {
    originText = value;
    noHrefText = GetNoHrefText(value);
    std::u16string shown = utf::ToUtf16(noHrefText);
    if (noHrefToLink_.size() != shown.size()) noHrefToLink_.assign(shown.size(), -1);  // an override's text
    bool ok = true;
    TrackedText filtered =
        value == unscannable_ ? TrackedText(shown) : TrackedText(shown).WithoutMatches(REGEX_TAGS(), &ok);
    if (!ok) {
        unscannable_ = value;
        BoundedRegex::LogBound("EmojiText", shown.size());
    }
    noHrefToFilter_ = filtered.IndexOfOrigin(static_cast<int>(shown.size()));
    filterText = utf::FromUtf16(filtered.text());
    m_Text = noHrefText;
    SetVerticesDirty();
    SetLayoutDirty();
}

std::string EmojiText::GetNoHrefText(const std::string& input) {
    m_HrefInfos.clear();
    savedRanges_.clear();
    s_TextBuilder.clear();
    TrackedText in(utf::ToUtf16(input));
    auto noLinks = [&] {
        m_HrefInfos.clear();
        savedRanges_.clear();
        s_TextBuilder.clear();
        noHrefToLink_.assign(in.size(), -1);
        return input;
    };
    if (input == unscannable_ && !input.empty()) return noLinks();
    std::vector<BoundedRegex::Match> matches;
    bool ok = true;

    TrackedText shown;
    if (!s_HrefRegex().FindAll(in.text(), matches)) ok = false;
    int at = 0;
    for (const auto& m : matches) {
        shown.Append(in, at, m.start);
        shown.Append(in, m.groupStart[2], m.groupEnd[2]);
        at = m.end;
    }
    shown.Append(in, at, in.size());

    TrackedText s = in.WithoutMatches(REGEX_TAGS(), &ok);
    TrackedText counted;
    if (!s_HrefRegex().FindAll(s.text(), matches)) ok = false;
    if (!ok) {
        // Past the work bound: no links, the markup shown as typed, and this text not scanned again.
        unscannable_ = input;
        BoundedRegex::LogBound("EmojiText", in.text().size());
        return noLinks();
    }
    at = 0;
    for (const auto& m : matches) {
        counted.Append(s, at, m.start);
        HrefInfo info;
        info.url = utf::FromUtf16(s.text().substr(m.groupStart[1], m.GroupLength(1)));
        info.originStartIndex = info.startIndex = counted.size() * 4;
        info.endIndex = (counted.size() + m.GroupLength(2)) * 4;
        savedRanges_.emplace_back(info.startIndex, info.endIndex);
        m_HrefInfos.push_back(std::move(info));
        counted.Append(s, m.groupStart[2], m.groupEnd[2]);
        at = m.end;
    }
    counted.Append(s, at, s.size());
    s_TextBuilder = counted.text();

    std::vector<int> linkOfInput = counted.IndexOfOrigin(in.size());
    noHrefToLink_.resize(shown.size());
    for (int i = 0; i < shown.size(); ++i) noHrefToLink_[i] = linkOfInput[shown.origin()[i]];
    return utf::FromUtf16(shown.text());
}

void EmojiText::Start() {
    Text::Start();
    UpdateTextContent(originText);
}

void EmojiText::FindEmojiPositions() {
    positions_.clear();
    if (!supportRichText() || !bUseEmoji || EmojiIndex().empty()) return;
    std::u16string f = utf::ToUtf16(filterText);
    for (size_t i = 0; i < f.size();) {
        if (f[i] != u'{') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < f.size() && IsCodeChar(f[j])) ++j;
        if (j == i + 1 || j >= f.size() || f[j] != u'}') {
            i = j > i + 1 ? j : i + 1;
            continue;
        }
        auto it = EmojiIndex().find(utf::FromUtf16(f.substr(i, j + 1 - i)));
        if (it != EmojiIndex().end()) {
            EmojiInfo e = it->second;
            e.len = static_cast<int>(j + 1 - i);
            positions_[static_cast<int>(i)] = e;
        }
        i = j + 1;
    }
}

void EmojiText::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    quadLink_.clear();
    if (!font()) return;
    FindEmojiPositions();
    // Every build starts from the ranges of the last GetNoHrefText.
    for (size_t k = 0; k < m_HrefInfos.size() && k < savedRanges_.size(); ++k) {
        m_HrefInfos[k].startIndex = savedRanges_[k].first;
        m_HrefInfos[k].endIndex = savedRanges_[k].second;
    }
    {
        RestoreOnExit<bool> ignore{m_DisableFontTextureRebuiltCallback, false};
        m_DisableFontTextureRebuiltCallback = true;
        RectTransform* rt = rectTransform();
        Rect rect = rt ? rt->rect() : Rect();
        TextGenerationSettings settings = GetGenerationSettings(rect.size());
        TextGenerator& gen = cachedTextGenerator();
        gen.PopulateWithErrors(m_Text, settings, gameObject());
        Vector2 anchor = GetTextAnchorPivot(alignment());
        Vector2 ref(rect.xMin() + rect.width * anchor.x, rect.yMin() + rect.height * anchor.y);
        Vector2 offset = PixelAdjustPoint(ref) - ref;
        BuildQuads(vh, gen.verts(), 1.0f / pixelsPerUnit());
        if (offset.x != 0 || offset.y != 0) {
            UIVertex v;
            for (int k = 0; k < vh.currentVertCount(); ++k) {
                vh.PopulateUIVertex(v, k);
                v.position.x += offset.x;
                v.position.y += offset.y;
                vh.SetUIVertex(v, k);
            }
        }
    }
    CalcBoundsInfo(vh);
    if (bHrefUnderLine && !m_HrefInfos.empty()) {
        RectTransform* rt = rectTransform();
        UIVertex dash[4];
        LinkUnderline::DashQuad(GetGenerationSettings(rt ? rt->rect().size() : Vector2::zero()), dash);
        for (const HrefInfo& info : m_HrefInfos)
            for (const Rect& box : info.boxes)
                LinkUnderline::DrawUnderLineQuad(vh, dash, m_TempVerts, Vector3(box.x, box.y, 0),
                                                 Vector3(box.x + box.width, box.y, 0), Color32(info.color),
                                                 fontSize());
    }
    positions_.clear();
}

void EmojiText::BuildQuads(VertexHelper& vh, const std::vector<UIVertex>& V, float units) {
    const TextGenerator& gen = cachedTextGenerator();
    const std::vector<int>& source = gen.quadSourceIndex();
    const std::vector<UILineInfo>& lines = gen.lines();
    const int quads = std::min(static_cast<int>(source.size()), static_cast<int>(V.size()) / 4);
    const int n = quads * 4;
    auto filterOf = [&](int q) {
        int s = source[q];
        return s >= 0 && s < static_cast<int>(noHrefToFilter_.size()) ? noHrefToFilter_[s] : -1;
    };
    auto linkOf = [&](int q) {
        int s = source[q];
        return s >= 0 && s < static_cast<int>(noHrefToLink_.size()) ? noHrefToLink_[s] : -1;
    };
    const bool emoji = supportRichText() && bUseEmoji && !positions_.empty();
    const bool spacing = textOffsetX != 0 || paddingX != 0;
    float shift = 0, carry = 0, acc = 0;
    size_t line = 0;
    UIVertex quad[4];
    for (int q = 0; q < quads;) {
        const int i = q * 4;
        // A new line begins where the generator says so (the quad's character is past the next line
        // start), not where the geometry suggests: glyph boxes of adjacent lines touch.
        bool newLine = false;
        while (line + 1 < lines.size() && source[q] >= lines[line + 1].startCharIdx) {
            ++line;
            newLine = true;
        }
        if (newLine) {
            acc = 0;
            shift = carry;
            carry = 0;
        }
        auto hit = emoji ? positions_.find(filterOf(q)) : positions_.end();
        if (hit != positions_.end()) {
            const EmojiInfo& E = hit->second;
            const int f0 = hit->first;
            int codeQuads = 1;  // the code's characters drawn as consecutive quads
            while (codeQuads < E.len && q + codeQuads < quads && filterOf(q + codeQuads) == f0 + codeQuads)
                ++codeQuads;
            const int link = linkOf(q);
            for (HrefInfo& info : m_HrefInfos) {
                if (link >= 0 && info.originStartIndex > link * 4) {
                    info.startIndex = std::max(0, info.startIndex - 4 * (E.len - 1));
                    info.endIndex = std::max(0, info.endIndex - 4 * (E.len - 1));
                }
            }
            UIVertex Q[4] = {V[i + 3], V[i + 2], V[i + 1],
                             V[i]};  // bottom-left, bottom-right, top-right, top-left
            const float w = (V[i + 1].position.x - V[i].position.x) * emojiScale;
            Q[1].position.x += w;
            Q[2].position.x += w;
            const float h =
                ((Q[2].position.x - Q[3].position.x) - (Q[2].position.y - Q[1].position.y)) * 0.5f;
            if (h != 0) {
                Q[0].position.y -= h;
                Q[1].position.y -= h;
                Q[2].position.y += h;
                Q[3].position.y += h;
            }
            float newShift = shift;
            int lastWrapped = -1;
            for (int m = codeQuads - 1; m >= 1; --m) {
                const int j = i + 4 * m;
                if (j + 3 < n && V[j + 3].position.y >= V[i + 3].position.y) {
                    newShift = shift + (V[j + 1].position.x - Q[2].position.x);
                    break;
                }
                lastWrapped = j;
            }
            const int next = (q + codeQuads) * 4;
            if (lastWrapped >= 0 && next < n) carry = V[next].position.x - V[lastWrapped].position.x;
            for (UIVertex& v : Q) {
                if (shift != 0) v.position.x -= shift;
                v.position = v.position * units;
            }
            if (spacing) {
                Q[0].position.x += acc;
                Q[3].position.x += acc;
                Q[1].position.x += acc + textOffsetX;
                Q[2].position.x += acc + textOffsetX;
                acc += textOffsetX + paddingX;
            }
            if (textOffsetY != 0) {
                Q[1].position.y -= textOffsetY;
                Q[0].position.y -= textOffsetY;
            }
            const float inset =
                emojiOffset + 0.5f * E.size / static_cast<float>(emojiSize != 0 ? emojiSize : 1);
            Q[0].uv1 = Vector2(E.x + inset, E.y + inset);
            Q[1].uv1 = Vector2(E.x + E.size - inset, E.y + inset);
            Q[2].uv1 = Vector2(E.x + E.size - inset, E.y + E.size - inset);
            Q[3].uv1 = Vector2(E.x + inset, E.y + E.size - inset);
            vh.AddUIVertexQuad(Q);
            quadLink_.push_back(link);
            shift = newShift;
            q += codeQuads;
            continue;
        }
        for (int k = 0; k < 4; ++k) {
            quad[k] = V[i + k];
            if (shift != 0) quad[k].position.x -= shift;
            quad[k].position = quad[k].position * units;
        }
        if (spacing) {
            quad[0].position.x += acc;
            quad[3].position.x += acc;
            quad[1].position.x += acc + textOffsetX;
            quad[2].position.x += acc + textOffsetX;
            acc += textOffsetX + paddingX;
        }
        if (textOffsetY != 0) {
            quad[2].position.y -= textOffsetY;
            quad[3].position.y -= textOffsetY;
        }
        vh.AddUIVertexQuad(quad);
        quadLink_.push_back(linkOf(q));
        ++q;
    }
}

void EmojiText::CalcBoundsInfo(VertexHelper& vh) {
    const int quads = std::min(static_cast<int>(quadLink_.size()), vh.currentVertCount() / 4);
    UIVertex v;
    for (size_t k = 0; k < m_HrefInfos.size(); ++k) {
        HrefInfo& info = m_HrefInfos[k];
        info.boxes.clear();
        const int first = info.originStartIndex / 4;
        const int end = k < savedRanges_.size() ? savedRanges_[k].second / 4 : first;
        bool open = false;
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        auto close = [&] { info.boxes.push_back(Rect::MinMaxRect(minX, minY, maxX, maxY)); };
        for (int q = 0; q < quads; ++q) {
            if (quadLink_[q] < first || quadLink_[q] >= end) continue;
            for (int c = 0; c < 4; ++c) {
                vh.PopulateUIVertex(v, q * 4 + c);
                const Vector3& p = v.position;
                if (!open) {
                    minX = maxX = p.x, minY = maxY = p.y;
                    open = true;
                } else if (p.x < minX) {  // the link goes on on a new line
                    close();
                    minX = maxX = p.x, minY = maxY = p.y;
                } else {
                    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
                }
                info.color = v.color;
            }
        }
        if (open) close();
    }
}

void EmojiText::OnPointerClick(PointerEventData& eventData) {
    if (!onHrefClick || m_HrefInfos.empty()) return;
    Vector2 lp;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), eventData.position(),
                                                             eventData.pressEventCamera(), lp);
    for (const HrefInfo& info : m_HrefInfos) {
        for (const Rect& box : info.boxes) {
            if (!box.Contains(lp)) continue;
            VoidOnHrefClick handler = onHrefClick;
            std::string url = info.url;
            if (handler) handler(url, transform()->TransformPoint(Vector3(lp.x, lp.y, 0)));
            return;
        }
    }
}

void EmojiText::OnDestroy() {
    onHrefClick = nullptr;
    Text::OnDestroy();
}
