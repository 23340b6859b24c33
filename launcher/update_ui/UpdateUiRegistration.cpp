#include "launcher/update_ui/UpdateUiRegistration.h"

#include "launcher/update_ui/UpdateBaseErrorView.h"
#include "launcher/update_ui/UpdateBaseLanguage.h"
#include "launcher/update_ui/UpdateSplashView.h"
#include "lua/Binding.h"

namespace {

void RegisterSplashView(lua::Registry& reg) {
    using S = Resource::UpdateSplashView;
    reg.Class<S>("Resource.UpdateSplashView")
        .StaticField("viewGameObject", &S::viewGameObject)
        .StaticField("splashImg", &S::splashImg)
        .StaticField("tipsText", &S::tipsText)
        .StaticField("bgLoadingTex", &S::bgLoadingTex)
        .Constant("TextureKeyX", std::string(S::TextureKeyX))
        .Constant("TextureKeyY", std::string(S::TextureKeyY))
        .Constant("defaultSplashTextureX", S::defaultSplashTextureX)
        .Constant("defaultSplashTextureY", S::defaultSplashTextureY)
        .StaticMethod("Create", &S::Create)
        .StaticMethod("GetLoadingTexture", &S::GetLoadingTexture)
        .StaticMethod("SetLoadingTexture", &S::SetLoadingTexture)
        .StaticMethod("DestroyLoadingTexture", &S::DestroyLoadingTexture)
        .StaticMethod("ActiveTipsText", &S::ActiveTipsText)
        .StaticMethod("SetTipsText", &S::SetTipsText)
        .StaticMethod("Destroy", &S::Destroy)
        .StaticMethod("isPad", &S::isPad);
}

void RegisterErrorView(lua::Registry& reg) {
    using V = Resource::UpdateBaseErrorView;
    // errorItemList, errorContentRoot and errorItemPrefab stay inside.
    reg.Class<V>("Resource.UpdateBaseErrorView")
        .StaticProperty("Instance", &V::Instance)
        .StaticMethod("Create", &V::Create)
        .Field("panelObject", &V::panelObject)
        .Field("errorPanelObj", &V::errorPanelObj)
        .Field("alertPanelObj", &V::alertPanelObj)
        .Field("btnResetObj", &V::btnResetObj)
        .Field("btnLeftObj", &V::btnLeftObj)
        .Field("btnRightObj", &V::btnRightObj)
        .Field("btnMiddleObj", &V::btnMiddleObj)
        .Field("btnReset", &V::btnReset)
        .Field("btnLeft", &V::btnLeft)
        .Field("btnRight", &V::btnRight)
        .Field("btnMiddle", &V::btnMiddle)
        .Field("btnResetText", &V::btnResetText)
        .Field("btnResetUnderLineText", &V::btnResetUnderLineText)
        .Field("btnLeftText", &V::btnLeftText)
        .Field("btnRightText", &V::btnRightText)
        .Field("btnMiddleText", &V::btnMiddleText)
        .Field("alertText", &V::alertText)
        .Field("onLeftClick", &V::onLeftClick)
        .Field("onRightClick", &V::onRightClick)
        .Field("onMiddleClick", &V::onMiddleClick)
        .Field("hideErrorPanelAlertPos", &V::hideErrorPanelAlertPos)
        .Field("showErrorPanelAlertPos", &V::showErrorPanelAlertPos)
        .Field("bShowingAlert", &V::bShowingAlert)
        .Method("ShowResourceBtn", &V::ShowResourceBtn)
        .Method("ShowConfirmAlert", &V::ShowConfirmAlert)
        .Method("ShowSelectAlert", &V::ShowSelectAlert)
        .Method("ShowAlertPanel", &V::ShowAlertPanel)
        .Method("CloseAlertPanel", &V::CloseAlertPanel)
        .Method("ClearAlertClickFunctions", &V::ClearAlertClickFunctions)
        .Method("ShowErrorPanel", &V::ShowErrorPanel)
        .Method("UpdateErrorPanelContentList", &V::UpdateErrorPanelContentList)
        .Method("UpdateErrorPanelContentArray", &V::UpdateErrorPanelContentArray)
        .Method("ClearErrorPanelContents", &V::ClearErrorPanelContents)
        .Method("ClearClientAssets", &V::ClearClientAssets)
        .Method("OnLeftBtnClick", &V::OnLeftBtnClick)
        .Method("OnRightBtnClick", &V::OnRightBtnClick)
        .Method("OnMiddleBtnClick", &V::OnMiddleBtnClick)
        .Method("OnResetResourceClick", &V::OnResetResourceClick);
}

void RegisterLanguage(lua::Registry& reg) {
    using L = Resource::UpdateBaseLanguage;
    reg.Class<L>("Resource.UpdateBaseLanguage")
        .StaticMethod("SetLanguageString", &L::SetLanguageString)
        .StaticMethod("GetLanuageString", &L::GetLanuageString)
        .StaticMethod("RemoveLanguageString", &L::RemoveLanguageString)
        .StaticMethod("ClearLanuageString", &L::ClearLanuageString);
}

}  // namespace

void RegisterLauncherUpdateUi(lua::Registry& reg) {
    RegisterSplashView(reg);
    RegisterErrorView(reg);
    RegisterLanguage(reg);
}
