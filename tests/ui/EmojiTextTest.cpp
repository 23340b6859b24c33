// The emoji text control: the emoji quad (square, widened, atlas cell in uv1), the gaps after codes,
// wrapped codes, links beside emoji across rebuilds, glyph spacing, the anchor-rounding branch and
// the emoji character patterns.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestSupport.h"
#include "ui/EmojiText.h"

using namespace vessa;
using namespace vessa::test;

namespace {

class EmojiTextTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        EmojiText::ClearEmojiInfo();
        EmojiText::AddEmojiInfo("{abc}", 0.5f, 0.25f, 0.125f);
        EmojiText::AddEmojiInfo("{ab}", 0, 0, 0.25f);
        EmojiText::AddEmojiInfo("{cd}", 0, 0, 0.25f);
    }
    void TearDown() override {
        EmojiText::ClearEmojiInfo();
        UITest::TearDown();
    }
    EmojiText* Make(const std::string& s, Vector2 rect = {200, 50}, float scale = 3.3f) {
        if (!canvas) canvas = MakeCanvas();
        auto* t = MakeGraphic<EmojiText>("emoji", canvas->transform(), rect);
        t->set_fontSize(20);
        t->emojiScale = scale;
        t->UpdateTextContent(s);
        return t;
    }
    static Vector2 P(const UIVertex& v) { return Vector2(v.position.x, v.position.y); }
    static int Quads(EmojiText* t) { return static_cast<int>(t->mesh().vertices.size() / 4); }
    static float X(EmojiText* t, int quad) { return t->mesh().vertices[quad * 4].position.x; }
    Canvas* canvas = nullptr;
};

// Guards the emoji quad: one square quad for the code (the brace widened by emojiScale brace widths,
// then squared around its centre), uv1 the registered cell minus half an atlas pixel on each side;
// and the letters whenever emoji are off, rich text is off or the code is not registered.
TEST_F(EmojiTextTest, LoneCodeIsOneSquareQuad) {
    EmojiText* t = Make("{abc}");
    EmojiText* off = Make("{abc}");
    off->bUseEmoji = false;
    EmojiText* plain = Make("{abc}");
    plain->set_supportRichText(false);
    EmojiText* unknown = Make("{zzz}");
    Step();
    ASSERT_EQ(Quads(t), 1);
    const UIVertex* q = t->mesh().vertices.data();  // bottom-left, bottom-right, top-right, top-left
    const float left = -100, width = 10 + 33;       // brace 10 px plus 3.3 brace widths
    EXPECT_NEAR(q[0].position.x, left, 1e-3);
    EXPECT_NEAR(q[1].position.x, left + width, 1e-3);
    EXPECT_NEAR(q[2].position.y - q[1].position.y, width, 1e-3) << "square";
    EXPECT_NEAR((q[2].position.y + q[1].position.y) / 2, 15, 1e-3) << "around the line's centre";
    const float inset = 0.5f * 0.125f / 32;
    EXPECT_NEAR(q[0].uv1.x, 0.5f + inset, 1e-6);
    EXPECT_NEAR(q[0].uv1.y, 0.25f + inset, 1e-6);
    EXPECT_NEAR(q[2].uv1.x, 0.625f - inset, 1e-6);
    EXPECT_NEAR(q[2].uv1.y, 0.375f - inset, 1e-6);
    EXPECT_EQ(Quads(off), 5);
    EXPECT_EQ(Quads(plain), 5);
    EXPECT_EQ(Quads(unknown), 5);
}

// Guards the gaps: each code closes the space its letters took beyond the emoji, so the glyphs after
// the second code move left by both gaps; a space between the codes (no quad) changes nothing.
TEST_F(EmojiTextTest, GapsAccumulate) {
    struct Case {
        const char* text;
        std::vector<float> x;  // left edge of each built quad
    } cases[] = {
        // Emoji quads are 20 px wide at scale 1; each 4-letter code took 40 px: a gap of 20.
        {"{ab}x{cd}y", {-100, -80, -70, -50}},
        {"{ab} x {cd} y", {-100, -75, -60, -35}},
        {"x{zz}y", {-100, -90, -80, -70, -60, -50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EmojiText* t = Make(c.text, {200, 50}, 1.0f);
        Step();
        ASSERT_EQ(Quads(t), static_cast<int>(c.x.size()));
        for (int k = 0; k < Quads(t); ++k) {
            // Emoji quads start at their bottom-left corner, glyph quads at their top-left one.
            EXPECT_NEAR(X(t, k), c.x[k], 1e-3) << k;
        }
    }
}

// Guards a code that wraps after its third character: the emoji stays on the first line, its
// wrapped letters draw nothing and the next line moves left by their width.
TEST_F(EmojiTextTest, WrappedCodeCarriesToTheNextLine) {
    EmojiText* t = Make("{abc}x", {30, 50}, 1.0f);
    Step();
    ASSERT_EQ(Quads(t), 2);
    EXPECT_NEAR(X(t, 0), -15, 1e-3);
    EXPECT_NEAR(X(t, 1), -15, 1e-3) << "'x' starts the second line";
    EXPECT_LT(t->mesh().vertices[4].position.y, t->mesh().vertices[2].position.y) << "below the emoji's top";
}

// Guards the link ranges beside emoji: the shift past the code applies once per build (the ranges of
// the last GetNoHrefText are restored first) and the boxes cover the link's glyphs every time.
TEST_F(EmojiTextTest, LinkAfterEmojiKeepsItsBoxes) {
    EmojiText* t = Make("{ab}<url=u>link</url>", {200, 50}, 1.0f);
    Step();
    ASSERT_EQ(t->hrefInfos().size(), 1u);
    auto first = t->hrefInfos()[0];
    EXPECT_EQ(first.originStartIndex, 16);
    EXPECT_EQ(first.startIndex, 4);
    EXPECT_EQ(first.endIndex, 20);
    ASSERT_EQ(first.boxes.size(), 1u);
    // The emoji takes 20 px; "link" (10 + 5 + 5 + 10 px) follows it.
    EXPECT_EQ(first.boxes[0], Rect(-80, 5, 30, 20));
    t->SetVerticesDirty();
    Step();
    const auto& second = t->hrefInfos()[0];
    EXPECT_EQ(second.startIndex, 4);
    EXPECT_EQ(second.endIndex, 20);
    EXPECT_EQ(second.boxes, first.boxes);
    EXPECT_EQ(Quads(t), 1 + 4 + 1) << "emoji, four glyphs, one underline";
}

// Guards the spacing: paddingX moves the glyphs of a line by 0, 2, 4 and starts again at 0 on the
// next line; textOffsetX widens quads, textOffsetY lowers their bottom edge.
TEST_F(EmojiTextTest, PaddingRestartsEachLine) {
    EmojiText* t = Make("abc\nde");
    t->paddingX = 2;
    EmojiText* wide = Make("ab");
    wide->textOffsetX = 3;
    wide->textOffsetY = 1;
    Step();
    ASSERT_EQ(Quads(t), 5);
    const float expect[5] = {-100, -90 + 2, -80 + 4, -100, -90 + 2};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(X(t, k), expect[k], 1e-3) << k;
    const UIVertex* q = wide->mesh().vertices.data();
    EXPECT_NEAR(q[1].position.x - q[0].position.x, 13, 1e-3);
    EXPECT_NEAR(q[4].position.x, -90 + 3, 1e-3);
    EXPECT_NEAR(q[3].position.y, 4, 1e-3);
    EXPECT_NEAR(q[0].position.y, 25, 1e-3);
}

// Guards the anchor-rounding branch: on a pixel-perfect canvas with the anchor between pixels the
// emoji quads are still built, and the whole mesh moves by the rounding offset.
TEST_F(EmojiTextTest, OffAnchorStillBuildsEmojiAndMovesTheMesh) {
    EmojiText* exact = Make("{abc}x", {101, 50});
    Canvas* snapped = MakeCanvas("Snapped");
    snapped->set_pixelPerfect(true);
    canvas = snapped;
    EmojiText* moved = Make("{abc}x", {101, 50});
    Step();
    ASSERT_EQ(Quads(exact), 2);
    ASSERT_EQ(Quads(moved), 2);
    const float dx = moved->mesh().vertices[0].position.x - exact->mesh().vertices[0].position.x;
    EXPECT_NEAR(std::fabs(dx), 0.5f, 1e-3) << "the left edge -50.5 lands on a whole pixel";
    for (size_t i = 0; i < exact->mesh().vertices.size(); ++i) {
        EXPECT_NEAR(moved->mesh().vertices[i].position.x - exact->mesh().vertices[i].position.x, dx, 1e-3);
        EXPECT_NEAR(moved->mesh().vertices[i].position.y, exact->mesh().vertices[i].position.y, 1e-3);
    }
}

// Guards the text property and the three texts: the markup is kept in originText, the layout text
// loses the link markup, the filter text the tags and line breaks.
TEST_F(EmojiTextTest, TextForms) {
    EmojiText* t = Make("a<b>b</b>\n<url=u>c d</url>");
    EXPECT_EQ(t->text(), "a<b>b</b>\n<url=u>c d</url>");
    EXPECT_EQ(t->noHrefText, "a<b>b</b>\nc d");
    EXPECT_EQ(t->filterText, "abc d");
    ASSERT_EQ(t->hrefInfos().size(), 1u);
    EXPECT_EQ(t->hrefInfos()[0].startIndex, 8);
    EXPECT_EQ(t->hrefInfos()[0].endIndex, 20) << "the space counts";
    t->set_text("x");
    EXPECT_EQ(t->noHrefText, "x");
    EXPECT_TRUE(t->hrefInfos().empty());
}

// Guards the pattern list: surrogates and U+2705 are emoji characters, letters are not; the list can
// be emptied and refilled; a bad pattern is refused.
TEST_F(EmojiTextTest, EmojiCharacterPatterns) {
    EXPECT_TRUE(EmojiText::IsEmojiCharacter(0xD83D));
    EXPECT_TRUE(EmojiText::IsEmojiCharacter(0x2705));
    EXPECT_FALSE(EmojiText::IsEmojiCharacter(u'a'));
    EmojiText::ClearEmojiPatterns();
    EXPECT_FALSE(EmojiText::IsEmojiCharacter(0xD83D));
    EXPECT_FALSE(EmojiText::IsEmojiCharacter(0x2705));
    EXPECT_THROW(EmojiText::AddEmojiPatterns("[unclosed"), std::exception);
    for (auto p : {"\\p{Cs}", "\\p{Co}", "\\p{Cn}", "[\\u2702-\\u27B0]"}) EmojiText::AddEmojiPatterns(p);
    EXPECT_EQ(EmojiText::patternCount(), 4);
    EXPECT_TRUE(EmojiText::IsEmojiCharacter(0x2705));
}

}  // namespace
