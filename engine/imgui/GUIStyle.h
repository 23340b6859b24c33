// How an immediate-mode control looks: text colours per state, font size and style, alignment,
// padding and margin, fixed sizes, word wrap. CalcSize measures a content with the built-in font's
// metrics (see Font) plus the padding; a font size of 0 means 14.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/imgui/GUIContent.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace vessa {

struct GUIStyleState {
    Color textColor = Color::black();
    Ref<Texture> background;
};

class GUIStyle {
public:
    GUIStyle() = default;
    explicit GUIStyle(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }

    GUIStyleState normal, hover, active, focused, onNormal, onHover, onActive, onFocused;

    int fontSize() const { return fontSize_; }
    void set_fontSize(int s) { fontSize_ = s < 0 ? 0 : s; }
    FontStyle fontStyle() const { return fontStyle_; }
    void set_fontStyle(FontStyle s) { fontStyle_ = s; }
    TextAnchor alignment() const { return alignment_; }
    void set_alignment(TextAnchor a) { alignment_ = a; }
    bool wordWrap() const { return wordWrap_; }
    void set_wordWrap(bool on) { wordWrap_ = on; }
    bool richText() const { return richText_; }
    void set_richText(bool on) { richText_ = on; }
    RectOffset padding, margin, border, overflow;
    float fixedWidth() const { return fixedWidth_; }
    void set_fixedWidth(float w) { fixedWidth_ = w; }
    float fixedHeight() const { return fixedHeight_; }
    void set_fixedHeight(float h) { fixedHeight_ = h; }
    bool stretchWidth() const { return stretchWidth_; }
    void set_stretchWidth(bool on) { stretchWidth_ = on; }
    bool stretchHeight() const { return stretchHeight_; }
    void set_stretchHeight(bool on) { stretchHeight_ = on; }

    // The pixel size the text is drawn at.
    int effectiveFontSize() const { return fontSize_ > 0 ? fontSize_ : 14; }
    float lineHeight() const { return static_cast<float>(effectiveFontSize()); }
    // Size of the content: its widest line and its line count, plus the padding (fixed sizes win).
    Vector2 CalcSize(const GUIContent& content) const;
    // Height of the content wrapped at `width`.
    float CalcHeight(const GUIContent& content, float width) const;

    static const GUIStyle& none();

private:
    std::string name_;
    int fontSize_ = 0;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wordWrap_ = false;
    bool richText_ = true;
    float fixedWidth_ = 0, fixedHeight_ = 0;
    bool stretchWidth_ = true, stretchHeight_ = false;
};

}  // namespace vessa
