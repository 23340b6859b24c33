// A font with a glyph atlas. The engine has one built-in font, "VessaSans" (GetDefault), with
// fixed, deterministic metrics: every glyph box is one em high (ascent 0.75 em above the baseline,
// descent 0.25 em below) and as wide as its advance: 0.25 em for spaces and narrow marks
// ("il.,;:!|'`"), 0.75 em for "mwMW@", one em for wide (CJK and full-width) characters, the em dash
// and tabs, 0.5 em for everything else.
//
// Glyphs are rasterised into a limited atlas on demand (RequestCharactersInTexture), one per
// character, pixel size and style, packed in rows in the order requested. The atlas starts at
// 64 x 64 pixels; when new glyphs do not fit it doubles (up to 4096 x 4096) and everything is
// packed again, so every glyph's texture coordinates change: textureRebuilt is raised then, once per
// request, and texts using the font must rebuild. When even the largest atlas is full, it is cleared
// down to the glyphs being requested.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIEvent.h"

namespace vessa {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

struct CharacterInfo {
    int index = 0;  // the character (code point)
    int size = 0;
    FontStyle style = FontStyle::Normal;
    int advance = 0;
    int glyphWidth = 0, glyphHeight = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;  // box relative to the pen on the baseline
    Vector2 uvBottomLeft, uvBottomRight, uvTopRight, uvTopLeft;
};

class Font : public Object {
    VESSA_OBJECT(Font, Object)
public:
    static constexpr float kAscent = 0.75f;
    static constexpr float kDescent = 0.25f;

    Font() : Font("VessaSans") {}
    explicit Font(std::string name);
    Font(const Font&) = default;

    // The built-in font of the current engine world (made on first use); null without a world.
    static Font* GetDefault();

    bool dynamic() const { return true; }
    // Nominal size, for texts that ask for size 0.
    int fontSize() const { return 16; }
    int lineHeight() const { return fontSize(); }
    // Advance of a character in em.
    static float Advance(char32_t c);
    static bool IsWide(char32_t c);
    // Printable characters have glyphs; controls and spaces have none.
    bool HasCharacter(char32_t c) const;

    // Makes sure the glyphs of `characters` (UTF-8) exist at `size` (0: nominal) and `style`.
    void RequestCharactersInTexture(const std::string& characters, int size = 0, FontStyle style = FontStyle::Normal);
    void RequestCharacters(const std::vector<char32_t>& characters, int size, FontStyle style);
    // False when the glyph is not in the atlas.
    bool GetCharacterInfo(char32_t c, CharacterInfo& info, int size = 0, FontStyle style = FontStyle::Normal) const;

    int atlasWidth() const { return atlasW_; }
    int atlasHeight() const { return atlasH_; }
    int glyphCount() const { return static_cast<int>(glyphs_.size()); }
    // Times the atlas was rebuilt (grown or cleared).
    int rebuildCount() const { return rebuilds_; }

    // Raised with the font whose atlas was rebuilt.
    static UIEvent<Font*>& textureRebuilt();

private:
    struct Glyph {
        char32_t c;
        int size;
        FontStyle style;
        int x = 0, y = 0, w = 0, h = 0;
    };
    using Key = std::tuple<char32_t, int, int>;
    bool Place(Glyph& g);  // next free spot; false when the atlas is full
    bool PackAll();
    void ResetShelf() { shelfX_ = shelfY_ = shelfH_ = 0; }

    std::vector<Glyph> glyphs_;
    std::map<Key, size_t> index_;
    int atlasW_ = 64, atlasH_ = 64;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    int rebuilds_ = 0;
};

}  // namespace vessa
