// RichText: a text graphic whose text may hold clickable links, "<url=address>shown text</url>". It
// shows the text without the link markup, underlines each link in the colour of its last glyph and,
// on a click inside one of a link's boxes, calls onHrefClick(address, world point) for the first
// such link, once. Link ranges count the characters that remain after removing style tags, link
// markup, line breaks, tabs and spaces, four vertices per character (startIndex, endIndex = 4n - 1);
// quads are matched to those characters through the generator's per-quad source index, so a quad
// belongs to a link when the character it draws does.
//
// Link addresses come from whoever wrote the text, players included: a handler must check an
// address before acting on it. Main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Text.h"
#include "ui/BoundedRegex.h"

class RichText : public vessa::Text, public vessa::IPointerClickHandler {
    VESSA_OBJECT(RichText, vessa::Text)
public:
    using VoidOnHrefClick = std::function<void(const std::string& hefName, const vessa::Vector3& worldPoint)>;

    struct HrefInfo {
        int startIndex = 0;
        int endIndex = 0;
        std::string url;
        std::vector<vessa::Rect> boxes;
        vessa::Color color;
    };

    RichText();
    RichText(const RichText& o);

    static const BoundedRegex& hrefRegex();

    void SetOnHrefClick(VoidOnHrefClick handler) { onHrefClick = std::move(handler); }
    void ClearHrefClick() { onHrefClick = nullptr; }
    void OnPointerClick(vessa::PointerEventData& eventData) override;

    float preferredWidth() const override;
    float preferredHeight() const override;

    // The text without link markup (style tags kept).
    std::string GetRealText() const;
    const std::vector<HrefInfo>& hrefInfos() const { return mHrefInfos; }
    // Per quad of the last build's glyphs: the counted index of its character, -1 when not counted.
    const std::vector<int>& countedIndexOfQuad() const { return countedOfQuad_; }

    bool bDrawUnderLine = true;
    std::vector<HrefInfo> mHrefInfos;
    std::u16string mTextBuilder;
    VoidOnHrefClick onHrefClick;
    vessa::UIVertex m_TempVerts[4];
    std::string orignalText;

protected:
    void OnPopulateMesh(vessa::VertexHelper& vh) override;
    void OnDestroy() override;

private:
    std::string HrefFilter(const std::string& text);
    std::string NoLinks(const std::string& text);
    void CalcBoundsInfo(vessa::VertexHelper& vh);
    void AddUnderLine(vessa::VertexHelper& vh, const vessa::TextGenerationSettings& settings);

    // Counted (link) index of every character of the shown text, -1 for characters not counted.
    std::vector<int> shownCounted_;
    std::vector<int> countedOfQuad_;
    // The last text whose markup ran past the scan bound: built without links, not scanned again.
    std::string unscannable_;
};
