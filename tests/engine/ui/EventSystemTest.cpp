#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/StandaloneInputModule.h"

using namespace vessa;
using namespace vessa::test;

namespace {

// Records the pointer events it receives as "name" or "name:clickCount" / "name:dragging".
class Probe : public Behaviour,
              public IPointerEnterHandler,
              public IPointerExitHandler,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IInitializePotentialDragHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler,
              public IDropHandler {
    VESSA_OBJECT(Probe, Behaviour)
public:
    std::vector<std::string> log;
    Vector2 lastDelta;
    void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData& e) override {
        log.push_back("click:" + std::to_string(e.clickCount()) + (e.dragging() ? ":dragging" : ""));
    }
    void OnInitializePotentialDrag(PointerEventData&) override { log.push_back("potential"); }
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(PointerEventData& e) override {
        log.push_back("drag");
        lastDelta = e.delta();
    }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
    void OnDrop(PointerEventData&) override { log.push_back("drop"); }
};

// Receives only clicks, to tell handler lookup up the parents from direct delivery.
class ClickOnly : public Behaviour, public IPointerClickHandler {
    VESSA_OBJECT(ClickOnly, Behaviour)
public:
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

class EventSystemTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        GameObject* es = GameObject::Create("EventSystem");
        system = es->AddComponent<EventSystem>();
        es->AddComponent<StandaloneInputModule>();
        canvas = MakeCanvas();
    }
    // A raycast-target image centred on the screen, with a probe.
    Probe* MakeTarget(const std::string& name, Transform* parent, Vector2 size = {200, 100}) {
        Image* img = MakeGraphic<Image>(name, parent, size);
        return img->gameObject()->AddComponent<Probe>();
    }
    std::vector<std::string> Hits(Vector2 p) {
        PointerEventData data(system);
        data.set_position(p);
        std::vector<RaycastResult> results;
        system->RaycastAll(data, results);
        std::vector<std::string> names;
        for (auto& r : results) names.push_back(r.gameObject->name());
        return names;
    }
    EventSystem* system = nullptr;
    Canvas* canvas = nullptr;
    const Vector2 center{960, 540};
};

// A tap gives enter, down, up, click (count 1) and, as the finger lifts, exit; the drag handler on
// the same object is offered the potential drag at the press.
TEST_F(EventSystemTest, TapClicks) {
    Probe* p = MakeTarget("target", canvas->transform());
    Step();  // drawn once, so it can be hit
    InputInjector::TouchBegin(0, center);
    InputInjector::TouchEnd(0);
    Step();
    Step();
    EXPECT_EQ(p->log, (std::vector<std::string>{"enter", "down", "potential", "up", "click:1", "exit"}));
}

// A press that moves less than pixelDragThreshold (10) is no drag; past it the drag begins, moves
// with the pointer's delta, and the release ends it (the click still reaches the same object, with
// the dragging flag set, so listeners can ignore it).
TEST_F(EventSystemTest, DragPastThreshold) {
    Probe* p = MakeTarget("target", canvas->transform());
    Step();
    InputInjector::TouchBegin(0, center);
    InputInjector::TouchMove(0, center + Vector2(6, 0));
    Step();
    Step();
    EXPECT_EQ(p->log, (std::vector<std::string>{"enter", "down", "potential"}));
    InputInjector::TouchMove(0, center + Vector2(12, 0));
    Step();
    EXPECT_EQ(p->log, (std::vector<std::string>{"enter", "down", "potential", "begin", "drag"}));
    EXPECT_EQ(p->lastDelta, Vector2(6, 0));
    InputInjector::TouchEnd(0);
    Step();
    EXPECT_EQ(p->log, (std::vector<std::string>{"enter", "down", "potential", "begin", "drag", "up",
                                                "click:1:dragging", "end", "exit"}));
}

// A drag from one object released over another: the press target gets up but no click, the drop
// goes to the object under the pointer, and the drag ends on the dragged object.
TEST_F(EventSystemTest, DragAndDropElsewhere) {
    Probe* from = MakeTarget("from", canvas->transform(), {100, 100});
    from->transform()->set_localPosition(Vector3(-300, 0, 0));
    Probe* to = MakeTarget("to", canvas->transform(), {100, 100});
    to->transform()->set_localPosition(Vector3(300, 0, 0));
    Step();
    InputInjector::TouchBegin(1, {660, 540});
    InputInjector::TouchMove(1, {1260, 540});
    InputInjector::TouchEnd(1);
    for (int i = 0; i < 3; ++i) Step();
    // The move is seen before the drag: the pointer leaves "from" in the frame the drag begins.
    EXPECT_EQ(from->log, (std::vector<std::string>{"enter", "down", "potential", "exit", "begin", "drag", "up", "end"}));
    EXPECT_EQ(to->log, (std::vector<std::string>{"enter", "drop", "exit"}));
}

// Two presses on the same target within 0.3 s make a double click; a press after a longer pause
// starts again at one.
TEST_F(EventSystemTest, DoubleClickByTime) {
    Probe* p = MakeTarget("target", canvas->transform());
    Step();
    auto tap = [&](double pause) {
        InputInjector::TouchBegin(0, center);
        Step(pause);
        InputInjector::TouchEnd(0);
        Step(0.05);
    };
    tap(0.05);
    tap(0.1);
    tap(0.5);
    std::vector<std::string> clicks;
    for (auto& e : p->log)
        if (e.rfind("click", 0) == 0) clicks.push_back(e);
    EXPECT_EQ(clicks, (std::vector<std::string>{"click:1", "click:2", "click:1"}));
}

// A click on a child without handlers goes to the nearest click handler above it; a button's
// listeners run once per click, persistent ones first; a non-interactable button ignores clicks.
TEST_F(EventSystemTest, ButtonClickThroughHierarchy) {
    Image* bg = MakeGraphic<Image>("button", canvas->transform(), {300, 100});
    auto* button = bg->gameObject()->AddComponent<Button>();
    MakeGraphic<Image>("label", bg->transform(), {100, 50});
    std::vector<std::string> calls;
    button->onClick().AddListener([&] { calls.push_back("runtime"); });
    button->onClick().AddPersistentListener([&] { calls.push_back("persistent"); });
    Step();
    InputInjector::MouseDown(0, center);
    InputInjector::MouseUp(0, center);
    Step();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"persistent", "runtime"}));
    EXPECT_EQ(button->onClick().GetPersistentEventCount(), 1);
    EXPECT_EQ(system->currentSelectedGameObject(), button->gameObject());

    button->onClick().RemoveAllListeners();  // run-time listeners only
    button->set_interactable(false);
    InputInjector::MouseDown(0, center);
    InputInjector::MouseUp(0, center);
    Step();
    Step();
    EXPECT_EQ(calls.size(), 2u);
    button->set_interactable(true);
    InputInjector::MouseDown(0, center);
    InputInjector::MouseUp(0, center);
    Step();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"persistent", "runtime", "persistent"}));
    EXPECT_TRUE(system->IsPointerOverGameObject(-1));
}

// The button tints its graphic by state: highlighted under the pointer, pressed while held,
// selected after the press, disabled when not interactable (also through a canvas group).
TEST_F(EventSystemTest, SelectableTint) {
    Image* bg = MakeGraphic<Image>("button", canvas->transform(), {300, 100});
    auto* button = bg->gameObject()->AddComponent<Button>();
    ColorBlock colors;
    colors.highlightedColor = Color(0, 1, 0, 1);
    colors.pressedColor = Color(0, 0, 1, 1);
    colors.selectedColor = Color(1, 1, 0, 1);
    button->set_colors(colors);
    CanvasRenderer* cr = bg->canvasRenderer();
    Step();
    EXPECT_EQ(cr->GetColor(), colors.normalColor);
    InputInjector::MouseMove(center);
    Step();
    EXPECT_EQ(cr->GetColor(), colors.highlightedColor);
    InputInjector::MouseDown(0, center);
    Step();
    EXPECT_EQ(cr->GetColor(), colors.pressedColor);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    InputInjector::MouseUp(0, center);
    Step();
    EXPECT_EQ(cr->GetColor(), colors.selectedColor);
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->set_interactable(false);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(cr->GetColor(), colors.disabledColor);
}

// Hits come front to back: later siblings over earlier ones, a canvas sorted higher over a lower
// one; a canvas group that does not block raycasts and a rectangle mask hide what they cover.
TEST_F(EventSystemTest, RaycastOrderAndFilters) {
    MakeTarget("under", canvas->transform());
    MakeTarget("over", canvas->transform());
    Step();
    EXPECT_EQ(Hits(center), (std::vector<std::string>{"over", "under"}));

    Canvas* top = MakeCanvas("TopCanvas");
    top->set_sortingOrder(5);
    MakeTarget("onTop", top->transform());
    Step();
    EXPECT_EQ(Hits(center), (std::vector<std::string>{"onTop", "over", "under"}));

    auto* group = top->gameObject()->AddComponent<CanvasGroup>();
    group->set_blocksRaycasts(false);
    EXPECT_EQ(Hits(center), (std::vector<std::string>{"over", "under"}));

    RectTransform* clip = MakeRect("clip", canvas->transform(), {50, 50});
    clip->gameObject()->AddComponent<RectMask2D>();
    Probe* clipped = MakeTarget("clipped", clip, {400, 400});
    Step();
    CanvasRenderer* cr = clipped->GetComponent<Image>()->canvasRenderer();
    EXPECT_TRUE(cr->hasRectClipping());
    EXPECT_EQ(cr->clipRect(), Rect(-25, -25, 50, 50));  // canvas space: the canvas centre is 0
    EXPECT_EQ(Hits(center)[0], "clipped");
    EXPECT_EQ(Hits(center + Vector2(80, 0)), (std::vector<std::string>{"over", "under"}));
    EXPECT_TRUE(Hits({10, 10}).empty());
}

// ExecuteEvents finds handlers up the parents, skips disabled ones, and reports whether any ran.
TEST_F(EventSystemTest, ExecuteEventsLookup) {
    RectTransform* parent = MakeRect("parent", canvas->transform());
    auto* handler = parent->gameObject()->AddComponent<ClickOnly>();
    RectTransform* child = MakeRect("child", parent);
    PointerEventData data(system);
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(child->gameObject()), parent->gameObject());
    EXPECT_FALSE(ExecuteEvents::Execute(child->gameObject(), data, ExecuteEvents::pointerClickHandler));
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(child->gameObject(), data, ExecuteEvents::pointerClickHandler),
              parent->gameObject());
    EXPECT_EQ(handler->clicks, 1);
    handler->set_enabled(false);
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(child->gameObject()), nullptr);
}

}  // namespace
