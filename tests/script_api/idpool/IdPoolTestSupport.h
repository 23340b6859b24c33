// Shared pieces of the object-id API tests: a VM with the test engine classes (plus the object's
// layer, which the id API can set but not read), the script API core and the `test` helper; and a
// fixture with a headless Player on a manual clock that puts every process-wide piece the id API
// touches (the registry, hooks, layer names, platform flags, role) back to its start values.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/player/Player.h"
#include "launcher/resources/ResourcePath.h"
#include "lua/Binding.h"
#include "script_api/base/FacadeHooks.h"
#include "script_api/base/RendererSorting.h"
#include "script_api/base/ScriptVmControl.h"
#include "script_api/cstools/CsToolsRegistration.h"
#include "script_api/facade/CSToLuaInterManager.h"
#include "script_api/facade/FacadeRegistration.h"
#include "script_api/facade/GameGlobal.h"
#include "script_api/idpool/CSGameIDPool.h"
#include "script_api/idpool/IdPoolRegistration.h"
#include "script_api/idpool/LayerNames.h"
#include "tests/lua/runner/EngineBindings.h"
#include "tests/lua/runner/TestHelper.h"

namespace Game::Vek::Testing {

// Every process-wide value the id API and the facade read or write, back to its start value.
inline void ResetScriptApiCore() {
    CSGameIDPool::Instance().ClearAllObject();
    CSGameIDPool::Instance().EnableEditorLog(true);
    ScriptVmControl::Reset();
    FacadeHooks::Reset();
    RendererSorting::Reset();
    LayerNames::ResetForTests();
    GameGlobal::SetRole(nullptr);
    GameGlobal::bDebugMode = false;
    CSToLuaInterManager::isUseUint64Userdata = false;
    using Resource::ResourcePath;
    ResourcePath::isAndroid = true;
    ResourcePath::isIOS = false;
    ResourcePath::isWin = false;
    ResourcePath::isEditor = false;
    ResourcePath::isWinPublish = false;
    ResourcePath::isWinGSPublish = false;
    ResourcePath::windowsDownloadDev = false;
    vessa::Application::ResetForTests();
    vessa::Screen::ResetForTests();
    vessa::TouchScreenKeyboard::hideInput = false;
}

// One VM as the VM host would build it for these classes.
class CoreVm {
public:
    explicit CoreVm(const lua::State::CreateHook& onCreate = {}) : state_(onCreate) {
        state_.Start();
        lua::Registry reg(state_);
        luatest::RegisterTestEngine(reg);
        reg.Class<vessa::GameObject>("VessaEngine.GameObject")
            .Property("layer", &vessa::GameObject::layer, &vessa::GameObject::set_layer);
        RegisterScriptApiIdPool(reg);
        RegisterScriptApiFacade(reg);
        RegisterScriptApiCsTools(reg);
        luatest::RegisterTestHelper(reg, logs_);
    }

    lua::State& state() { return state_; }
    luatest::LogLines& logs() { return logs_; }

    lua::Value Eval(const std::string& expr) {
        auto results = state_.DoString("return " + expr, "@idpool.lua");
        return results.empty() ? lua::Value() : results.front();
    }
    template <class T>
    T Get(const std::string& expr) {
        lua::Value v = Eval(expr);
        lua_State* L = state_.L();
        v.Push(L);
        T out = lua::Stack<T>::Get(L, -1);
        lua_pop(L, 1);
        return out;
    }
    void Run(const std::string& code) { state_.DoString(code, "@idpool.lua"); }
    // The message of a chunk that must fail; empty when it did not.
    std::string ErrorOf(const std::string& code) {
        try {
            state_.DoString(code, "@idpool.lua");
        } catch (const lua::Exception& e) {
            return e.message();
        }
        return {};
    }

private:
    luatest::LogLines logs_;  // before the state: the helper's functions refer to it
    lua::State state_;
};

class IdPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        lua::FileHook::Install(nullptr);
        ResetScriptApiCore();
        player_ = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
    }
    void TearDown() override {
        vm_.reset();
        player_.reset();
        ResetScriptApiCore();
        lua::FileHook::Install(nullptr);
    }
    CoreVm& vm() {
        if (!vm_) vm_ = std::make_unique<CoreVm>();
        return *vm_;
    }
    CSGameIDPool& pool() { return CSGameIDPool::Instance(); }
    void Step() { player_->Step(1.0 / 30.0); }

    std::unique_ptr<vessa::Player> player_;
    std::unique_ptr<CoreVm> vm_;
};

}  // namespace Game::Vek::Testing
