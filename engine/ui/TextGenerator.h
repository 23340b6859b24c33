// Lays out a text with the built-in font's metrics and makes its glyph quads. Every character that
// shows (not a space, line break, control or rich-text tag, and on a line that is not truncated) gives
// one quad of four vertices: top-left, top-right, bottom-right, bottom-left (y up). Rich-text tags
// <b> <i> <size=n> <color=#rrggbb|#rrggbbaa|name> <material=n> (and their closing tags) change the
// style and give no quads; an unknown or malformed tag is shown as text.
//
// Lines break at line feeds and, when wrapping, before the word (or wide character) that would
// cross the right edge; a word longer than the line breaks between characters. Trailing spaces
// neither count nor wrap. Each line is as high as its largest character; lines follow each other
// at that height times lineSpacing. With vertical truncation only whole lines that fit are kept.
// Character indices (characters, lines) count UTF-16 code units of the text as given, tags
// included; characters has one entry per code unit plus one for the end. Positions are in pixels
// (layout units times scaleFactor), relative to the pivot of the generation extents.
//
// Since blanks, line breaks, controls and tags make no quads, quad k is not character k: code that
// maps characters to quads (link boxes, reveal counts, emoji) reads quadSourceIndex, which gives
// for every quad the UTF-16 index of the character it draws, in the text as given.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/ui/TextGenerationSettings.h"
#include "engine/ui/UIVertex.h"

namespace vessa {

class GameObject;

struct UICharInfo {
    Vector2 cursorPos;  // left edge and top of the character's line
    float charWidth = 0;
};

struct UILineInfo {
    int startCharIdx = 0;
    int height = 0;
    float topY = 0;
    float leading = 0;
};

class TextGenerator {
public:
    TextGenerator() = default;

    // Lays out `text`; false (with an error line for Populate WithErrors) without a font. A repeated
    // call with the same text and settings reuses the last result until Invalidate.
    bool Populate(const std::string& text, const TextGenerationSettings& settings);
    bool PopulateWithErrors(const std::string& text, const TextGenerationSettings& settings, GameObject* context);
    void Invalidate() { valid_ = false; }

    const std::vector<UIVertex>& verts() const { return verts_; }
    const std::vector<UICharInfo>& characters() const { return chars_; }
    const std::vector<UILineInfo>& lines() const { return lines_; }
    void GetVertices(std::vector<UIVertex>& out) const { out = verts_; }
    void GetCharacters(std::vector<UICharInfo>& out) const { out = chars_; }
    void GetLines(std::vector<UILineInfo>& out) const { out = lines_; }
    int vertexCount() const { return static_cast<int>(verts_.size()); }
    // One entry per quad (vertexCount / 4): the UTF-16 index of its character; ascending.
    const std::vector<int>& quadSourceIndex() const { return quadSource_; }
    int characterCount() const { return static_cast<int>(chars_.size()); }
    // Code units of the text on the lines that are shown.
    int characterCountVisible() const { return visibleChars_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    Rect rectExtents() const { return extents_; }
    int fontSizeUsedForBestFit() const { return bestFitSize_; }

    // Width of the widest line without wrapping / height of the text wrapped at the settings'
    // width, in pixels.
    float GetPreferredWidth(const std::string& text, const TextGenerationSettings& settings);
    float GetPreferredHeight(const std::string& text, const TextGenerationSettings& settings);

private:
    std::vector<UIVertex> verts_;
    std::vector<UICharInfo> chars_;
    std::vector<UILineInfo> lines_;
    std::vector<int> quadSource_;
    int visibleChars_ = 0;
    Rect extents_;
    int bestFitSize_ = 0;
    bool valid_ = false;
    std::string lastText_;
    TextGenerationSettings lastSettings_;
};

}  // namespace vessa
