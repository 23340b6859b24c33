// The base UI's script surface through the real binding: scripts read and change the language
// table, take the error view over (Instance, alerts, callbacks as script functions, identity) and
// use the splash view's tips line, as the update flow does after the hand-over.
#include "lua/Binding.h"
#include "tests/launcher/LauncherTestRegistration.h"
#include "tests/launcher/update_ui/BaseUITestSupport.h"
#include "tests/lua/runner/EngineBindings.h"

namespace baseui_test {
namespace {

class BaseUILuaTest : public BaseUIFixture {
protected:
    void SetUp() override {
        BaseUIFixture::SetUp();
        lua::FileHook::Install(nullptr);
        state = std::make_unique<lua::State>();
        state->Start();
        lua::Registry reg(*state);
        luatest::RegisterTestEngine(reg);
        launcher_test::RegisterLauncherLibraries(reg);
    }
    void TearDown() override {
        state.reset();
        lua::FileHook::Install(nullptr);
        BaseUIFixture::TearDown();
    }
    std::unique_ptr<lua::State> state;
};

// Guards the script-visible views: fields and callbacks settable from scripts, a script callback run
// by a button, the language table, identity of the view, and the tips line.
TEST_F(BaseUILuaTest, ScriptDrivesTheViews) {
    StartUI();
    BuildViews();
    lua::Value result;
    try {
        result = state->DoString(R"(
            local L = Resource.UpdateBaseLanguage
            L.SetLanguageString("ConfirmBtnText", "Fine")
            assert(L.GetLanuageString("ConfirmBtnText") == "Fine")
            assert(L.GetLanuageString("missing") == "")
            local view = Resource.UpdateBaseErrorView.Instance
            assert(view ~= nil and view == Resource.UpdateBaseErrorView.Instance)
            local pressed = 0
            view.onMiddleClick = function() pressed = pressed + 1 end
            view:ShowConfirmAlert("Script says", nil)
            assert(view.bShowingAlert)
            assert(view.showErrorPanelAlertPos.x == 350)
            view:OnMiddleBtnClick()
            view:OnMiddleBtnClick()
            view:UpdateErrorPanelContentList({"b", "a"})
            view:CloseAlertPanel()
            assert(view.onMiddleClick == nil and not view.bShowingAlert)
            local S = Resource.UpdateSplashView
            S.ActiveTipsText(true)
            S.SetTipsText("42%")
            assert(S.viewGameObject ~= nil and S.tipsText ~= nil)
            assert(S.TextureKeyX == "DefaultLoadingTextureSizeX")
            return pressed
        )",
                                 "@baseui_test.lua")[0];
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    EXPECT_EQ(result.AsNumber(), 2);
    UpdateBaseErrorView* view = UpdateBaseErrorView::Instance();
    EXPECT_EQ(view->btnMiddleText->text(), "Fine");
    EXPECT_EQ(view->errorItemList.size(), 2u);
    EXPECT_EQ(UpdateSplashView::tipsText->text(), "42%");
}

}  // namespace
}  // namespace baseui_test
