// The UI interaction helpers: hierarchical sorting orders, the touch pass-through layer, press
// scaling on the engine's tweens, centring in a scroll view, and scroll views nested across axes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/TemplateJson.h"
#include "engine/input/InputInjector.h"
#include "engine/render/SortingGroup.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/StandaloneInputModule.h"
#include "tests/engine/ui/UITestSupport.h"
#include "ui/NestedScrollRect.h"
#include "ui/ScrollRectAutoSlider.h"
#include "ui/SortingOrder.h"
#include "ui/UIButtonScale.h"
#include "ui/TweenScale.h"
#include "ui/UIParticleFade.h"
#include "ui/UITouchPass.h"
#include "ui/UiRegistration.h"

namespace {

using namespace vessa;

// Records the events it receives.
class Probe : public Behaviour,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IInitializePotentialDragHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler,
              public IScrollHandler {
    VESSA_OBJECT(Probe, Behaviour)
public:
    std::vector<std::string> log;
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
    void OnInitializePotentialDrag(PointerEventData&) override { log.push_back("potential"); }
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(PointerEventData&) override { log.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
    void OnScroll(PointerEventData&) override { log.push_back("scroll"); }
};

class InteractionTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        GameObject* es = GameObject::Create("EventSystem");
        es->AddComponent<EventSystem>();
        es->AddComponent<StandaloneInputModule>();
        canvas = MakeCanvas();
    }
    GameObject* Node(const std::string& name, GameObject* parent) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    Canvas* canvas = nullptr;
    const Vector2 centre{960, 540};
};

// ---- SortingOrder ----

// Guards the upward sum with its block and the direct order, the inactive rule and the LateUpdate
// rewrite of the canvas.
TEST_F(InteractionTest, SortingOrderChain) {
    GameObject* root = Node("root", nullptr);
    GameObject* mid = Node("mid", root);
    GameObject* leaf = Node("leaf", mid);
    auto* r = root->AddComponent<SortingOrder>();
    auto* m = mid->AddComponent<SortingOrder>();
    auto* l = leaf->AddComponent<SortingOrder>();
    m->isBlockParent = true;
    r->SetOrderInLayer(5);
    m->SetOrderInLayer(3);
    l->SetOrderInLayer(2);
    r->NotifyChildrens();
    EXPECT_EQ(r->realOrderInLayer(), 5);
    EXPECT_EQ(m->realOrderInLayer(), 3);
    EXPECT_EQ(l->realOrderInLayer(), 5);
    ASSERT_NE(leaf->GetComponent<Canvas>(), nullptr);
    EXPECT_NE(leaf->GetComponent<GraphicRaycaster>(), nullptr);
    EXPECT_TRUE(leaf->GetComponent<Canvas>()->overrideSorting());
    EXPECT_EQ(leaf->GetComponent<Canvas>()->sortingOrder(), 5);
    l->bUseDirectOrder = true;
    l->TriggerSortingOrder();
    EXPECT_EQ(l->realOrderInLayer(), 2);
    EXPECT_EQ(leaf->GetComponent<Canvas>()->sortingOrder(), 2);

    // Written again after the frame's updates.
    leaf->GetComponent<Canvas>()->set_sortingOrder(99);
    Step();
    EXPECT_EQ(leaf->GetComponent<Canvas>()->sortingOrder(), 2);

    // Inactive: nothing changes, not even the computed order.
    l->bUseDirectOrder = false;
    leaf->SetActive(false);
    m->SetOrderInLayer(7);
    l->TriggerSortingOrder();
    EXPECT_EQ(l->realOrderInLayer(), 2);
    leaf->SetActive(true);  // enabled again: applied
    EXPECT_EQ(l->realOrderInLayer(), 9);
}

// Guards the mode switch with and without bCheckComponent, and the removal's order of destroys.
TEST_F(InteractionTest, SortingOrderModeSwitch) {
    for (bool check : {true, false}) {
        GameObject* go = Node(check ? "checked" : "unchecked", nullptr);
        auto* s = go->AddComponent<SortingOrder>();
        s->SetOrderInLayer(4);
        ASSERT_NE(go->GetComponent<Canvas>(), nullptr);
        s->bCheckComponent = check;
        s->SetIsUI(false);
        Step();
        EXPECT_EQ(go->GetComponent<Canvas>() == nullptr, check);
        EXPECT_EQ(go->GetComponent<GraphicRaycaster>() == nullptr, check);
        auto* g = go->GetComponent<SortingGroup>();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->sortingOrder(), 4);
        s->set_soringLayerId(0);
        EXPECT_FALSE(s->GetIsUI());
        s->SetIsUI(true);
        Step();
        EXPECT_EQ(go->GetComponent<SortingGroup>() == nullptr, check);
        s->RemoveSortingOrder(true);
        Step();
        EXPECT_EQ(go->GetComponent<SortingOrder>(), nullptr);
        EXPECT_EQ(go->GetComponent<Canvas>(), nullptr);
        EXPECT_EQ(go->GetComponent<GraphicRaycaster>(), nullptr);
        EXPECT_EQ(go->GetComponent<SortingGroup>(), nullptr);
    }
}

// ---- UITouchPass ----

// Guards the pass: what lies under a pass layer decides where a click ends.
TEST_F(InteractionTest, TouchPassTable) {
    enum class Middle { None, PassLayer, PlainImage };
    struct Case {
        const char* name;
        Middle middle;
        std::vector<std::string> expect;
    };
    const std::vector<Case> cases = {
        {"button below receives it", Middle::None, {"down", "up", "click"}},
        {"a second pass layer stops it", Middle::PassLayer, {}},
        {"a plain raycast image stops it", Middle::PlainImage, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* group = MakeRect("group", canvas->transform(), {400, 400})->gameObject();
        auto* button =
            MakeGraphic<Image>("button", group->transform(), {200, 200})->gameObject()->AddComponent<Probe>();
        if (c.middle == Middle::PassLayer)
            MakeGraphic<Image>("pass2", group->transform())->gameObject()->AddComponent<UITouchPass>();
        if (c.middle == Middle::PlainImage) MakeGraphic<Image>("plain", group->transform());
        MakeGraphic<Image>("pass", group->transform(), {300, 300})->gameObject()->AddComponent<UITouchPass>();
        Step();
        InputInjector::MouseDown(0, centre);
        InputInjector::MouseUp(0, centre);
        for (int i = 0; i < 3; ++i) Step();
        std::vector<std::string> got;
        for (auto& e : button->log)
            if (e == "down" || e == "up" || e == "click") got.push_back(e);
        EXPECT_EQ(got, c.expect);
        Object::DestroyImmediate(group);
    }
}

// Guards the cached target: the object that took the potential drag gets drag, end and scroll.
TEST_F(InteractionTest, TouchPassDragGoesToTheCachedTarget) {
    auto* target =
        MakeGraphic<Image>("list", canvas->transform(), {400, 400})->gameObject()->AddComponent<Probe>();
    auto* pass = MakeGraphic<Image>("pass", canvas->transform(), {400, 400})
                     ->gameObject()
                     ->AddComponent<UITouchPass>();
    Step();
    InputInjector::MouseDown(0, centre);
    Step();
    EXPECT_EQ(pass->CacheGameObject.Get(), target->gameObject());
    InputInjector::Scroll({0, 1});
    Step();
    InputInjector::MouseMove(centre + Vector2(0, 30));
    Step();
    InputInjector::MouseMove(centre + Vector2(0, 60));
    Step();
    InputInjector::MouseUp(0, centre + Vector2(0, 60));
    Step();
    EXPECT_EQ(pass->CacheGameObject.Get(), nullptr);
    std::vector<std::string> got;
    for (auto& e : target->log)
        if (e != "down" && e != "up" && e != "click") got.push_back(e);
    EXPECT_EQ(got, (std::vector<std::string>{"potential", "scroll", "begin", "drag", "drag", "end"}));
}

// ---- UIButtonScale ----

TEST_F(InteractionTest, ButtonScalePressReleaseAndReturn) {
    auto* go = MakeRect("button", canvas->transform())->gameObject();
    auto* b = go->AddComponent<UIButtonScale>();
    Transform* t = go->transform();
    PointerEventData e(EventSystem::current());
    b->OnPointerDown(e);
    Step(0.15);
    test::ExpectNear(t->localScale(), {0.85f, 0.85f, 0.85f});
    b->OnPointerUp(e);
    Step(0.15);
    test::ExpectNear(t->localScale(), {1.1f, 1.1f, 1.1f});
    Step(0.15);
    test::ExpectNear(t->localScale(), {1, 1, 1});
    EXPECT_EQ(Tweens::activeCount(), 0);

    // A disable in the middle of a tween kills it and restores the rest scale.
    b->OnPointerDown(e);
    Step(0.05);
    EXPECT_LT(t->localScale().x, 1.0f);
    b->set_enabled(false);
    EXPECT_EQ(t->localScale(), Vector3::one());
    EXPECT_FALSE(b->scaleTween.IsActive());
    Step(0.2);
    EXPECT_EQ(t->localScale(), Vector3::one());
    b->OnPointerDown(e);  // disabled: nothing
    EXPECT_EQ(Tweens::activeCount(), 0);

    // Factors of the rest scale; a destroyed component's return tween never starts.
    b->set_enabled(true);
    b->scaleMultipy = true;
    b->set_originScale({2, 2, 2});
    b->OnPointerDown(e);
    Step(0.15);
    test::ExpectNear(t->localScale(), {1.7f, 1.7f, 1.7f});
    b->OnPointerUp(e);
    Object::DestroyImmediate(b);
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
    Step(0.15);
    Step(0.15);
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(InteractionTest, ButtonScaleTargetDestroyedMidTween) {
    auto* go = MakeRect("button", canvas->transform())->gameObject();
    auto* target = MakeRect("icon", go->transform());
    go->SetActive(false);
    auto* b = go->AddComponent<UIButtonScale>();
    b->tweenTarget = target;
    go->SetActive(true);
    PointerEventData e(EventSystem::current());
    b->OnPointerUp(e);
    Step(0.1);
    Object::DestroyImmediate(target->gameObject());
    Step(0.1);  // the completion would start the return tween on the target
    Step(0.2);
    EXPECT_EQ(Tweens::activeCount(), 0);
    b->OnPointerDown(e);
    b->set_enabled(false);
    EXPECT_EQ(go->transform()->localScale(), Vector3::one());
}

// ---- ScrollRectAutoSlider ----

class SliderTest : public InteractionTest {
protected:
    // A 200 x 200 view over a content of `contentSize`, items at x -200, 0, 200.
    void Build(Vector2 contentSize) {
        auto* view = MakeRect("scroll", canvas->transform(), {200, 200});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        auto* viewport = MakeRect("viewport", view, {200, 200});
        content = MakeRect("content", viewport, contentSize);
        scroll->set_viewport(viewport);
        scroll->set_content(content);
        scroll->set_movementType(ScrollRect::MovementType::Clamped);
        scroll->set_inertia(false);
        for (float x : {-200.0f, 0.0f, 200.0f}) {
            auto* item = MakeRect("item", content, {100, 100});
            item->set_anchoredPosition({x, 0});
            items.push_back(item);
        }
        GameObject* holder = GameObject::Create("slider");
        holder->SetActive(false);
        slider = holder->AddComponent<ScrollRectAutoSlider>();
        slider->scrollRect = scroll;
        holder->SetActive(true);  // created with its scroll view: both axes at 0.5
        Step();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> items;
    ScrollRectAutoSlider* slider = nullptr;
};

// Guards the centring with two quick clicks (only the second centres), and the axes whose content
// equals (y here) or is smaller than the viewport: they stay where they are, never NaN.
TEST_F(SliderTest, TwoQuickClicksCentreTheSecond) {
    for (float contentHeight : {200.0f, 100.0f}) {
        SCOPED_TRACE(contentHeight);
        Build({600, contentHeight});
        Vector2 before = scroll->normalizedPosition();
        EXPECT_NEAR(before.x, 0.5f, 1e-4f);
        slider->CenterOnItem(items[0]);
        Step(0.02);
        slider->CenterOnItem(items[2]);
        Step(0.04);  // 0.06 s after the first click: the centring starts, on the second item
        EXPECT_FALSE(slider->isAuto);
        EXPECT_NEAR(slider->_newPosition.x, 1.0f, 1e-4f);
        EXPECT_EQ(slider->_newPosition.y, before.y);
        Step(0.05);
        Vector2 now = scroll->normalizedPosition();
        EXPECT_NEAR(now.x, 1.0f, 1e-4f);
        EXPECT_FALSE(std::isnan(now.y));
        Vector3 itemCentre = ScrollRectAutoSlider::GetWidgetWorldPoint(items[2]);
        Vector3 viewCentre = ScrollRectAutoSlider::GetWidgetWorldPoint(scroll->viewport());
        EXPECT_NEAR(itemCentre.x, viewCentre.x, 1e-3f);
        Object::DestroyImmediate(scroll->gameObject());
        Object::DestroyImmediate(slider->gameObject());
        items.clear();
    }
}

// Guards the button wiring: a click on a listed button centres its item.
TEST_F(SliderTest, ButtonClickCentresItsItem) {
    Build({600, 200});
    auto* button = items[0]->gameObject()->AddComponent<Button>();
    GameObject* holder = GameObject::Create("slider2");
    holder->SetActive(false);
    auto* s = holder->AddComponent<ScrollRectAutoSlider>();
    s->scrollRect = scroll;
    s->button = {Ref<Button>(button)};
    holder->SetActive(true);
    Step();  // Start adds the listeners
    button->onClick().Invoke();
    EXPECT_TRUE(s->isAuto);
    EXPECT_EQ(s->target.Get(), items[0]);
    Step(0.06);
    Step(0.05);
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.0f, 1e-4f);
    Object::DestroyImmediate(scroll->gameObject());  // a scroll view gone mid-life: nothing happens
    items.clear();
    s->CenterOnItem(nullptr);
    Step(0.1);
}

// ---- NestedScrollRect ----

class NestedTest : public InteractionTest {
protected:
    void Build(bool withOuter) {
        auto* pagerRt = MakeRect("pager", canvas->transform(), {600, 600});
        if (withOuter) {
            pager = pagerRt->gameObject()->AddComponent<ScrollRect>();
            pagerContent = MakeRect("pages", pagerRt, {3000, 600});
            pager->set_content(pagerContent);
            pager->set_vertical(false);
            pager->set_movementType(ScrollRect::MovementType::Clamped);
            pager->set_inertia(false);
        }
        auto* listRt =
            MakeRect("list", withOuter ? static_cast<Transform*>(pagerContent) : pagerRt, {400, 400});
        listRt->gameObject()->AddComponent<Image>();  // what the pointer hits
        list = listRt->gameObject()->AddComponent<ScrollRect>();
        listContent = MakeRect("rows", listRt, {400, 3000});
        list->set_content(listContent);
        list->set_horizontal(false);
        list->set_movementType(ScrollRect::MovementType::Clamped);
        list->set_inertia(false);
        nested = listRt->gameObject()->AddComponent<NestedScrollRect>();
        Step();
    }
    // A drag of two moves of 40 px each at `degrees` from vertical.
    void Drag(float degrees) {
        float rad = degrees * 3.14159265f / 180;
        Vector2 step(40 * std::sin(rad), 40 * std::cos(rad));
        InputInjector::MouseDown(0, centre);
        Step();
        InputInjector::MouseMove(centre + step);
        Step();
        InputInjector::MouseMove(centre + step * 2);
        Step();
        during = {pager ? pager->enabled() : true, list->enabled()};
        InputInjector::MouseUp(0, centre + step * 2);
        Step();
    }
    ScrollRect* pager = nullptr;
    ScrollRect* list = nullptr;
    RectTransform* pagerContent = nullptr;
    RectTransform* listContent = nullptr;
    NestedScrollRect* nested = nullptr;
    std::pair<bool, bool> during;
};

// Guards the direction split: at 30° the list scrolls and the pager stays; at 80° the pager moves
// and the list stays; both scroll again after the drag.
TEST_F(NestedTest, DragsAt30And80Degrees) {
    Build(true);
    EXPECT_EQ(nested->anotherScrollRect.Get(), pager);
    EXPECT_EQ(nested->thisScrollRect.Get(), list);
    Vector2 pager0 = pagerContent->anchoredPosition(), list0 = listContent->anchoredPosition();
    Drag(30);
    EXPECT_EQ(during, std::make_pair(false, true));
    EXPECT_EQ(pagerContent->anchoredPosition(), pager0);
    EXPECT_GT(listContent->anchoredPosition().y, list0.y + 1);
    EXPECT_TRUE(pager->enabled());
    EXPECT_TRUE(list->enabled());

    Vector2 list1 = listContent->anchoredPosition();
    Drag(80);
    EXPECT_EQ(during, std::make_pair(true, false));
    EXPECT_GT(pagerContent->anchoredPosition().x, pager0.x + 1);
    EXPECT_EQ(listContent->anchoredPosition(), list1);
    EXPECT_TRUE(pager->enabled());
    EXPECT_TRUE(list->enabled());
}

// Guards the missing outer view: the inner one drags alone and nothing fails.
TEST_F(NestedTest, WithoutOuterViewTheInnerDragsAlone) {
    Build(false);
    EXPECT_EQ(nested->anotherScrollRect.Get(), nullptr);
    Vector2 list0 = listContent->anchoredPosition();
    Drag(10);
    EXPECT_GT(listContent->anchoredPosition().y, list0.y + 1);
    EXPECT_TRUE(list->enabled());
}

// ---- templates ----

// Guards the template path: the scene-set values of the UI assets reach the components before
// they wake (the order applied on enable is the template's).
TEST_F(InteractionTest, TemplateFieldsReachTheComponents) {
    RegisterUiComponentTypes();
    auto node = TemplateJson::Parse(R"({
      "name": "Item",
      "components": [
        {"type": "SortingOrder", "fields": {"m_orderInLayer": 3, "isBlockParent": true}},
        {"type": "UIButtonScale", "fields": {"pressDown": [0.5, 0.5, 0.5], "duration": 0.3}},
        {"type": "TweenScale", "fields": {"tweenStyle": 2, "from": [1, 1, 1], "to": [2, 2, 2], "duration": 4}},
        {"type": "UIParticleFade", "fields": {"delay": 0.25, "bAutoStart": true}}
      ]})");
    ASSERT_TRUE(node);
    GameObjectTemplate tmpl(*node);
    GameObject* go = tmpl.Instantiate();
    ASSERT_TRUE(go);
    auto* so = go->GetComponent<SortingOrder>();
    ASSERT_NE(so, nullptr);
    EXPECT_EQ(so->GetOrderInLayer(), 3);
    EXPECT_EQ(so->realOrderInLayer(), 3);
    EXPECT_TRUE(so->isBlockParent);
    EXPECT_EQ(go->GetComponent<UIButtonScale>()->pressDown, Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(go->GetComponent<UIButtonScale>()->duration, 0.3f);
    auto* ts = go->GetComponent<TweenScale>();
    EXPECT_EQ(ts->tweenStyle, TweenStyle::Loop);
    EXPECT_EQ(ts->to, Vector3(2, 2, 2));
    EXPECT_FLOAT_EQ(ts->duration, 4);
    EXPECT_FLOAT_EQ(go->GetComponent<UIParticleFade>()->delay, 0.25f);
    EXPECT_FALSE(go->GetComponent<UIParticleFade>()->bEnd);  // auto-started on enable
}

}  // namespace
