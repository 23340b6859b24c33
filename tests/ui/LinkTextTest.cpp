// The link text control: link ranges from the stripped text, boxes from the built mesh (through the
// generator's per-quad source index), underline quads, the click hit test, and the raw text swap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Logger.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestSupport.h"
#include "ui/EmojiText.h"
#include "ui/RichText.h"

using namespace vessa;
using namespace vessa::test;

namespace {

class LinkTextTest : public UITest {
protected:
    template <class T = RichText>
    T* Make(const std::string& s, Vector2 rect = {400, 50}, int size = 20) {
        if (!canvas) canvas = MakeCanvas();
        T* t = MakeGraphic<T>("text", canvas->transform(), rect);
        t->set_fontSize(size);
        t->set_text(s);
        return t;
    }
    static Vector2 P(const UIVertex& v) { return Vector2(v.position.x, v.position.y); }
    // Clicks at a point of the text's local space (the canvas is a centred screen overlay).
    static void ClickAt(RichText* t, Vector2 local) {
        PointerEventData e;
        e.set_position(local + Vector2(960, 540));
        t->OnPointerClick(e);
    }
    Canvas* canvas = nullptr;
};

// Guards the index rule (counted characters, four vertices each, end 4n - 1) across the text forms
// that must not count: spaces, line breaks, style tags and the link markup itself.
TEST_F(LinkTextTest, LinkRangesFromTheStrippedText) {
    struct Case {
        const char* text;
        const char* shown;
        std::vector<std::tuple<std::string, int, int>> links;  // url, startIndex, endIndex
    } cases[] = {
        {"go <url=a1>here</url>", "go here", {{"a1", 8, 23}}},
        {"a b<url=x>c</url>", "a bc", {{"x", 8, 11}}},
        {"a\nb <color=#ff0000>c</color><url=x>de</url>", "a\nb <color=#ff0000>c</color>de", {{"x", 12, 19}}},
        {"<url=p>x y</url><url=q>z</url>", "x yz", {{"p", 0, 7}, {"q", 8, 11}}},
        {"<url=e></url>tail", "tail", {{"e", 0, 0}}},  // empty: ends where it starts
        {"<url=x>open", "<url=x>open", {}},
        {"plain", "plain", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RichText* t = Make(c.text);
        Step();
        EXPECT_EQ(t->GetRealText(), c.shown);
        EXPECT_EQ(t->text(), c.text) << "the text as set is restored after the build";
        ASSERT_EQ(t->hrefInfos().size(), c.links.size());
        for (size_t k = 0; k < c.links.size(); ++k) {
            EXPECT_EQ(t->hrefInfos()[k].url, std::get<0>(c.links[k]));
            EXPECT_EQ(t->hrefInfos()[k].startIndex, std::get<1>(c.links[k]));
            EXPECT_EQ(t->hrefInfos()[k].endIndex, std::get<2>(c.links[k]));
        }
    }
}

// Guards the box and the underline quad: the box spans the link's glyphs (the space before it draws
// nothing), and the underline's corners are the box's bottom edge moved by 0.1 x font size
// outwards and up or down, in the link's colour, with the dash glyph's texture coordinates.
TEST_F(LinkTextTest, BoxAndUnderlineCorners) {
    RichText* t = Make("go <url=a1><color=#00ff00>here</color></url>");
    Step();
    ASSERT_EQ(t->hrefInfos().size(), 1u);
    const auto& link = t->hrefInfos()[0];
    ASSERT_EQ(link.boxes.size(), 1u);
    // "go" is 20 px from the left edge -200, the space 5 px: "here" runs from -175 to -135.
    EXPECT_EQ(link.boxes[0], Rect(-175, 5, 40, 20));
    EXPECT_TRUE(Color32(link.color) == Color32(0, 255, 0, 255));
    const UIMesh& m = t->mesh();
    ASSERT_EQ(m.vertices.size(), 4u * 7) << "six glyphs and one underline";
    const UIVertex* u = &m.vertices[24];
    EXPECT_EQ(P(u[0]), Vector2(-177, 7));
    EXPECT_EQ(P(u[1]), Vector2(-133, 7));
    EXPECT_EQ(P(u[2]), Vector2(-133, 3));
    EXPECT_EQ(P(u[3]), Vector2(-177, 3));
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(u[k].color == Color32(0, 255, 0, 255));
    TextGenerator dash;
    dash.Populate("\xE2\x80\x94", t->GetGenerationSettings(Vector2(400, 50)));
    EXPECT_EQ(u[0].uv0, dash.verts()[0].uv0);
    EXPECT_EQ(u[2].uv0, dash.verts()[2].uv0);

    // Without underlines: the glyphs only, the boxes still there.
    t->bDrawUnderLine = false;
    t->SetVerticesDirty();
    Step();
    EXPECT_EQ(t->mesh().vertices.size(), 24u);
    EXPECT_EQ(t->hrefInfos()[0].boxes.size(), 1u);
}

// Guards the line test of the boxes: a link wrapped onto a second line gets one box per line and one
// underline each; and a link on a line the truncation cut gets no box and no underline.
TEST_F(LinkTextTest, WrappedAndTruncatedLinks) {
    RichText* wrapped = Make("<url=x>aaaaaa bbbbbb</url>", {100, 50});
    RichText* cut = Make("aaaaaa <url=y>bbbbbb</url>", {100, 20});
    Step();
    const auto& boxes = wrapped->hrefInfos()[0].boxes;
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], Rect(-50, 5, 60, 20));
    EXPECT_EQ(boxes[1], Rect(-50, -15, 60, 20));
    EXPECT_EQ(wrapped->mesh().vertices.size(), 4u * (12 + 2));

    ASSERT_EQ(cut->hrefInfos().size(), 1u);
    EXPECT_TRUE(cut->hrefInfos()[0].boxes.empty());
    EXPECT_EQ(cut->mesh().vertices.size(), 4u * 6);
}

// Guards the click contract: nothing outside the boxes, the first link holding the point, once, with
// the world point; no call without a handler or after ClearHrefClick.
TEST_F(LinkTextTest, ClickCallsTheFirstLinkHoldingThePoint) {
    RichText* t = Make("<url=one>aa</url> <url=two>bb</url>");
    Step();
    std::vector<std::string> calls;
    Vector3 where;
    t->SetOnHrefClick([&](const std::string& url, const Vector3& p) {
        calls.push_back(url);
        where = p;
    });
    const Rect second = t->hrefInfos()[1].boxes.at(0);
    ClickAt(t, Vector2(second.x - 2.5f, second.y + 10));  // in the space between the links
    EXPECT_TRUE(calls.empty());
    ClickAt(t, Vector2(second.x + 5, second.y + 10));
    ASSERT_EQ(calls, std::vector<std::string>{"two"});
    EXPECT_NEAR(where.x, 960 + second.x + 5, 1e-3);
    t->ClearHrefClick();
    ClickAt(t, Vector2(second.x + 5, second.y + 10));
    EXPECT_EQ(calls.size(), 1u);
}

// Guards the raw swap: a build neither re-dirties the graphic nor changes the text as set, and a
// text without links builds exactly as the base text graphic.
TEST_F(LinkTextTest, BuildKeepsTheTextAndIsTheBaseMeshWithoutLinks) {
    RichText* rich = Make("plain <b>text</b>\nline two");
    Text* base = Make<Text>("plain <b>text</b>\nline two");
    Step();
    EXPECT_FALSE(rich->verticesDirty());
    Step();
    EXPECT_FALSE(rich->verticesDirty());
    ASSERT_EQ(rich->mesh().vertices.size(), base->mesh().vertices.size());
    for (size_t i = 0; i < base->mesh().vertices.size(); ++i)
        EXPECT_EQ(rich->mesh().vertices[i].position, base->mesh().vertices[i].position);
    EXPECT_EQ(rich->text(), "plain <b>text</b>\nline two");
    // Preferred sizes measure the shown text.
    RichText* link = Make("<url=u>abcd</url>");
    EXPECT_FLOAT_EQ(link->preferredWidth(), 40);
}

// Guards the scan bound on untrusted text: thousands of unclosed link tags (a lazy pattern's
// quadratic case) make the text one without links, shown as typed, with one warning however often
// it is built and no exception; a normal chat line stays far below the bound.
TEST_F(LinkTextTest, MarkupPastTheScanBoundIsShownAsTyped) {
    std::string flood;
    for (int i = 0; i < 3000; ++i) flood += "<url=a>b";
    flood += "<url=z>real";  // nothing closes: every start scans to the end
    int warnings = 0;
    int id = Logger::AddMainThreadCallback([&](const std::string& text, const std::string&, LogType type) {
        if (type == LogType::Warning && text.find("takes too long to scan") != std::string::npos) ++warnings;
    });
    RichText* rich = Make(flood, {400, 50});
    rich->set_horizontalOverflow(HorizontalWrapMode::Overflow);
    auto* emoji = MakeGraphic<EmojiText>("emoji", canvas->transform(), {400, 50});
    emoji->UpdateTextContent(flood);
    Step();
    rich->SetVerticesDirty();
    emoji->RefreshText();
    Step();
    Logger::RemoveCallback(id);
    EXPECT_EQ(warnings, 2) << "one for each control";
    EXPECT_TRUE(rich->hrefInfos().empty());
    EXPECT_TRUE(rich->GetRealText() == flood);
    EXPECT_TRUE(rich->text() == flood);
    EXPECT_EQ(rich->mesh().vertices.size(), rich->cachedTextGenerator().verts().size()) << "no underline";
    EXPECT_TRUE(emoji->hrefInfos().empty());
    EXPECT_TRUE(emoji->noHrefText == flood);

    std::string chat;
    for (int i = 0; i < 20; ++i) chat += "<url=a>b c d e f g</url> and <url=b";
    RichText* normal = Make(chat);
    Step();
    EXPECT_EQ(normal->hrefInfos().size(), 20u);
}

}  // namespace
