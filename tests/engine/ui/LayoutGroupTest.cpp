#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace vessa;
using namespace vessa::test;

namespace {

class LayoutGroupTest : public UITest {
protected:
    RectTransform* Child(RectTransform* parent, float w, float h, float flexW = -1) {
        RectTransform* rt = MakeRect("child", parent);
        auto* e = rt->gameObject()->AddComponent<LayoutElement>();
        e->set_preferredWidth(w);
        e->set_preferredHeight(h);
        e->set_flexibleWidth(flexW);
        return rt;
    }
    // Edges of a child in its parent's space: (left, top) measured from the parent's top-left.
    static Vector2 TopLeftInset(RectTransform* child) {
        auto* parent = static_cast<RectTransform*>(child->parent());
        Rect pr = parent->rect();
        Vector3 c[4];
        child->GetLocalCorners(c);
        Vector3 lp = child->localPosition();
        return Vector2(lp.x + c[1].x - pr.xMin(), pr.yMax() - (lp.y + c[1].y));
    }
};

// A vertical group stacks its children from the top by their preferred heights with padding and
// spacing, and stretches them across its width less the padding.
TEST_F(LayoutGroupTest, VerticalStack) {
    RectTransform* panel = MakeRect("panel", MakeCanvas()->transform(), {200, 300});
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->set_padding(RectOffset(10, 10, 5, 5));
    group->set_spacing(4);
    group->set_childForceExpandHeight(false);
    RectTransform* a = Child(panel, 20, 30);
    RectTransform* b = Child(panel, 20, 40);
    RectTransform* c = Child(panel, 20, 50);
    Step();
    EXPECT_EQ(TopLeftInset(a), Vector2(10, 5));
    EXPECT_EQ(TopLeftInset(b), Vector2(10, 39));
    EXPECT_EQ(TopLeftInset(c), Vector2(10, 83));
    EXPECT_EQ(b->rect().size(), Vector2(180, 40));
    EXPECT_FLOAT_EQ(group->preferredHeight(), 138);

    // Hiding a child closes the gap at the next rebuild.
    b->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(TopLeftInset(c), Vector2(10, 39));
}

// A horizontal group shares the free width by flexible sizes; a grid fills rows of fixed cells.
TEST_F(LayoutGroupTest, HorizontalFlexAndGrid) {
    Canvas* canvas = MakeCanvas();
    RectTransform* row = MakeRect("row", canvas->transform(), {300, 60});
    auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->set_childForceExpandWidth(false);
    RectTransform* a = Child(row, 50, 20, 1);
    RectTransform* b = Child(row, 50, 20, 2);
    Step();
    EXPECT_NEAR(a->rect().width, 50 + 200.0f / 3, 1e-3f);
    EXPECT_NEAR(b->rect().width, 50 + 400.0f / 3, 1e-3f);
    EXPECT_NEAR(TopLeftInset(b).x, 50 + 200.0f / 3, 1e-3f);

    RectTransform* grid = MakeRect("grid", canvas->transform(), {170, 200});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->set_cellSize({50, 50});
    g->set_spacing({10, 10});
    RectTransform* cells[5];
    for (auto& cell : cells) cell = MakeRect("cell", grid);
    Step();
    const Vector2 expected[5] = {{0, 0}, {60, 0}, {120, 0}, {0, 60}, {60, 60}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(TopLeftInset(cells[i]), expected[i]) << i;
        EXPECT_EQ(cells[i]->rect().size(), Vector2(50, 50));
    }
}

// A content size fitter sizes its rectangle to the text on it, following later text changes.
TEST_F(LayoutGroupTest, ContentSizeFitterFollowsText) {
    Text* t = MakeGraphic<Text>("label", MakeCanvas()->transform(), {10, 10});
    t->set_fontSize(20);
    t->set_text("Ab c");
    t->set_horizontalOverflow(HorizontalWrapMode::Overflow);
    auto* fit = t->gameObject()->AddComponent<ContentSizeFitter>();
    fit->set_horizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fit->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Step();
    EXPECT_EQ(t->rectTransform()->rect().size(), Vector2(35, 20));
    t->set_text("Ab c\nAb c Ab");
    Step();
    EXPECT_EQ(t->rectTransform()->rect().size(), Vector2(60, 40));
    EXPECT_EQ(t->mesh().vertices.size(), 4u * 8);
}

}  // namespace
