#include "ui/RichText.h"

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

// The link text's own stripping: style tags, then blanks (link markup stays).
TrackedText ReplaceRichText(const TrackedText& text, bool& ok) {
    static const auto* color = new BoundedRegex(u"<color=(.+?)>");
    static const auto* size = new BoundedRegex(u"<size=\\d+>");
    TrackedText s = text.WithoutMatches(*color, &ok);
    for (auto tag : {u"</color>", u"<b>", u"</b>", u"<i>"}) s = s.WithoutLiteral(tag);
    s = s.WithoutMatches(*size, &ok);
    for (auto tag : {u"</size>", u"</i>"}) s = s.WithoutLiteral(tag);
    return s.WithoutUnits(u"\n\t\r ");
}

// `text` with each link replaced by its shown text (group 2).
TrackedText WithoutLinkMarkup(const TrackedText& text, const BoundedRegex& re, bool& ok) {
    std::vector<BoundedRegex::Match> matches;
    if (!re.FindAll(text.text(), matches)) {
        ok = false;
        return text;
    }
    TrackedText out;
    int at = 0;
    for (const auto& m : matches) {
        out.Append(text, at, m.start);
        out.Append(text, m.groupStart[2], m.groupEnd[2]);
        at = m.end;
    }
    out.Append(text, at, text.size());
    return out;
}

// Restores a field when the scope ends, whichever way it ends.
template <class T>
struct RestoreOnExit {
    T& field;
    T value;
    ~RestoreOnExit() { field = std::move(value); }
};

}  // namespace

RichText::RichText() = default;

RichText::RichText(const RichText& o) : Text(o), bDrawUnderLine(o.bDrawUnderLine) {}

const BoundedRegex& RichText::hrefRegex() {
    static const auto* re =
        new BoundedRegex(u"<url=([^>\\n\\s]+)>(.*?)(</url>)", true);  // no destructor at exit
    return *re;
}

std::string RichText::GetRealText() const {
    if (m_Text == unscannable_) return m_Text;
    bool ok = true;
    std::string shown =
        utf::FromUtf16(WithoutLinkMarkup(TrackedText(utf::ToUtf16(m_Text)), hrefRegex(), ok).text());
    return ok ? shown : m_Text;
}

std::string RichText::NoLinks(const std::string& text) {
    mHrefInfos.clear();
    mTextBuilder.clear();
    shownCounted_.assign(utf::ToUtf16(text).size(), -1);
    return text;
}

std::string RichText::HrefFilter(const std::string& text) {
    if (text == unscannable_) return NoLinks(text);
    bool ok = true;
    TrackedText input(utf::ToUtf16(text));
    TrackedText s = ReplaceRichText(input, ok);
    mHrefInfos.clear();
    mTextBuilder.clear();
    TrackedText counted;
    std::vector<BoundedRegex::Match> matches;
    if (!hrefRegex().FindAll(s.text(), matches)) ok = false;
    int at = 0;
    for (const auto& m : matches) {
        counted.Append(s, at, m.start);
        HrefInfo info;
        info.url = utf::FromUtf16(s.text().substr(m.groupStart[1], m.GroupLength(1)));
        info.startIndex = counted.size() * 4;
        // An empty link has no last vertex: it ends where it starts and draws nothing.
        info.endIndex = std::max(info.startIndex, (counted.size() + m.GroupLength(2)) * 4 - 1);
        mHrefInfos.push_back(std::move(info));
        counted.Append(s, m.groupStart[2], m.groupEnd[2]);
        at = m.end;
    }
    counted.Append(s, at, s.size());
    mTextBuilder = counted.text();

    std::vector<int> countedOfInput = counted.IndexOfOrigin(input.size());
    TrackedText shown = WithoutLinkMarkup(input, hrefRegex(), ok);
    if (!ok) {
        // Past the work bound: no links, the markup shown as typed, and this text not scanned again.
        unscannable_ = text;
        BoundedRegex::LogBound("RichText", input.text().size());
        return NoLinks(text);
    }
    shownCounted_.resize(shown.size());
    for (int i = 0; i < shown.size(); ++i) shownCounted_[i] = countedOfInput[shown.origin()[i]];
    return utf::FromUtf16(shown.text());
}

void RichText::OnPopulateMesh(VertexHelper& vh) {
    orignalText = m_Text;
    {
        // A raw swap, not the setter: the setter would mark the graphic dirty again on every build.
        RestoreOnExit<std::string> restore{m_Text, orignalText};
        m_Text = HrefFilter(orignalText);
        Text::OnPopulateMesh(vh);
        countedOfQuad_.clear();
        if (!font()) return;
        RestoreOnExit<bool> ignore{m_DisableFontTextureRebuiltCallback, false};
        m_DisableFontTextureRebuiltCallback = true;
        RectTransform* rt = rectTransform();
        TextGenerationSettings settings = GetGenerationSettings(rt ? rt->rect().size() : Vector2::zero());
        CalcBoundsInfo(vh);
        if (bDrawUnderLine) AddUnderLine(vh, settings);
    }
}

void RichText::CalcBoundsInfo(VertexHelper& vh) {
    const std::vector<int>& source = cachedTextGenerator().quadSourceIndex();
    const int quads = std::min(static_cast<int>(source.size()), vh.currentVertCount() / 4);
    std::vector<int>& countedOfQuad = countedOfQuad_;
    countedOfQuad.assign(quads, -1);
    for (int q = 0; q < quads; ++q)
        if (source[q] >= 0 && source[q] < static_cast<int>(shownCounted_.size()))
            countedOfQuad[q] = shownCounted_[source[q]];
    UIVertex v;
    for (HrefInfo& info : mHrefInfos) {
        info.boxes.clear();
        const int first = info.startIndex / 4, end = (info.endIndex + 1) / 4;
        bool open = false;
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        auto close = [&] { info.boxes.push_back(Rect::MinMaxRect(minX, minY, maxX, maxY)); };
        for (int q = 0; q < quads; ++q) {
            if (countedOfQuad[q] < first || countedOfQuad[q] >= end) continue;
            // Every second vertex: top-left and bottom-right of each quad.
            for (int k : {0, 2}) {
                vh.PopulateUIVertex(v, q * 4 + k);
                const Vector3& p = v.position;
                if (!open) {
                    minX = maxX = p.x, minY = maxY = p.y;
                    open = true;
                } else if (p.x <= minX) {  // the link goes on on a new line
                    close();
                    minX = maxX = p.x, minY = maxY = p.y;
                } else {
                    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
                }
                info.color = v.color;
            }
        }
        if (open) close();  // a link none of whose characters is drawn gets no box
    }
}

void RichText::AddUnderLine(VertexHelper& vh, const TextGenerationSettings& settings) {
    UIVertex dash[4];
    LinkUnderline::DashQuad(settings, dash);
    for (const HrefInfo& info : mHrefInfos)
        for (const Rect& box : info.boxes)
            LinkUnderline::DrawUnderLineQuad(vh, dash, m_TempVerts, Vector3(box.x, box.y, 0),
                                             Vector3(box.x + box.width, box.y, 0), Color32(info.color),
                                             fontSize());
}

void RichText::OnPointerClick(PointerEventData& eventData) {
    if (!onHrefClick || mHrefInfos.empty()) return;
    Vector2 lp;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), eventData.position(),
                                                             eventData.pressEventCamera(), lp);
    for (const HrefInfo& info : mHrefInfos) {
        for (const Rect& box : info.boxes) {
            if (!box.Contains(lp)) continue;
            // Copies: the handler may change the text, rebuild the links or clear itself.
            VoidOnHrefClick handler = onHrefClick;
            std::string url = info.url;
            if (handler) handler(url, transform()->TransformPoint(Vector3(lp.x, lp.y, 0)));
            return;
        }
    }
}

float RichText::preferredWidth() const {
    return cachedTextGeneratorForLayout().GetPreferredWidth(GetRealText(),
                                                            GetGenerationSettings(Vector2::zero())) /
           pixelsPerUnit();
}

float RichText::preferredHeight() const {
    RectTransform* rt = rectTransform();
    Vector2 extents(rt ? rt->rect().width : 0, 0);
    return cachedTextGeneratorForLayout().GetPreferredHeight(GetRealText(), GetGenerationSettings(extents)) /
           pixelsPerUnit();
}

void RichText::OnDestroy() {
    onHrefClick = nullptr;
    Text::OnDestroy();
}
