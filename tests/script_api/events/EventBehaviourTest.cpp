// The event components beyond the input table: the long-click timer against the per-frame list,
// registration by id with and without functions, handlers outliving their VM, the lifecycle
// listener, the full-screen layer's raycast lists and hover hook, and the button helper.
#include <gtest/gtest.h>

#include "EventsTestSupport.h"
#include "engine/ui/Button.h"
#include "script_api/events/ZtActiveEventListener.h"
#include "tests/support/LogCapture.h"

namespace Game::Vek::Testing {
namespace {

using vessa::InputInjector;

EventTriggerListener* ListenerOf(vessa::GameObject* go) {
    return go->GetComponent<EventTriggerListener>();
}

// Guards against a long click that fires a frame early (before the hold time), late (a frame after
// it), or more than once, and against a timer step left on the per-frame list afterwards.
TEST_F(EventsTest, LongClickFiresAtTheFirstFrameAfterTheHoldTime) {
    vm().Run("pool:AddEventLongClick(btn, 0.5, function(id) rec('long', N(id)) end)");
    InputInjector::TouchBegin(0, center);
    Step();  // the press: the timer starts at this frame's real time
    double pressedAt = vessa::Time::realtimeSinceStartupAsDouble();
    EXPECT_EQ(UIUpdateHelper::Instance()->count(), 1u);
    int frames = 0;
    while (vm().Calls().empty() && frames < 100) {
        Step();
        ++frames;
    }
    double firedAt = vessa::Time::realtimeSinceStartupAsDouble();
    EXPECT_GE(firedAt - pressedAt, 0.5 - 1e-4);
    EXPECT_LT(firedAt - pressedAt - kFrame, 0.5 - 1e-4) << "a frame late";
    EXPECT_EQ(UIUpdateHelper::Instance()->count(), 0u);
    Wait(1.0);
    EXPECT_EQ(vm().Calls(), (std::vector<std::string>{"long btn"}));
}

// Guards against a timer step that stays listed (and later fires) after the listener is disabled
// or destroyed mid-hold.
TEST_F(EventsTest, DisablingOrDestroyingTheListenerStopsItsTimer) {
    vm().Run("pool:AddEventLongClick(btn, 0.5, function(id) rec('long', N(id)) end)");
    InputInjector::TouchBegin(0, center);
    Step();
    EventTriggerListener* l = ListenerOf(btn_);
    ASSERT_TRUE(l->isLongClickTimer);
    l->set_enabled(false);
    EXPECT_FALSE(l->isLongClickTimer);
    EXPECT_EQ(UIUpdateHelper::Instance()->count(), 0u);
    l->set_enabled(true);
    Wait(1.0);
    InputInjector::TouchEnd(0);
    Step();
    InputInjector::TouchBegin(0, center);
    Step();
    ASSERT_EQ(UIUpdateHelper::Instance()->count(), 1u);
    vessa::Object::DestroyImmediate(l);
    EXPECT_EQ(UIUpdateHelper::Instance()->count(), 0u);
    Wait(1.0);
    EXPECT_TRUE(vm().Calls().empty());
}

// Guards against a long click fired without the per-frame list (nothing may be stored for later).
TEST_F(EventsTest, WithoutThePerFrameListNoLongClickFires) {
    vm().Run("pool:AddEventLongClick(btn, 0.5, function(id) rec('long', N(id)) end)");
    vessa::Object::DestroyImmediate(mainObject_->GetComponent<UIUpdateHelper>());
    InputInjector::TouchBegin(0, center);
    Wait(1.0);
    InputInjector::TouchEnd(0);
    Step();
    EXPECT_TRUE(vm().Calls().empty());
}

// Guards against registrations that ignore "no function": clearing must not store the time, must
// not touch the other long handler, and the drag forms must neither clear nor add a listener.
TEST_F(EventsTest, RegistrationWithoutAFunction) {
    EventsVm& lua = vm();
    lua.Run(
        "f = function() end\n"
        "pool:AddEventLongClick(btn, 2.0, f); pool:AddEventLongClick(btn, 1.0, nil)\n"
        "pool:AddEventLongUpClick(btn, 0.7, f); pool:AddEventLongClick(btn, 2.0, f)\n"
        "pool:AddEventLongUpClick(btn, 1.0, nil)\n"
        "pool:AddEventDrag(btn, f); pool:AddEventDrag(btn, nil)\n"
        "pool:AddEventDrag(target, nil); pool:AddEventDrop(target, nil)\n"
        "pool:AddEventDragStart(target, nil); pool:AddEventDragEnd(target, nil)");
    EventTriggerListener* l = ListenerOf(btn_);
    ASSERT_NE(l, nullptr);
    EXPECT_FLOAT_EQ(l->longClickTime, 2.0f);
    EXPECT_TRUE(l->onLongClick) << "a cleared long-up click leaves the long click";
    EXPECT_FALSE(l->onLongUpClick);
    EXPECT_FLOAT_EQ(l->longUpClickTime, 0.7f);
    EXPECT_TRUE(l->onDrag) << "AddEventDrag(nil) leaves the handler";
    EXPECT_EQ(ListenerOf(target_), nullptr) << "the drag forms add no listener without a function";
    // The other forms add the listener even to clear.
    lua.Run("pool:AddEventClick(target, nil)");
    ASSERT_NE(ListenerOf(target_), nullptr);
    EXPECT_FALSE(ListenerOf(target_)->onClick);
    // Unresolved ids do nothing at all.
    lua.Run("pool:AddEventClick(0, f); pool:AddEventPress(123456, f); pool:AddButtonEventClick(0, f, true)");
}

// Guards against a slot that loses the script function's identity (scripts compare and remove
// their handlers by the function they set) and against Clear touching the times.
TEST_F(EventsTest, ScriptsSetAndReadSlotsDirectly) {
    EventsVm& lua = vm();
    lua.Run(
        "l = EventTriggerListener.Get(pool:GetGameObjectLazy(btn))\n"
        "f = function(go) rec('click', go) end\n"
        "l.onClick = f; l.longClickTime = 1.5");
    EXPECT_TRUE(lua.Get<bool>("rawequal(l.onClick, f)"));
    EXPECT_TRUE(lua.Get<bool>("rawequal(EventTriggerListener.Get(pool:GetGameObjectLazy(btn)), l)"));
    InputInjector::TouchBegin(0, center);
    InputInjector::TouchEnd(0);
    Step();
    Step();
    EXPECT_EQ(lua.Calls(), (std::vector<std::string>{"click btn"}));
    EXPECT_TRUE(lua.Get<bool>("EventTriggerListener.lastEventData ~= nil"));
    EXPECT_FLOAT_EQ(lua.Get<float>("EventTriggerListener.lastEventPos.x"), 960.0f);
    lua.Run("l:Clear()");
    EXPECT_TRUE(lua.Get<bool>("l.onClick == nil"));
    EXPECT_FLOAT_EQ(ListenerOf(btn_)->longClickTime, 1.5f);
}

// Guards against the handlers scripts call with a record of their own: the record becomes the last
// event, the click honours its dragging flag and click count, and a release without a press of its
// own gives no long-up click.
TEST_F(EventsTest, ScriptsCallHandlersWithARecord) {
    EventsVm& lua = vm();
    lua.Run(
        "local PED = VessaEngine.EventSystems.PointerEventData\n"
        "local l = EventTriggerListener.Get(pool:GetGameObjectLazy(target))\n"
        "l.onClick = function(go) rec('click', go) end\n"
        "l.onDoubleClick = function(go) rec('double', go) end\n"
        "l.onLongUpClick = function(go) rec('longup', go) end\n"
        "l.longUpClickTime = 0\n"
        "local e = PED.New(); e.position = Vector2.New(3, 4); e.pressPosition = Vector2.New(1, 2)\n"
        "e.clickCount = 2\n"
        "l:OnPointerUp(e)\n"
        "l:OnPointerClick(e)\n"
        "e.dragging = true; e.clickCount = 1\n"
        "l:OnPointerClick(e)\n"
        "l:OnPointerDown(e); l:OnPointerUp(e)\n"
        "rec('last', EventTriggerListener.lastEventPos.x, EventTriggerListener.lastPressPos.y,\n"
        "    EventTriggerListener.lastEventData.dragging)");
    EXPECT_EQ(lua.Calls(),
              (std::vector<std::string>{"click target", "double target", "longup target", "last 3 2 true"}));
}

// Guards against handlers registered by id, by button or on the lifecycle listener calling into a
// released VM, and against a released function counting as given.
TEST_F(EventsTest, HandlersOfAReleasedVmAreSkipped) {
    vessa::test::LogCapture log;
    EventsVm& lua = vm();
    lua.Run(
        "f = function(id) rec('click', id) end\n"
        "pool:AddEventClick(btn, f); pool:AddEventPress(btn, f); pool:AddEventLongUpClick(btn, 0.0, f)\n"
        "pool:AddButtonEventClick(btn, f, false)\n"
        "local z = Game.Vek.ZtActiveEventListener.Get(pool:GetGameObjectLazy(btn))\n"
        "z.onActiveSelf = f; z.onAppPause = f\n"
        "Game.Vek.AppStateHelper.onApplicationPause = f\n"
        "fsem.onClick = f");
    mainObject_->AddComponent<AppStateHelper>();
    lua::FunctionHandle stale = lua.Get<lua::FunctionHandle>("f");
    vm_->state().Dispose();
    InputInjector::TouchBegin(0, center);
    InputInjector::TouchEnd(0);
    Step();
    Step();
    btn_->GetComponent<vessa::Button>()->onClick().Invoke();
    player_->world().BroadcastApplicationPause(true);
    btn_->SetActive(false);
    btn_->SetActive(true);
    EXPECT_EQ(log.Count(vessa::LogType::Exception, ""), 0u);
    // A released function is no function: the click is cleared, the drag left alone.
    EventTriggerListener* l = ListenerOf(btn_);
    CSGameIDPool::Instance().AddEventClick(btn_->GetInstanceID(), stale);
    EXPECT_FALSE(l->onClick);
    CSGameIDPool::Instance().AddEventDrag(btn_->GetInstanceID(), stale);
    EXPECT_FALSE(l->onDrag);
}

// Guards against a button helper that clears the listeners from the object's set-up, keeps the
// run-time ones when asked to clear, or calls with the object instead of the id.
TEST_F(EventsTest, ButtonHelperAddsAndClearsRuntimeListeners) {
    auto* button = btn_->AddComponent<vessa::Button>();
    int persistent = 0;
    button->onClick().AddPersistentListener([&] { ++persistent; });
    EventsVm& lua = vm();
    lua.Run(
        "pool:AddButtonEventClick(btn, function(id) rec('a', N(id)) end, false)\n"
        "pool:AddButtonEventClick(btn, function(id) rec('b', N(id)) end)");
    button->onClick().Invoke();
    EXPECT_EQ(lua.Calls(), (std::vector<std::string>{"a btn", "b btn"}));
    lua.ClearCalls();
    lua.Run("pool:AddButtonEventClick(btn, function(id) rec('c', N(id)) end, true)");
    button->onClick().Invoke();
    EXPECT_EQ(lua.Calls(), (std::vector<std::string>{"c btn"}));
    EXPECT_EQ(persistent, 2);
    lua.ClearCalls();
    lua.Run("pool:AddButtonEventClick(btn, nil, true)");
    button->onClick().Invoke();
    EXPECT_TRUE(lua.Calls().empty());
    // A button is added where there is none.
    lua.Run("pool:AddButtonEventClick(target, nil, false)");
    EXPECT_NE(target_->GetComponent<vessa::Button>(), nullptr);
}

// Guards against a script error in a handler escaping into the event system (it is logged) or
// leaving the listener half-updated: a release whose press handler fails must still stop the
// long-click timer.
TEST_F(EventsTest, AScriptErrorInAHandlerIsLoggedAndInputGoesOn) {
    vessa::test::LogCapture log;
    EventsVm& lua = vm();
    lua.Run(
        "pool:AddEventPress(btn, function(id, p) if not p then error('boom') end end)\n"
        "pool:AddEventLongClick(btn, 0.5, function(id) rec('long', N(id)) end)\n"
        "pool:AddEventClick(btn, function(id) rec('click', N(id)) end)");
    for (int i = 0; i < 2; ++i) {
        InputInjector::TouchBegin(0, center);
        InputInjector::TouchEnd(0);
        Step();
        Step();
        Wait(1.0);  // a timer left running by the failed release would fire meanwhile
    }
    EXPECT_GE(log.Count(vessa::LogType::Exception, "boom"), 2u);
    EXPECT_EQ(UIUpdateHelper::Instance()->count(), 0u);
    EXPECT_EQ(lua.Calls(), (std::vector<std::string>{"click btn", "click btn"}));
}

// Guards against the lifecycle listener missing a lifecycle step, calling a cleared slot, clearing
// the quit handler, or leaving `current` set after a handler.
TEST_F(EventsTest, LifecycleListenerRelaysTheObjectsLifecycle) {
    EventsVm& lua = vm();
    vessa::GameObject* go = vessa::GameObject::Create("Sleeper");
    go->SetActive(false);
    auto* z = go->AddComponent<ZtActiveEventListener>();
    lua_State* L = lua.state().L();
    lua::Stack<ZtActiveEventListener*>::Push(L, z);
    lua_setglobal(L, "z");
    lua.Run(
        "local cur = function() return Game.Vek.ZtActiveEventListener.current == z end\n"
        "z.onAwake = function() rec('awake', cur()) end\n"
        "z.onActiveSelf = function(on) rec('active', on) end\n"
        "z.onDestroy = function() rec('destroy') end\n"
        "z.onAppQuit = function() rec('quit') end");
    go->SetActive(true);
    go->SetActive(false);
    lua.Run("z:Clear()");
    EXPECT_TRUE(lua.Get<bool>("z.onAppQuit ~= nil"));
    go->SetActive(true);
    EXPECT_EQ(ZtActiveEventListener::current(), nullptr);
    lua.Run("z.onDestroy = function() rec('destroy') end");
    vessa::Object::DestroyImmediate(go);
    EXPECT_EQ(lua.Calls(),
              (std::vector<std::string>{"awake true", "active true", "active false", "destroy"}));
}

// Guards against the layer's raycast lists losing the event system's order or including misses, and
// against the hover hook being taken off Windows.
TEST_F(EventsTest, FullScreenLayerListsHitsAndTakesHoverOnWindowsOnly) {
    EventsVm& lua = vm();
    EXPECT_EQ(lua.Get<std::vector<std::string>>(
                  "(function() local t = {} for i, go in ipairs(fsem:GetClickUIListByPos(960, 540)) do"
                  " t[i] = go.name end return t end)()"),
              (std::vector<std::string>{"btn", "layer"}));
    EXPECT_EQ(lua.Get<int>("#fsem:GetClickUIListByPos(5000, 5000)"), 0);
    EventTriggerListener::Get(target_);  // so the tap on it is an event of a listener
    InputInjector::TouchBegin(0, {1260, 540});
    InputInjector::TouchEnd(0);
    Step();
    Step();
    auto atLastEvent = fsem_->GetClickUIList();
    ASSERT_EQ(atLastEvent.size(), 2u);
    EXPECT_EQ(atLastEvent[0], target_);
    // The layer took the press slot in its first frame; the hover slot only on Windows.
    EventTriggerListener* l = ListenerOf(layer_);
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->onPress);
    EXPECT_FALSE(l->onHover);
    vessa::Application::set_platform(vessa::RuntimePlatform::WindowsPlayer);
    vessa::GameObject* other = MakeImage("layer2", {0, 0}, {10, 10});
    auto* second = other->AddComponent<FullScreenEventManager>();
    Step();
    EXPECT_TRUE(ListenerOf(other)->onHover);
    EXPECT_EQ(FullScreenEventManager::Instance(), fsem_);
    lua.Run("fsem:SetNullInstance()");
    EXPECT_EQ(FullScreenEventManager::Instance(), nullptr);
    second->SetAsInstance();
    vessa::Object::DestroyImmediate(other);
    EXPECT_EQ(FullScreenEventManager::Instance(), nullptr);
}

// Guards against the option finger being ignored: with it named, the other finger rotates and is
// the one reported in release-skill mode.
TEST_F(EventsTest, NamedOptionFingerIsLeftOut) {
    EventsVm& lua = vm();
    lua.Run(
        "fsem.onRotate = function(dx, dy) rec('rotate', dx, dy) end\n"
        "fsem.onTouch = function(...) rec('touch', ...) end\n"
        "fsem:SetOptionPress(true); fsem:SetOptionFinger(0)");
    InputInjector::TouchBegin(0, {100, 200});
    Step();
    InputInjector::TouchBegin(1, {400, 200});
    Step();
    InputInjector::TouchMove(0, {130, 200});
    InputInjector::TouchMove(1, {405, 203});
    Step();
    lua.Run("fsem:SetReleaseSkillCheck(true)");
    InputInjector::TouchMove(0, {150, 200});
    InputInjector::TouchMove(1, {410, 203});
    Step();
    EXPECT_EQ(lua.Calls(),
              (std::vector<std::string>{"rotate 5 3", "touch 0 405 203", "touch 1 410 203 5 0"}));
    EXPECT_EQ(lua.Get<int>("fsem.intOptionTouchFinger"), 0);
    lua.Run("fsem:SetOptionPress(false)");
    EXPECT_EQ(fsem_->intOptionTouchFinger, -1);
}

}  // namespace
}  // namespace Game::Vek::Testing
