// Shared pieces of the event tests: a VM with the test engine classes, the id API and the event
// classes, plus a recorder (`rec(...)` appends one line to the global `calls`, `N(id)` names an id);
// and a fixture with a headless Player on a manual clock, a 1920 x 1080 screen, the per-frame
// callback list on a main object, an event system and an overlay canvas holding a full-screen
// layer (with the full-screen input manager), a button-sized element "btn" at the centre and a
// drop target "target" to its right. Every process-wide value these classes touch is put back
// between tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/player/Player.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "launcher/log/CustomLog.h"
#include "lua/Binding.h"
#include "script_api/components/SmallComponentsRegistration.h"
#include "script_api/cstools/CsToolsRegistration.h"
#include "script_api/events/AppStateHelper.h"
#include "script_api/events/EventTriggerListener.h"
#include "script_api/events/FullScreenEventManager.h"
#include "script_api/events/ScriptApiEventsRegistration.h"
#include "script_api/facade/FacadeRegistration.h"
#include "script_api/follow/CameraUpdateComponent.h"
#include "script_api/follow/FollowRegistration.h"
#include "script_api/idpool/CSGameIDPool.h"
#include "script_api/idpool/IdPoolRegistration.h"
#include "tests/lua/runner/EngineBindings.h"
#include "tests/lua/runner/TestHelper.h"
#include "ui/UIUpdateHelper.h"

namespace Game::Vek::Testing {

inline constexpr const char* kRecorder = R"(
calls = {}
names = {}
local function fmt(v)
    local t = type(v)
    if t == "number" then
        if v == 0 then return "0" end  -- a negated zero reads as zero to scripts too
        if math.type(v) == "integer" then return string.format("%d", v) end
        return string.format("%g", v)
    elseif t == "userdata" then
        return v.name or tostring(v)
    end
    return tostring(v)
end
function N(id) return names[id] or ("id" .. tostring(id)) end
function rec(...)
    local parts = {}
    for i = 1, select("#", ...) do parts[i] = fmt((select(i, ...))) end
    calls[#calls + 1] = table.concat(parts, " ")
end
pool = Game.Vek.CSGameIDPool.Instance
)";

// Every process-wide value of these classes back to its start.
inline void ResetEventGlobals() {
    CSGameIDPool::Instance().ClearAllObject();
    EventTriggerListener::ResetLastEvent();
    AppStateHelper::ResetFunctions();
    CameraUpdateComponent::ClearAllHook();
    CustomLog::ResetForTests();
    vessa::Application::ResetForTests();
    vessa::InputInjector::Clear();
    vessa::Screen::ResetForTests();
}

class EventsVm {
public:
    EventsVm() {
        state_.Start();
        lua::Registry reg(state_);
        luatest::RegisterTestEngine(reg);
        RegisterScriptApiEvents(reg);
        RegisterScriptApiComponents(reg);
        RegisterScriptApiIdPool(reg);
        RegisterScriptApiFacade(reg);
        RegisterScriptApiFollow(reg);
        RegisterScriptApiCsTools(reg);
        luatest::RegisterTestHelper(reg, logs_);
        state_.DoString(kRecorder, "@recorder.lua");
    }

    lua::State& state() { return state_; }
    void Run(const std::string& code) { state_.DoString(code, "@events.lua"); }
    template <class T>
    T Get(const std::string& expr) {
        auto results = state_.DoString("return " + expr, "@events.lua");
        lua_State* L = state_.L();
        if (results.empty()) return T{};
        results.front().Push(L);
        T out = lua::Stack<T>::Get(L, -1);
        lua_pop(L, 1);
        return out;
    }
    std::vector<std::string> Calls() { return Get<std::vector<std::string>>("calls"); }
    void ClearCalls() { Run("calls = {}"); }
    // The message of a chunk that must fail; empty when it did not.
    std::string ErrorOf(const std::string& code) {
        try {
            state_.DoString(code, "@events.lua");
        } catch (const lua::Exception& e) {
            return e.message();
        }
        return {};
    }

private:
    luatest::LogLines logs_;  // before the state: the helper's functions refer to it
    lua::State state_;
};

class EventsTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 30.0;
    const vessa::Vector2 center{960, 540};

    void SetUp() override {
        lua::FileHook::Install(nullptr);
        ResetEventGlobals();
        vessa::Screen::Configure(1920, 1080, 320, vessa::Rect());
        player_ = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
        mainObject_ = vessa::GameObject::Create("Main");
        mainObject_->AddComponent<UIUpdateHelper>();
        vessa::GameObject* es = vessa::GameObject::Create("EventSystem");
        es->AddComponent<vessa::EventSystem>();
        es->AddComponent<vessa::StandaloneInputModule>();
        vessa::GameObject* canvas = vessa::GameObject::Create("Canvas");
        canvas->AddComponent<vessa::RectTransform>();
        canvas->AddComponent<vessa::Canvas>();
        canvas->AddComponent<vessa::GraphicRaycaster>();
        canvas_ = canvas->transform();
        // Drawn in creation order: the layer first, so the elements above it take their hits.
        layer_ = MakeImage("layer", {0, 0}, {1920, 1080});
        fsem_ = layer_->AddComponent<FullScreenEventManager>();
        fsem_->SetAsInstance();
        btn_ = MakeImage("btn", {0, 0}, {200, 100});
        target_ = MakeImage("target", {300, 0}, {100, 100});
        Step();  // drawn once, so the elements can be hit
    }
    void TearDown() override {
        vm_.reset();
        player_.reset();
        ResetEventGlobals();
        lua::FileHook::Install(nullptr);
    }

    vessa::GameObject* MakeImage(const std::string& name, vessa::Vector2 localPos, vessa::Vector2 size) {
        vessa::GameObject* go = vessa::GameObject::Create(name);
        auto* rt = go->AddComponent<vessa::RectTransform>();
        rt->SetParent(canvas_, false);
        rt->set_sizeDelta(size);
        rt->set_localPosition(vessa::Vector3(localPos.x, localPos.y, 0));
        go->AddComponent<vessa::Image>();
        return go;
    }

    // The VM, with btn, target and layer registered and named, their ids in globals of those names,
    // the main object's id in `mainId` and the layer's manager in `fsem`.
    EventsVm& vm() {
        if (vm_) return *vm_;
        vm_ = std::make_unique<EventsVm>();
        CSGameIDPool& pool = CSGameIDPool::Instance();
        for (vessa::GameObject* go : {btn_, target_, layer_}) {
            int id = pool.AddGameObject(go);
            vm_->Run(go->name() + " = " + std::to_string(id) + "; names[" + std::to_string(id) + "] = '" +
                     go->name() + "'");
        }
        vm_->Run("mainId = " + std::to_string(pool.AddGameObject(mainObject_)));
        lua_State* L = vm_->state().L();
        lua::Stack<FullScreenEventManager*>::Push(L, fsem_);
        lua_setglobal(L, "fsem");
        return *vm_;
    }

    void Step(double dt = kFrame) { player_->Step(dt); }
    // Frames of kFrame until at least `seconds` have passed.
    void Wait(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) Step();
    }

    std::unique_ptr<vessa::Player> player_;
    std::unique_ptr<EventsVm> vm_;
    vessa::GameObject* mainObject_ = nullptr;
    vessa::Transform* canvas_ = nullptr;
    vessa::GameObject* layer_ = nullptr;
    vessa::GameObject* btn_ = nullptr;
    vessa::GameObject* target_ = nullptr;
    FullScreenEventManager* fsem_ = nullptr;
};

}  // namespace Game::Vek::Testing
