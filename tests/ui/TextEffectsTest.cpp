// The text mesh effects: the bold outline's three copies, letter spacing by alignment and blanks,
// the reveal of the first N characters (line breaks included), vertical text, non-breaking spaces,
// the bitmap-number scale, the text refresh and the pools.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/VertexHelper.h"
#include "tests/engine/ui/UITestSupport.h"
#include "ui/NonBreakingSpaceText.h"
#include "ui/OutlineBold.h"
#include "ui/Pool.h"
#include "ui/TextRefresh.h"
#include "ui/UIArtNumFontSize.h"
#include "ui/UITextSpacing.h"
#include "ui/UITextVisible.h"
#include "ui/UIVirticalText.h"

using namespace vessa;
using namespace vessa::test;

// A text whose string code changes behind the setter's back (no dirty mark), as the text controls'
// raw swap does.
class RawText : public vessa::Text {
    VESSA_OBJECT(RawText, vessa::Text)
public:
    void SetRaw(const std::string& s) { m_Text = s; }
};

namespace {

class TextEffectsTest : public UITest {
protected:
    template <class T = Text>
    T* Make(const std::string& s, Vector2 rect = {200, 50}, TextAnchor anchor = TextAnchor::UpperLeft) {
        if (!canvas) canvas = MakeCanvas();
        T* t = MakeGraphic<T>("text", canvas->transform(), rect);
        t->set_fontSize(20);
        t->set_alignment(anchor);
        t->set_text(s);
        return t;
    }
    // Left edge of each drawn glyph (six vertices a glyph in the triangle list).
    static std::vector<float> Lefts(Graphic* g) {
        VertexHelper vh(g->mesh());
        std::vector<UIVertex> s;
        vh.GetUIVertexStream(s);
        std::vector<float> out;
        for (size_t k = 0; k + 5 < s.size(); k += 6) out.push_back(s[k].position.x);
        return out;
    }
    Canvas* canvas = nullptr;
};

// Guards the drawing order and offsets of the bold outline: a copy 1 higher and one 1 lower in the
// effect colour (distance (1, -1)), then the glyph, drawn last.
TEST_F(TextEffectsTest, OutlineBoldDrawsTwoCopiesThenTheGlyph) {
    Text* t = Make("a");
    auto* bold = t->gameObject()->AddComponent<OutlineBold>();
    bold->set_effectColor(Color(1, 0, 0, 1));
    bold->set_useGraphicAlpha(false);
    Step();
    VertexHelper vh(t->mesh());
    std::vector<UIVertex> s;
    vh.GetUIVertexStream(s);
    ASSERT_EQ(s.size(), 18u);
    EXPECT_FLOAT_EQ(s[0].position.y, 25 + 1);
    EXPECT_FLOAT_EQ(s[6].position.y, 25 - 1);
    EXPECT_FLOAT_EQ(s[12].position.y, 25);
    EXPECT_TRUE(s[0].color == Color32(255, 0, 0, 255));
    EXPECT_TRUE(s[6].color == Color32(255, 0, 0, 255));
    EXPECT_TRUE(s[12].color == Color32(t->color()));
}

// Guards the spacing table: step = offset x font size / 100 per counted character before a glyph,
// lines moved back by alignment; blanks add a step with bEmptySpaceExtend, at a line start only with
// bStartEmptySpaceExtend; every line starts again.
TEST_F(TextEffectsTest, SpacingByAlignmentAndBlanks) {
    struct Case {
        const char* text;
        TextAnchor anchor;
        bool startExtend;
        std::vector<float> shift;  // per drawn glyph, against the text without spacing
    } cases[] = {
        {"abc", TextAnchor::UpperLeft, false, {0, 2, 4}},
        {"abc", TextAnchor::UpperCenter, false, {-2, 0, 2}},
        {"abc", TextAnchor::UpperRight, false, {-4, -2, 0}},
        {"ab c", TextAnchor::UpperLeft, false, {0, 2, 6}},
        {" ab", TextAnchor::UpperLeft, false, {0, 2}},
        {" ab", TextAnchor::UpperLeft, true, {2, 4}},
        {"ab\ncd", TextAnchor::UpperLeft, false, {0, 2, 0, 2}},
        {"<b>ab</b>", TextAnchor::UpperLeft, false, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Text* plain = Make(c.text, {200, 50}, c.anchor);
        Text* t = Make(c.text, {200, 50}, c.anchor);
        auto* spacing = t->gameObject()->AddComponent<UITextSpacing>();
        spacing->bStartEmptySpaceExtend = c.startExtend;
        spacing->set_offset(10);
        Step();
        std::vector<float> a = Lefts(plain), b = Lefts(t);
        ASSERT_EQ(b.size(), c.shift.size());
        for (size_t k = 0; k < b.size(); ++k) EXPECT_NEAR(b[k] - a[k], c.shift[k], 1e-3) << k;
    }
}

// Guards the reveal against the line-break fault: every character counts, only drawn ones take
// vertices, so after a line break the reveal shows the next character, not the one after it; counts
// of zero or less show nothing.
TEST_F(TextEffectsTest, RevealCountsCharactersAndDrawsGlyphs) {
    struct Case {
        const char* text;
        int count;
        std::vector<float> lefts;  // of the glyphs shown
    } cases[] = {
        {"ab c", 0, {}},
        {"ab c", -3, {}},
        {"ab c", 3, {-100, -90}},
        {"ab c", 4, {-100, -90, -75}},
        {"ab\ncd", 4, {-100, -90, -100}},
        {"ab\ncd\nef", 7, {-100, -90, -100, -90, -100}},
        {"ab\ncd\nef", 99, {-100, -90, -100, -90, -100, -90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.count));
        Text* t = Make(c.text, {200, 80});
        auto* reveal = t->gameObject()->AddComponent<UITextVisible>();
        reveal->set_visibleCharacterCount(c.count);
        Step();
        std::vector<float> got = Lefts(t);
        ASSERT_EQ(got.size(), c.lefts.size());
        for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.lefts[k], 1e-3) << k;
    }
    // Raising the count rebuilds.
    Text* t = Make("ab c");
    auto* reveal = t->gameObject()->AddComponent<UITextVisible>();
    reveal->set_visibleCharacterCount(3);
    Step();
    EXPECT_EQ(Lefts(t).size(), 2u);
    reveal->set_visibleCharacterCount(4);
    Step();
    EXPECT_EQ(Lefts(t).size(), 3u);
}

// Guards the vertical layout: two lines of three become two columns of three, the first line on the
// left, read downwards, glyphs keeping their size.
TEST_F(TextEffectsTest, VerticalTextMakesColumns) {
    auto* t = Make<UIVirticalText>("abc\ndef", {200, 200});
    Step();
    VertexHelper vh(t->mesh());
    std::vector<UIVertex> s;
    vh.GetUIVertexStream(s);
    ASSERT_EQ(s.size(), 36u);
    auto centre = [&](int k) { return (s[k * 6].position + s[k * 6 + 2].position) * 0.5f; };
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(s[k * 6 + 1].position.x - s[k * 6].position.x, 10, 1e-3) << "width kept";
        EXPECT_NEAR(s[k * 6].position.y - s[k * 6 + 2].position.y, 20, 1e-3) << "height kept";
    }
    EXPECT_LT(centre(0).x, centre(3).x) << "first line left of the second";
    EXPECT_NEAR(centre(0).x, centre(2).x, 1e-3) << "one column";
    EXPECT_GT(centre(0).y, centre(1).y) << "read downwards";
    EXPECT_GT(centre(1).y, centre(2).y);
}

// Guards the non-breaking spaces (every space of a newly set string, strings without spaces left
// alone), the bitmap-number scale and the text refresh after a change behind the setter.
TEST_F(TextEffectsTest, SmallTextHelpers) {
    Text* t = Make("a b");
    t->gameObject()->AddComponent<NonBreakingSpaceText>();
    t->set_text("one two three");
    EXPECT_EQ(t->text(), "one\xC2\xA0two\xC2\xA0three");
    t->set_text("none");
    EXPECT_EQ(t->text(), "none");

    GameObject* num = GameObject::Create("num");
    auto* art = num->AddComponent<UIArtNumFontSize>();
    EXPECT_EQ(num->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));
    art->fontSize = 48;
    art->UpdateFontSizeScale();
    EXPECT_EQ(num->transform()->localScale(), Vector3(0.75f, 0.75f, 0.75f));

    auto* watched = Make<RawText>("old");
    auto* refresh = watched->gameObject()->AddComponent<Game::Vek::TextRefresh>();
    EXPECT_EQ(refresh->lastcontent, "old");
    Step();
    int marks = 0;
    watched->RegisterDirtyVerticesCallback([&] { ++marks; });
    Step();
    EXPECT_EQ(marks, 0) << "an unchanged string is left alone";
    watched->SetRaw("new");
    Step();
    EXPECT_EQ(refresh->lastcontent, "new");
    EXPECT_EQ(marks, 1) << "marked fully dirty once";
    EXPECT_EQ(watched->mesh().vertices.size(), 12u) << "and rebuilt with the new string";
}

// Guards the pool: counts, reuse of the last released item, the double-release error for that item,
// and an emptied list from ListPool.
TEST_F(TextEffectsTest, PoolCountsAndDoubleRelease) {
    Pool<std::vector<int>> pool;
    auto* a = pool.Get();
    auto* b = pool.Get();
    EXPECT_EQ(pool.count, 2);
    EXPECT_EQ(pool.activeCount(), 2);
    pool.Recycle(a);
    EXPECT_EQ(pool.inactiveCount(), 1);
    try {
        pool.Recycle(a);
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Internal error. Trying to destroy object that is already released to pool.");
    }
    EXPECT_EQ(pool.Get(), a);
    pool.Recycle(b);
    pool.Clear();
    EXPECT_EQ(pool.count, 0);
    auto* list = ListPool<int>::Get();
    list->push_back(1);
    ListPool<int>::Recycle(list);
    EXPECT_TRUE(ListPool<int>::Get()->empty());
}

}  // namespace
