#include <gtest/gtest.h>

#include <cmath>

#include "UITestSupport.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"

using namespace vessa;
using namespace vessa::test;

namespace {

using CanvasLayoutTest = UITest;

// The scaler's factor for each mode matches the formula (expand = smaller ratio, shrink = larger,
// match = log-space blend, physical = dpi over the unit's dpi), and the overlay canvas covers the
// screen in canvas units. Guards against the two ratios being swapped or the blend being linear.
TEST_F(CanvasLayoutTest, ScalerModes) {
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution({1334, 750});
    struct Case {
        int w, h;
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float expected;
    };
    const Case cases[] = {
        {2340, 1080, CanvasScaler::ScreenMatchMode::Expand, 0, 1080.0f / 750},
        {2048, 1536, CanvasScaler::ScreenMatchMode::Expand, 0, 2048.0f / 1334},
        {2340, 1080, CanvasScaler::ScreenMatchMode::Shrink, 0, 2340.0f / 1334},
        {2340, 1080, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 2340.0f / 1334},
        {2340, 1080, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, 1080.0f / 750},
        {2340, 1080, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f,
         std::sqrt(2340.0f / 1334 * 1080.0f / 750)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        Screen::Configure(c.w, c.h, 320, Rect());
        scaler->set_screenMatchMode(c.mode);
        scaler->set_matchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f);
        Rect r = canvas->rectTransform()->rect();
        EXPECT_NEAR(r.width, c.w / c.expected, 1e-2f);
        EXPECT_NEAR(r.height, c.h / c.expected, 1e-2f);
    }
    // The two cover-fit cases the launcher relies on.
    Screen::Configure(2340, 1080, 320, Rect());
    scaler->set_screenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
    EXPECT_NEAR(canvas->rectTransform()->rect().width, 1625, 1e-2f);
    EXPECT_NEAR(canvas->rectTransform()->rect().height, 750, 1e-3f);
    Screen::Configure(2048, 1536, 320, Rect());
    scaler->Handle();
    EXPECT_NEAR(canvas->rectTransform()->rect().height, 1000.5f, 1e-2f);

    scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ConstantPhysicalSize);
    scaler->set_physicalUnit(CanvasScaler::Unit::Points);
    EXPECT_NEAR(canvas->scaleFactor(), 320.0f / 72, 1e-4f);
}

// Anchored rectangles under a scaled canvas: a stretched child keeps its offsets from the canvas
// edges, a corner-anchored child keeps its distance from its corner, both in canvas units, so on
// the screen they are the offsets times the scale factor.
TEST_F(CanvasLayoutTest, AnchoredRectsUnderScaler) {
    Screen::Configure(2340, 1080, 320, Rect());
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution({1334, 750});
    scaler->set_screenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
    const float s = 1080.0f / 750;

    RectTransform* panel = MakeRect("panel", canvas->transform());
    panel->set_anchorMin({0, 0});
    panel->set_anchorMax({1, 1});
    panel->set_offsetMin({10, 20});
    panel->set_offsetMax({-30, -40});
    EXPECT_NEAR(panel->rect().width, 1625 - 40, 1e-2f);
    EXPECT_NEAR(panel->rect().height, 750 - 60, 1e-2f);
    Vector3 corners[4];
    panel->GetWorldCorners(corners);
    ExpectNear(corners[0], Vector3(10 * s, 20 * s, 0), 1e-2f);
    ExpectNear(corners[2], Vector3(2340 - 30 * s, 1080 - 40 * s, 0), 1e-2f);

    RectTransform* badge = MakeRect("badge", panel, {100, 50});
    badge->set_anchorMin({1, 1});
    badge->set_anchorMax({1, 1});
    badge->set_pivot({1, 1});
    badge->set_anchoredPosition({-5, -5});
    badge->GetWorldCorners(corners);
    ExpectNear(corners[2], Vector3(2340 - 35 * s, 1080 - 45 * s, 0), 1e-2f);
    ExpectNear(corners[0], Vector3(2340 - 135 * s, 1080 - 95 * s, 0), 1e-2f);

    // A wider screen: the panel stretches, the badge follows its corner.
    Screen::Configure(2700, 1080, 320, Rect());
    Step();
    panel->GetWorldCorners(corners);
    ExpectNear(corners[2], Vector3(2700 - 30 * s, 1080 - 40 * s, 0), 1e-2f);
    badge->GetWorldCorners(corners);
    ExpectNear(corners[2], Vector3(2700 - 35 * s, 1080 - 45 * s, 0), 1e-2f);
    EXPECT_EQ(badge->anchoredPosition(), Vector2(-5, -5));
}

// Offsets, size delta and anchored position describe the same rectangle: setting one moves the
// others consistently, and a position set through the plain transform is taken over.
TEST_F(CanvasLayoutTest, RectTransformValuesAgree) {
    RectTransform* parent = MakeRect("parent", nullptr, {400, 200});
    RectTransform* rt = MakeRect("child", parent, {100, 50});
    rt->set_pivot({0, 0});
    rt->set_anchoredPosition({10, 20});
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vector2(110, 70));
    rt->set_offsetMax({210, 70});
    EXPECT_EQ(rt->sizeDelta(), Vector2(200, 50));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(10, 20));

    rt->set_localPosition(Vector3(0, 0, 0));  // the parent's centre, through Transform
    EXPECT_EQ(rt->anchoredPosition(), Vector2(0, 0));
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 30);
    EXPECT_EQ(rt->anchorMin().y, 1.0f);
    EXPECT_EQ(rt->sizeDelta().y, 30.0f);
    Vector3 c[4];
    rt->GetLocalCorners(c);
    // Top edge 15 below the parent's top (y = 100 in parent space).
    EXPECT_NEAR(rt->localPosition().y + c[1].y, 100 - 15, 1e-4f);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_NEAR(rt->rect().width, 300, 1e-4f);
}

}  // namespace

namespace {

// A UI template copied under a canvas keeps its anchored layout relative to the new parent and
// its graphic draws there: the copy path of every UI component must work (templates rely on it).
TEST_F(CanvasLayoutTest, TemplateCopyKeepsAnchoredLayout) {
    GameObject* prefab = GameObject::Create("Panel");
    auto* rt = prefab->AddComponent<RectTransform>();
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({1, 1});
    rt->set_offsetMin({10, 10});
    rt->set_offsetMax({-10, -10});
    RectTransform* label = MakeRect("Label", rt, {50, 20});
    label->gameObject()->AddComponent<Text>()->set_text("hi");
    prefab->SetActive(false);

    Canvas* canvas = MakeCanvas();
    GameObject* copy = GameObject::Instantiate(prefab, canvas->transform(), false);
    copy->SetActive(true);
    Step();
    auto* crt = static_cast<RectTransform*>(copy->transform());
    ASSERT_TRUE(crt->GetType().IsA(RectTransform::StaticType()));
    EXPECT_EQ(crt->rect().size(), Vector2(1900, 1060));
    Vector3 corners[4];
    crt->GetWorldCorners(corners);
    ExpectNear(corners[0], Vector3(10, 10, 0));
    Text* text = copy->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "hi");
    EXPECT_EQ(text->mesh().vertices.size(), 8u);
    EXPECT_GE(text->depth(), 0);
}

}  // namespace

namespace {

// Templates create UI components by type name: every registered name makes its component, and
// "RectTransform" replaces the plain transform.
TEST_F(CanvasLayoutTest, TypesRegisteredByName) {
    RegisterUITypes();
    GameObject* go = GameObject::Create("byName");
    EXPECT_NE(go->AddComponent("RectTransform"), nullptr);
    EXPECT_TRUE(go->transform()->GetType().IsA(RectTransform::StaticType()));
    for (const char* name : {"Canvas", "CanvasScaler", "GraphicRaycaster", "Text", "Button", "ScrollRect", "Mask",
                             "VerticalLayoutGroup", "ContentSizeFitter", "EventSystem", "StandaloneInputModule",
                             "EventTrigger", "Camera"}) {
        SCOPED_TRACE(name);
        GameObject* g = GameObject::Create(name);
        Component* c = g->AddComponent(name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetType().name, name);
    }
}

}  // namespace
