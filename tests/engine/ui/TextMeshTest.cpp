#include <gtest/gtest.h>

#include <vector>

#include "UITestSupport.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/VertexHelper.h"

using namespace vessa;
using namespace vessa::test;

namespace {

class TextMeshTest : public UITest {
protected:
    Text* MakeText(const std::string& s, int size = 20, Vector2 rect = {200, 50}) {
        Canvas* canvas = MakeCanvas();
        Text* t = MakeGraphic<Text>("text", canvas->transform(), rect);
        t->set_fontSize(size);
        t->set_text(s);
        return t;
    }
    static Vector2 P(const UIVertex& v) { return Vector2(v.position.x, v.position.y); }
};

// "Ab c" at 20 px in a 200 x 50 rectangle (pivot centre, upper left): three quads (the space gives
// none), each top-left, top-right, bottom-right, bottom-left, one em high with the baseline 0.75 em
// below the top, advances of 0.5 em for letters and 0.25 em for the space. Guards the vertex order
// the framework's text effects index into and the "spaces give no quad" rule.
TEST_F(TextMeshTest, QuadsPerVisibleCharacter) {
    Text* t = MakeText("Ab c");
    Step();
    const UIMesh& m = t->mesh();
    ASSERT_EQ(m.vertices.size(), 12u);
    ASSERT_EQ(m.indices.size(), 18u);
    const float left = -100, top = 25, bottom = 25 - 20;
    const float x0[3] = {left, left + 10, left + 25};  // 'A', 'b', then 'c' after a 5 px space
    for (int q = 0; q < 3; ++q) {
        SCOPED_TRACE(q);
        EXPECT_EQ(P(m.vertices[q * 4 + 0]), Vector2(x0[q], top));
        EXPECT_EQ(P(m.vertices[q * 4 + 1]), Vector2(x0[q] + 10, top));
        EXPECT_EQ(P(m.vertices[q * 4 + 2]), Vector2(x0[q] + 10, bottom));
        EXPECT_EQ(P(m.vertices[q * 4 + 3]), Vector2(x0[q], bottom));
        EXPECT_TRUE(m.vertices[q * 4].color == Color32(t->color()));
    }
    // As a triangle list: TL TR BR, BR BL TL.
    VertexHelper vh(m);
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    ASSERT_EQ(stream.size(), 18u);
    const int order[6] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(P(stream[i]), P(m.vertices[order[i]]));

    // The generator maps characters (UTF-16 units) to positions and lines.
    TextGenerator& gen = t->cachedTextGenerator();
    ASSERT_EQ(gen.characterCount(), 5);
    EXPECT_EQ(gen.characters()[3].cursorPos, Vector2(left + 25, top));
    EXPECT_EQ(gen.lineCount(), 1);
    EXPECT_EQ(gen.characterCountVisible(), 4);
    EXPECT_FLOAT_EQ(t->preferredWidth(), 35);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 20);
}

// Rich-text tags vanish from the mesh but count as characters; colour and size tags change the
// quads they cover; a malformed tag is drawn as text.
TEST_F(TextMeshTest, RichTextTags) {
    Text* t = MakeText("<b>a</b><color=#ff0000>b</color><size=40>c</size>");
    Step();
    const UIMesh& m = t->mesh();
    ASSERT_EQ(m.vertices.size(), 12u);
    EXPECT_TRUE(m.vertices[4].color == Color32(255, 0, 0, 255));
    EXPECT_FLOAT_EQ(m.vertices[8].position.x - m.vertices[8 + 3].position.x, 0);
    EXPECT_FLOAT_EQ(m.vertices[9].position.x - m.vertices[8].position.x, 20);  // 0.5 em of 40 px
    EXPECT_EQ(t->cachedTextGenerator().characterCount(), 49 + 1);

    t->set_text("<colr=red>x");
    Step();
    EXPECT_EQ(t->mesh().vertices.size(), 4u * 11);  // every character of the bad tag shows
    t->set_supportRichText(false);
    t->set_text("<b>x</b>");
    Step();
    EXPECT_EQ(t->mesh().vertices.size(), 4u * 8);
}

// Wrapping breaks before the word that crosses the edge; truncation keeps whole lines only; lower
// right alignment moves the block to the bottom right.
TEST_F(TextMeshTest, WrapTruncateAlign) {
    Text* t = MakeText("aaaa bbbb cccc", 20, {100, 50});  // 4 letters and a space: 45 px
    Step();
    TextGenerator& gen = t->cachedTextGenerator();
    // "aaaa bbbb" is 90 wide and fits in 100; "cccc" wraps to the second line.
    ASSERT_EQ(gen.lineCount(), 2);
    EXPECT_EQ(gen.lines()[1].startCharIdx, 10);
    EXPECT_EQ(t->mesh().vertices.size(), 4u * 12);
    t->set_text("aaaa bbbb cccc dddd eeee");
    Step();
    EXPECT_EQ(gen.lineCount(), 2);
    EXPECT_EQ(gen.characterCountVisible(), 20);  // the second line keeps its trailing space
    EXPECT_EQ(t->mesh().vertices.size(), 4u * 16);
    t->set_verticalOverflow(VerticalWrapMode::Overflow);
    Step();
    EXPECT_EQ(t->mesh().vertices.size(), 4u * 20);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 60);

    t->set_text("ab");
    t->set_alignment(TextAnchor::LowerRight);
    Step();
    const UIMesh& m = t->mesh();
    ASSERT_EQ(m.vertices.size(), 8u);
    EXPECT_EQ(P(m.vertices[6]), Vector2(50, -25));  // bottom-right corner of 'b' at the rect's corner
}

// Adds 1 to every x; another multiplies every x by 2. Order tells which ran first.
class AddOne : public BaseMeshEffect {
    VESSA_OBJECT(AddOne, BaseMeshEffect)
public:
    void ModifyMesh(VertexHelper& vh) override {
        for (int i = 0; i < vh.currentVertCount(); ++i) {
            UIVertex v;
            vh.PopulateUIVertex(v, i);
            v.position.x += 1;
            vh.SetUIVertex(v, i);
        }
    }
};
class Double : public BaseMeshEffect {
    VESSA_OBJECT(Double, BaseMeshEffect)
public:
    void ModifyMesh(VertexHelper& vh) override {
        for (int i = 0; i < vh.currentVertCount(); ++i) {
            UIVertex v;
            vh.PopulateUIVertex(v, i);
            v.position.x *= 2;
            vh.SetUIVertex(v, i);
        }
    }
};

// Mesh modifiers rewrite the built mesh in component order (a disabled one is still asked; effects
// check IsActive themselves), adding or destroying one rebuilds the mesh, and the shadow effect
// draws its copies before the glyphs.
TEST_F(TextMeshTest, MeshModifiersInComponentOrder) {
    Text* t = MakeText("A");
    Step();
    float x = t->mesh().vertices[0].position.x;
    auto* add = t->gameObject()->AddComponent<AddOne>();
    t->gameObject()->AddComponent<Double>();
    Step();
    EXPECT_FLOAT_EQ(t->mesh().vertices[0].position.x, (x + 1) * 2);
    add->set_enabled(false);  // AddOne does not check IsActive
    Step();
    EXPECT_FLOAT_EQ(t->mesh().vertices[0].position.x, (x + 1) * 2);
    Object::DestroyImmediate(add);
    Step();
    EXPECT_FLOAT_EQ(t->mesh().vertices[0].position.x, x * 2);

    Text* plain = MakeText("A");
    auto* shadow = plain->gameObject()->AddComponent<Shadow>();
    shadow->set_effectDistance({2, -3});
    Step();
    const UIMesh& m = plain->mesh();
    ASSERT_EQ(m.vertices.size(), 12u);  // 6 shadow, then 6 glyph vertices, as a triangle list
    EXPECT_FLOAT_EQ(m.vertices[0].position.x, m.vertices[6].position.x + 2);
    EXPECT_FLOAT_EQ(m.vertices[0].position.y, m.vertices[6].position.y - 3);
    EXPECT_EQ(m.vertices[0].color.a, static_cast<uint8_t>(128 * 255 / 255));
    EXPECT_TRUE(m.vertices[6].color == Color32(plain->color()));
}

// A font's atlas grows when new glyphs do not fit and then raises its rebuilt event once per
// request; texts that use the font rebuild; glyphs already in the atlas raise nothing.
TEST_F(TextMeshTest, AtlasRebuiltEventOncePerGrowth) {
    Font* font = Object::New<Font>("test font");
    int events = 0;
    Font* seen = nullptr;
    int id = Font::textureRebuilt().AddListener([&](Font* f) {
        ++events;
        seen = f;
    });
    Text* a = MakeText("ab");
    a->set_font(font);
    Step();
    EXPECT_EQ(events, 0);  // two glyphs fit the first 64 x 64 atlas
    int aBuilt = a->canvasRenderer()->meshVersion();

    Text* b = MakeText("abcdefghijklmnopqrstuvwxyz");  // 26 more glyphs at 20 px do not
    b->set_font(font);
    Step();
    EXPECT_EQ(events, 1);
    EXPECT_EQ(seen, font);
    EXPECT_GT(font->atlasWidth() * font->atlasHeight(), 64 * 64);
    EXPECT_GT(a->canvasRenderer()->meshVersion(), aBuilt);  // its glyph places changed

    b->set_text("zyxwvutsrqponmlkjihgfedcba");
    Step();
    EXPECT_EQ(events, 1);
    Font::textureRebuilt().RemoveListener(id);
}

}  // namespace

namespace {

// Guards the per-quad source index the text effects map through: blanks, line feeds, tags and
// surrogate pairs make no quad of their own, and each quad names the UTF-16 index of its character
// in the text as given; truncated lines give neither quads nor entries.
TEST_F(TextMeshTest, QuadSourceIndexNamesEachQuadsCharacter) {
    struct Case {
        const char* text;
        Vector2 rect;
        std::vector<int> source;
    } cases[] = {
        {"Ab c", {200, 50}, {0, 1, 3}},
        {"a\n\tb <b>c</b>", {200, 50}, {0, 3, 8}},
        {"x\xF0\x9F\x98\x80y", {200, 50}, {0, 1, 3}},  // the pair is one quad at its first unit
        {"<color=bad>z", {200, 50}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"ab\ncd", {200, 20}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Text* t = MakeText(c.text, 20, c.rect);
        Step();
        const TextGenerator& gen = t->cachedTextGenerator();
        EXPECT_EQ(gen.quadSourceIndex(), c.source);
        EXPECT_EQ(gen.vertexCount(), static_cast<int>(c.source.size()) * 4);
    }
}

}  // namespace
