#include "engine/ui/Font.h"

#include <cmath>
#include <string_view>

#include "engine/core/World.h"
#include "engine/ui/TextUtf.h"

namespace vessa {

namespace {
constexpr int kPad = 1;
constexpr int kMaxAtlas = 4096;
}  // namespace

Font::Font(std::string name) { set_name(std::move(name)); }

Font* Font::GetDefault() {
    static Ref<Font> font;
    static World* world = nullptr;
    World* w = World::Current();
    if (!w) return nullptr;
    if (!font || world != w) {
        font = Object::New<Font>("VessaSans");
        world = w;
    }
    return font.Get();
}

UIEvent<Font*>& Font::textureRebuilt() {
    static UIEvent<Font*> event;
    return event;
}

bool Font::IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

float Font::Advance(char32_t c) {
    static constexpr std::u32string_view narrow = U"il.,;:!|'`";
    static constexpr std::u32string_view wide = U"mwMW@";
    if (c == U' ' || c == 0xA0) return 0.25f;
    if (c == U'\t' || c == 0x2014 || IsWide(c)) return 1.0f;
    if (narrow.find(c) != std::u32string_view::npos) return 0.25f;
    if (wide.find(c) != std::u32string_view::npos) return 0.75f;
    return 0.5f;
}

bool Font::HasCharacter(char32_t c) const { return c > 0x20 && c != 0x7F && c != 0xA0 && !(c >= 0x80 && c < 0xA0); }

bool Font::Place(Glyph& g) {
    if (shelfX_ + g.w > atlasW_) {
        shelfY_ += shelfH_ + kPad;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (g.w > atlasW_ || shelfY_ + g.h > atlasH_) return false;
    g.x = shelfX_;
    g.y = shelfY_;
    shelfX_ += g.w + kPad;
    if (g.h > shelfH_) shelfH_ = g.h;
    return true;
}

bool Font::PackAll() {
    ResetShelf();
    for (Glyph& g : glyphs_)
        if (!Place(g)) return false;
    return true;
}

void Font::RequestCharactersInTexture(const std::string& characters, int size, FontStyle style) {
    std::u32string cps = utf::ToUtf32(characters);
    RequestCharacters(std::vector<char32_t>(cps.begin(), cps.end()), size, style);
}

void Font::RequestCharacters(const std::vector<char32_t>& characters, int size, FontStyle style) {
    if (size <= 0) size = fontSize();
    bool rebuilt = false;
    std::vector<Glyph> added;
    for (char32_t c : characters) {
        if (!HasCharacter(c)) continue;
        Key key{c, size, static_cast<int>(style)};
        if (index_.count(key)) continue;
        Glyph g{c, size, style};
        g.w = std::max(1, static_cast<int>(std::ceil(Advance(c) * size)));
        g.h = size;
        index_[key] = glyphs_.size();
        glyphs_.push_back(g);
        added.push_back(g);
        if (Place(glyphs_.back())) continue;
        // Full: grow and pack everything again, or as a last resort start over with this request.
        rebuilt = true;
        bool packed = false;
        while (!packed && (atlasW_ < kMaxAtlas || atlasH_ < kMaxAtlas)) {
            if (atlasW_ <= atlasH_) {
                atlasW_ *= 2;
            } else {
                atlasH_ *= 2;
            }
            packed = PackAll();
        }
        if (!packed) {
            glyphs_ = added;
            index_.clear();
            for (size_t i = 0; i < glyphs_.size(); ++i)
                index_[{glyphs_[i].c, glyphs_[i].size, static_cast<int>(glyphs_[i].style)}] = i;
            PackAll();  // a single request larger than the whole atlas keeps what fits
        }
    }
    if (rebuilt) {
        ++rebuilds_;
        textureRebuilt().Invoke(this);
    }
}

bool Font::GetCharacterInfo(char32_t c, CharacterInfo& info, int size, FontStyle style) const {
    if (size <= 0) size = fontSize();
    auto it = index_.find(Key{c, size, static_cast<int>(style)});
    if (it == index_.end()) return false;
    const Glyph& g = glyphs_[it->second];
    info = CharacterInfo{};
    info.index = static_cast<int>(c);
    info.size = size;
    info.style = style;
    info.advance = static_cast<int>(std::lround(Advance(c) * size));
    info.glyphWidth = g.w;
    info.glyphHeight = g.h;
    info.minX = 0;
    info.maxX = g.w;
    info.minY = -static_cast<int>(std::lround(kDescent * size));
    info.maxY = static_cast<int>(std::lround(kAscent * size));
    float u0 = static_cast<float>(g.x) / atlasW_, u1 = static_cast<float>(g.x + g.w) / atlasW_;
    float v0 = static_cast<float>(g.y) / atlasH_, v1 = static_cast<float>(g.y + g.h) / atlasH_;
    info.uvBottomLeft = Vector2(u0, v0);
    info.uvBottomRight = Vector2(u1, v0);
    info.uvTopRight = Vector2(u1, v1);
    info.uvTopLeft = Vector2(u0, v1);
    return true;
}

}  // namespace vessa
