#include <gtest/gtest.h>

#include <vector>

#include "UITestSupport.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/StandaloneInputModule.h"

using namespace vessa;
using namespace vessa::test;

namespace {

class ScrollRectTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        GameObject* es = GameObject::Create("EventSystem");
        es->AddComponent<EventSystem>();
        es->AddComponent<StandaloneInputModule>();
        Canvas* canvas = MakeCanvas();
        // A 200 x 200 view centred on the screen over a 200 x 1000 content anchored at its top.
        Image* view = MakeGraphic<Image>("view", canvas->transform(), {200, 200});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = MakeRect("content", view->transform(), {0, 1000});
        content->set_anchorMin({0, 1});
        content->set_anchorMax({1, 1});
        content->set_pivot({0.5f, 1});
        content->set_anchoredPosition({0, 0});
        scroll->set_content(content);
        scroll->set_horizontal(false);
        scroll->onValueChanged().AddListener([this](Vector2 p) { reported.push_back(p.y); });
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<float> reported;
};

// Dragging moves the content with the pointer from where the drag began, the vertical position
// reads 1 at the top and falls as the content moves up, and a clamped view never lets the content
// leave it.
TEST_F(ScrollRectTest, DragScrollsContent) {
    Step();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    InputInjector::TouchBegin(0, {960, 500});
    Step();
    InputInjector::TouchMove(0, {960, 540});  // past the threshold: the drag begins here
    Step();
    InputInjector::TouchMove(0, {960, 600});
    Step();
    EXPECT_NEAR(content->anchoredPosition().y, 60, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 60.0f / 800, 1e-4f);
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back(), 1 - 60.0f / 800, 1e-4f);
    InputInjector::TouchEnd(0);
    Step();

    scroll->set_movementType(ScrollRect::MovementType::Clamped);
    scroll->set_inertia(false);
    scroll->set_verticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 800, 1e-3f);
    InputInjector::TouchBegin(0, {960, 500});
    Step();
    InputInjector::TouchMove(0, {960, 520});
    Step();
    InputInjector::TouchMove(0, {960, 700});
    Step();
    EXPECT_NEAR(content->anchoredPosition().y, 800, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
}

// An elastic view pulled past its edge springs back once released.
TEST_F(ScrollRectTest, ElasticSpringsBack) {
    scroll->set_inertia(false);
    Step();
    InputInjector::TouchBegin(0, {960, 540});
    Step();
    InputInjector::TouchMove(0, {960, 520});
    Step();
    InputInjector::TouchMove(0, {960, 420});  // pulls the content down, past its top
    Step();
    float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -100);  // rubber band: less than the pointer moved
    InputInjector::TouchEnd(0);
    for (int i = 0; i < 120; ++i) Step();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}

}  // namespace
