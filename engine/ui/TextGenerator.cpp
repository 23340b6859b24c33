#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/TextUtf.h"

namespace vessa {

namespace {

// One UTF-16 code unit of the text and what it becomes.
struct Unit {
    char32_t c = 0;
    bool tag = false;      // part of a rich-text tag
    bool trail = false;    // second half of a surrogate pair
    bool newline = false;
    bool space = false;
    bool glyph = false;    // draws a quad
    int size = 0;          // pixels
    FontStyle style = FontStyle::Normal;
    Color32 color;
    float advance = 0;
};

struct Line {
    int start = 0, end = 0;  // code units [start, end), line feed excluded
    float width = 0;         // without trailing spaces
    float height = 0;
};

struct Style {
    int bold = 0, italic = 0;
    std::vector<int> sizes;
    std::vector<Color32> colors;
    std::vector<int> materials;
};

bool ParseColor(std::u16string_view v, Color32& out) {
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    auto hex = [](char16_t h) -> int {
        if (h >= u'0' && h <= u'9') return h - u'0';
        if (h >= u'a' && h <= u'f') return h - u'a' + 10;
        if (h >= u'A' && h <= u'F') return h - u'A' + 10;
        return -1;
    };
    if (!v.empty() && v[0] == u'#') {
        if (v.size() != 7 && v.size() != 9) return false;
        uint8_t ch[4] = {0, 0, 0, 255};
        for (size_t i = 1; i < v.size(); i += 2) {
            int hi = hex(v[i]), lo = hex(v[i + 1]);
            if (hi < 0 || lo < 0) return false;
            ch[(i - 1) / 2] = static_cast<uint8_t>(hi * 16 + lo);
        }
        out = Color32(ch[0], ch[1], ch[2], ch[3]);
        return true;
    }
    static const struct {
        const char16_t* name;
        Color32 c;
    } names[] = {
        {u"black", {0, 0, 0, 255}},       {u"white", {255, 255, 255, 255}},  {u"red", {255, 0, 0, 255}},
        {u"green", {0, 128, 0, 255}},     {u"blue", {0, 0, 255, 255}},       {u"yellow", {255, 255, 0, 255}},
        {u"cyan", {0, 255, 255, 255}},    {u"aqua", {0, 255, 255, 255}},     {u"magenta", {255, 0, 255, 255}},
        {u"fuchsia", {255, 0, 255, 255}}, {u"grey", {128, 128, 128, 255}},   {u"gray", {128, 128, 128, 255}},
        {u"orange", {255, 165, 0, 255}},  {u"purple", {128, 0, 128, 255}},   {u"brown", {165, 42, 42, 255}},
        {u"lime", {0, 255, 0, 255}},      {u"maroon", {128, 0, 0, 255}},     {u"navy", {0, 0, 128, 255}},
        {u"olive", {128, 128, 0, 255}},   {u"silver", {192, 192, 192, 255}}, {u"teal", {0, 128, 128, 255}},
        {u"darkblue", {0, 0, 160, 255}},  {u"lightblue", {173, 216, 230, 255}},
    };
    for (auto& n : names)
        if (v == n.name) {
            out = n.c;
            return true;
        }
    return false;
}

bool ParseInt(std::u16string_view v, int& out) {
    if (v.empty() || v.size() > 6) return false;
    int n = 0;
    for (char16_t c : v) {
        if (c < u'0' || c > u'9') return false;
        n = n * 10 + (c - u'0');
    }
    out = n;
    return true;
}

// A recognised tag at text[i] changes `style`; returns its length, 0 when it is not a tag.
size_t TryTag(const std::u16string& text, size_t i, Style& st, float scale) {
    size_t close = text.find(u'>', i);
    if (close == std::u16string::npos) return 0;
    std::u16string_view tag(text.data() + i + 1, close - i - 1);
    size_t len = close - i + 1;
    auto pop = [](auto& v) {
        if (!v.empty()) v.pop_back();
    };
    if (tag == u"b") return ++st.bold, len;
    if (tag == u"/b") return st.bold = std::max(0, st.bold - 1), len;
    if (tag == u"i") return ++st.italic, len;
    if (tag == u"/i") return st.italic = std::max(0, st.italic - 1), len;
    if (tag == u"/size") return pop(st.sizes), len;
    if (tag == u"/color") return pop(st.colors), len;
    if (tag == u"/material") return pop(st.materials), len;
    auto value = [&](std::u16string_view key, std::u16string_view& v) {
        if (tag.size() <= key.size() || tag.substr(0, key.size()) != key) return false;
        v = tag.substr(key.size());
        return true;
    };
    std::u16string_view v;
    int n = 0;
    Color32 c;
    if (value(u"size=", v) && ParseInt(v, n)) {
        st.sizes.push_back(std::max(1, static_cast<int>(std::lround(n * scale))));
        return len;
    }
    if (value(u"color=", v) && ParseColor(v, c)) {
        st.colors.push_back(c);
        return len;
    }
    if (value(u"material=", v) && ParseInt(v, n)) {
        st.materials.push_back(n);
        return len;
    }
    return 0;
}

std::vector<Unit> Parse(const std::u16string& text, const TextGenerationSettings& s, int basePx) {
    std::vector<Unit> units(text.size());
    Style st;
    Color32 base = s.color;
    for (size_t i = 0; i < text.size();) {
        if (s.richText && text[i] == u'<') {
            if (size_t len = TryTag(text, i, st, s.scaleFactor)) {
                for (size_t k = i; k < i + len; ++k) units[k].tag = true;
                i += len;
                continue;
            }
        }
        Unit& u = units[i];
        char32_t c = text[i];
        size_t width = 1;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            units[i + 1].trail = true;
            width = 2;
        }
        int style = static_cast<int>(s.fontStyle) | (st.bold ? 1 : 0) | (st.italic ? 2 : 0);
        u.c = c;
        u.size = st.sizes.empty() ? basePx : st.sizes.back();
        u.style = static_cast<FontStyle>(style);
        u.color = st.colors.empty() ? base : st.colors.back();
        u.newline = c == U'\n';
        u.space = c == U' ' || c == U'\t' || c == 0xA0 || c == U'\r' || c == 0x3000;
        u.glyph = !u.newline && !u.space && c >= 0x20 && c != 0x7F;
        u.advance = (u.glyph || u.space) && c != U'\r' ? Font::Advance(c) * u.size : 0;
        i += width;
    }
    return units;
}

std::vector<Line> BreakLines(const std::vector<Unit>& units, bool wrap, float width, int basePx) {
    std::vector<Line> lines;
    int n = static_cast<int>(units.size());
    int start = 0, lastBreak = -1;
    float x = 0;
    auto finish = [&](int end) {
        Line l;
        l.start = start;
        l.end = end;
        float w = 0, trailing = 0;
        for (int k = start; k < end; ++k) {
            const Unit& u = units[k];
            if (u.space) {
                trailing += u.advance;
            } else if (u.advance > 0) {
                w += trailing + u.advance;
                trailing = 0;
            }
            if ((u.glyph || u.space) && u.size > l.height) l.height = static_cast<float>(u.size);
        }
        l.width = w;
        if (l.height == 0) l.height = static_cast<float>(basePx);  // an empty line
        lines.push_back(l);
    };
    for (int i = 0; i < n;) {
        const Unit& u = units[i];
        if (u.newline) {
            finish(i);
            start = i + 1;
            x = 0;
            lastBreak = -1;
            ++i;
            continue;
        }
        if (u.space) {
            x += u.advance;
            lastBreak = i + 1;
            ++i;
            continue;
        }
        bool wide = u.glyph && Font::IsWide(u.c);
        if (u.advance > 0 && wrap && x > 0 && x + u.advance > width + 1e-3f) {
            int at = lastBreak > start ? lastBreak : i;
            finish(at);
            start = at;
            lastBreak = -1;
            x = 0;
            for (int k = start; k < i; ++k) x += units[k].advance;
            continue;  // place unit i again on the new line
        }
        x += u.advance;
        if (wide) lastBreak = i + 1;
        ++i;
    }
    finish(n);  // an empty text still has one (empty) line
    return lines;
}

struct Layout {
    std::vector<Unit> units;
    std::vector<Line> lines;
    std::vector<float> offsets;  // top of each line below the text top
    int visibleLines = 0;
    float totalHeight = 0, visibleHeight = 0, maxWidth = 0;
};

Layout Run(const std::u16string& text, const TextGenerationSettings& s, int basePx, bool wrap, bool truncate) {
    Layout L;
    Vector2 ext = s.generationExtents * s.scaleFactor;
    L.units = Parse(text, s, basePx);
    L.lines = BreakLines(L.units, wrap && ext.x > 0, ext.x, basePx);
    float off = 0;
    for (size_t k = 0; k < L.lines.size(); ++k) {
        L.offsets.push_back(off);
        float bottom = off + L.lines[k].height;
        L.maxWidth = std::max(L.maxWidth, L.lines[k].width);
        L.totalHeight = bottom;
        if (!truncate || bottom <= ext.y + 1e-3f) {
            if (L.visibleLines == static_cast<int>(k)) {
                L.visibleLines = static_cast<int>(k) + 1;
                L.visibleHeight = bottom;
            }
        }
        off += L.lines[k].height * s.lineSpacing;
    }
    return L;
}

int BasePixels(int fontSize, float scale, const Font* font) {
    int size = fontSize > 0 ? fontSize : (font ? font->fontSize() : 16);
    return std::max(1, static_cast<int>(std::lround(size * scale)));
}

}  // namespace

bool TextGenerator::Populate(const std::string& text, const TextGenerationSettings& s) {
    Font* font = s.font.Get();
    if (!font) return false;
    if (valid_ && text == lastText_ && s == lastSettings_) return true;
    std::u16string u16 = utf::ToUtf16(text);
    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    bool truncate = s.verticalOverflow == VerticalWrapMode::Truncate;
    Vector2 ext = s.generationExtents * s.scaleFactor;

    int basePx = BasePixels(s.fontSize, s.scaleFactor, font);
    bestFitSize_ = s.fontSize;
    Layout L;
    if (s.resizeTextForBestFit) {
        // Largest size from max down to min at which every line fits.
        int lo = std::max(1, s.resizeTextMinSize), hi = std::max(lo, s.resizeTextMaxSize);
        for (int size = hi; size >= lo; --size) {
            basePx = BasePixels(size, s.scaleFactor, font);
            L = Run(u16, s, basePx, wrap, truncate);
            bestFitSize_ = size;
            bool fits = L.visibleLines == static_cast<int>(L.lines.size()) && (wrap || L.maxWidth <= ext.x + 1e-3f);
            if (fits) break;
        }
    } else {
        L = Run(u16, s, basePx, wrap, truncate);
    }

    // Glyphs first (the atlas may grow and raise its event), then the quads read their places.
    std::vector<char32_t> want[4];
    std::vector<int> sizes[4];
    for (const Unit& u : L.units) {
        if (!u.glyph || u.tag || u.trail) continue;
        want[static_cast<int>(u.style)].push_back(u.c);
        sizes[static_cast<int>(u.style)].push_back(u.size);
    }
    for (int st = 0; st < 4; ++st) {
        // One request per size and style, so a rebuild is reported once per request.
        std::vector<int> distinct = sizes[st];
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        for (int size : distinct) {
            std::vector<char32_t> cs;
            for (size_t k = 0; k < want[st].size(); ++k)
                if (sizes[st][k] == size) cs.push_back(want[st][k]);
            font->RequestCharacters(cs, size, static_cast<FontStyle>(st));
        }
    }

    verts_.clear();
    quadSource_.clear();
    chars_.assign(u16.size() + 1, UICharInfo{});
    lines_.clear();
    float left = -s.pivot.x * ext.x, top = (1.0f - s.pivot.y) * ext.y;
    int anchor = static_cast<int>(s.textAnchor);
    float hFrac = (anchor % 3) * 0.5f, vFrac = (anchor / 3) * 0.5f;
    float textHeight = truncate ? L.visibleHeight : L.totalHeight;
    float vOffset = (ext.y - textHeight) * vFrac;
    visibleChars_ = 0;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (size_t k = 0; k < L.lines.size(); ++k) {
        const Line& line = L.lines[k];
        bool shown = static_cast<int>(k) < L.visibleLines;
        float lineTop = top - vOffset - L.offsets[k];
        float baseline = lineTop - line.height * Font::kAscent;
        float x = left + (ext.x - line.width) * hFrac;
        if (shown) {
            lines_.push_back({line.start, static_cast<int>(std::lround(line.height)), lineTop,
                              line.height * (s.lineSpacing - 1.0f)});
            visibleChars_ = line.end;
        }
        for (int i = line.start; i < line.end; ++i) {
            const Unit& u = L.units[i];
            chars_[i].cursorPos = Vector2(x, lineTop);
            chars_[i].charWidth = u.advance;
            if (shown && u.glyph && !u.tag && !u.trail) {
                CharacterInfo ci;
                font->GetCharacterInfo(u.c, ci, u.size, u.style);
                float x0 = x, x1 = x + u.advance;
                float y0 = baseline - u.size * Font::kDescent, y1 = baseline + u.size * Font::kAscent;
                UIVertex v;
                v.color = u.color;
                const Vector2 pos[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
                const Vector2 uv[4] = {ci.uvTopLeft, ci.uvTopRight, ci.uvBottomRight, ci.uvBottomLeft};
                for (int q = 0; q < 4; ++q) {
                    v.position = Vector3(pos[q].x, pos[q].y, 0);
                    v.uv0 = uv[q];
                    verts_.push_back(v);
                }
                quadSource_.push_back(i);
                if (!any) minX = x0, maxX = x1, minY = y0, maxY = y1, any = true;
                minX = std::min(minX, x0), maxX = std::max(maxX, x1);
                minY = std::min(minY, y0), maxY = std::max(maxY, y1);
            }
            x += u.advance;
        }
        // The line feed (and the end of the text) sit where the line ends.
        if (line.end < static_cast<int>(u16.size())) {
            chars_[line.end].cursorPos = Vector2(x, lineTop);
            chars_[line.end].charWidth = 0;
        } else {
            chars_.back().cursorPos = Vector2(x, lineTop);
        }
    }
    if (!truncate || L.visibleLines == static_cast<int>(L.lines.size())) visibleChars_ = static_cast<int>(u16.size());
    extents_ = Rect::MinMaxRect(minX, minY, maxX, maxY);
    lastText_ = text;
    lastSettings_ = s;
    valid_ = true;
    return true;
}

bool TextGenerator::PopulateWithErrors(const std::string& text, const TextGenerationSettings& s, GameObject* context) {
    if (Populate(text, s)) return true;
    Debug::LogError("Text generation failed for '" + std::string(context ? context->name() : "") + "': no font");
    return false;
}

float TextGenerator::GetPreferredWidth(const std::string& text, const TextGenerationSettings& s) {
    Font* font = s.font.Get();
    if (!font) return 0;
    Layout L = Run(utf::ToUtf16(text), s, BasePixels(s.fontSize, s.scaleFactor, font), false, false);
    return L.maxWidth;
}

float TextGenerator::GetPreferredHeight(const std::string& text, const TextGenerationSettings& s) {
    Font* font = s.font.Get();
    if (!font) return 0;
    Layout L = Run(utf::ToUtf16(text), s, BasePixels(s.fontSize, s.scaleFactor, font),
                   s.horizontalOverflow == HorizontalWrapMode::Wrap, false);
    return L.totalHeight;
}

}  // namespace vessa
