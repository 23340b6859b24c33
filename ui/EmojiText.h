// EmojiText: a text graphic for chat lines. Emoji codes ("{" letters and digits "}") found in the
// process-wide table are drawn as one square quad whose second texture coordinates (uv1) hold the
// code's atlas cell (the text's material draws such quads from the emoji atlas); the code's other
// characters draw nothing and the glyphs after it close the gap. Links in the markup of RichText
// are underlined and reported to onHrefClick. Glyphs can be widened (textOffsetX), spaced
// (paddingX) and lowered (textOffsetY).
//
// Three index spaces are kept apart and joined through the generator's per-quad source index: the
// generator lays out noHrefText; emoji positions are found in filterText; link ranges count the
// style-tag-free input with its link markup removed, spaces included (startIndex, endIndex = 4n).
// The ranges of the last GetNoHrefText are restored at every mesh build, so the shift past each
// emoji applies once per build. When the text's anchor is not on a whole pixel, the quads are built
// the same way and the whole mesh then moves by the rounding offset. Scaling follows one order for
// glyph and emoji quads: shift, then the canvas units, then spacing and offsets.
//
// Link addresses and emoji codes come from players: handlers must check addresses. Main thread;
// the table, patterns and builder are shared without locks.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Text.h"
#include "ui/BoundedRegex.h"

class EmojiText : public vessa::Text, public vessa::IPointerClickHandler {
    VESSA_OBJECT(EmojiText, vessa::Text)
public:
    using VoidOnHrefClick = std::function<void(const std::string& hefName, const vessa::Vector3& worldPoint)>;

    struct EmojiInfo {
        float x = 0, y = 0, size = 0;
        int len = 0;
    };
    struct HrefInfo {
        int originStartIndex = 0;
        int startIndex = 0;
        int endIndex = 0;
        std::string url;
        std::vector<vessa::Rect> boxes;
        vessa::Color color;
    };

    EmojiText();
    EmojiText(const EmojiText& o);

    static std::map<std::string, EmojiInfo>& EmojiIndex();
    static const BoundedRegex& s_HrefRegex();
    static const BoundedRegex& REGEX_TAGS();
    static std::u16string s_TextBuilder;
    static void AddEmojiInfo(const std::string& key, float x, float y, float size);
    static void RemoveEmojiInfo(const std::string& key);
    static void ClearEmojiInfo();
    // A pattern that does not compile throws (a script error for scripts).
    static void AddEmojiPatterns(const std::string& pattern);
    static void ClearEmojiPatterns();
    static int patternCount();
    // Whether the UTF-16 unit matches one of the patterns, tried in order.
    static bool IsEmojiCharacter(char16_t c);

    const std::string& text() const { return originText; }
    void set_text(const std::string& value) override;
    void UpdateTextContent(const std::string& value);
    void RefreshText() { UpdateTextContent(originText); }
    void ClearOnHrefClick() { onHrefClick = nullptr; }
    void OnPointerClick(vessa::PointerEventData& eventData) override;
    virtual std::string GetNoHrefText(const std::string& input);
    const std::vector<HrefInfo>& hrefInfos() const { return m_HrefInfos; }
    // Per quad of the last build (underlines excluded): the link-space index of its character, -1
    // when it has none.
    const std::vector<int>& linkIndexOfQuad() const { return quadLink_; }

    std::string originText;
    int emojiSize = 32;
    float emojiOffset = 0;
    float emojiScale = 3.3f;
    float paddingX = 0;
    float textOffsetX = 0;
    float textOffsetY = 0;
    bool bUseEmoji = true;
    bool bHrefUnderLine = true;
    std::string noHrefText;
    std::string filterText;
    vessa::UIVertex m_TempVerts[4];
    std::vector<HrefInfo> m_HrefInfos;
    VoidOnHrefClick onHrefClick;

protected:
    void Start() override;
    void OnPopulateMesh(vessa::VertexHelper& vh) override;
    void OnDestroy() override;

private:
    struct Walk;
    void FindEmojiPositions();
    void BuildQuads(vessa::VertexHelper& vh, const std::vector<vessa::UIVertex>& V, float units);
    void CalcBoundsInfo(vessa::VertexHelper& vh);

    // Per character of noHrefText: its index in filterText and in the link space (-1: none).
    std::vector<int> noHrefToFilter_;
    std::vector<int> noHrefToLink_;
    // The link ranges as GetNoHrefText made them.
    std::vector<std::pair<int, int>> savedRanges_;
    // Per quad of the built mesh: the link-space index of its character.
    std::vector<int> quadLink_;
    std::unordered_map<int, EmojiInfo> positions_;
    // The last text whose markup ran past the scan bound: built without links, not scanned again.
    std::string unscannable_;
};
