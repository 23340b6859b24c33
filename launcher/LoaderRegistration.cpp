#include "launcher/LoaderRegistration.h"

#include "launcher/EncryptLoadInfo.h"
#include "launcher/EncryptLoadManager.h"
#include "launcher/UpdateBaseErrorView.h"
#include "launcher/UpdateBaseLanguage.h"
#include "launcher/UpdateSplashView.h"
#include "lua/Binding.h"

namespace {

using Resource::EncryptLoadInfo;
using Resource::EncryptLoadManager;
using InfoPtr = std::shared_ptr<EncryptLoadInfo>;
using OptText = std::optional<std::string>;

void RegisterLoadInfo(lua::Registry& reg) {
    using I = EncryptLoadInfo;
    reg.Class<I>("Resource.EncryptLoadInfo")
        .Field("bValid", &I::bValid)
        .Field("bundlePath", &I::bundlePath)
        .Field("suffix", &I::suffix)
        .Field("isDone", &I::isDone)
        .Field("error", &I::error)
        .Field("bundle", &I::bundle)
        .Field("texture", &I::texture)
        .Field("bytes", &I::bytes)
        .Field("progress", &I::progress)
        .Field("loadMode", &I::loadMode)
        .Field("loadDirectPath", &I::loadDirectPath)
        .Field("loadInfoType", &I::loadInfoType)
        .StaticMethod("NewLoadBundle", &I::NewLoadBundle)
        .StaticMethod("NewLoadStreamTexture", &I::NewLoadStreamTexture)
        .StaticMethod("NewLoadStreamSettingAssets", &I::NewLoadStreamSettingAssets)
        .Method("Dispose", &I::Dispose)
        .Method("StartLoadAssetBundle", &I::StartLoadAssetBundle)
        .Method("StartLoadLocalAssetBundle", &I::StartLoadLocalAssetBundle)
        .Method("StartLoadStreamAssetBundle", &I::StartLoadStreamAssetBundle)
        .Method("StartLoadAssetBundle_Sync", &I::StartLoadAssetBundle_Sync)
        .Method("StartLoadLocalAssetBundle_Sync", &I::StartLoadLocalAssetBundle_Sync)
        .Method("StartLoadStreamAssetBundle_Sync", &I::StartLoadStreamAssetBundle_Sync)
        .Method("StartLoadStreamTexture", &I::StartLoadStreamTexture)
        .Method("StartLoadStreamTexture_Sync", &I::StartLoadStreamTexture_Sync)
        .Method("StartLoadGameSettingResBytes", &I::StartLoadGameSettingResBytes)
        .Method("CopyGameSettingResToPath", &I::CopyGameSettingResToPath);
}

void RegisterLoadManager(lua::Registry& reg) {
    using M = EncryptLoadManager;
    reg.Class<M>("Resource.EncryptLoadManager")
        .StaticProperty("Instance", &M::Instance)
        .Constant("DecodeStreamAssetFolderName", std::string(M::DecodeStreamAssetFolderName))
        .Field("isEncrypt", &M::isEncrypt)
        .Field("bRunTimeDecodeSave", &M::bRunTimeDecodeSave)
        .Method("CheckIsEncrypt", &M::CheckIsEncrypt)
        .Method("SetRuntimeDecodeSaveFile", &M::SetRuntimeDecodeSaveFile)
        .Method("StartLoadAssetBundle", &M::StartLoadAssetBundle)
        .Method("StartLoadLocalAssetBundle", &M::StartLoadLocalAssetBundle)
        .Method("StartLoadStreamAssetBundle", &M::StartLoadStreamAssetBundle)
        .Method("StartLoadAssetBundle_Sync", &M::StartLoadAssetBundle_Sync)
        .Method("StartLoadLocalAssetBundle_Sync", &M::StartLoadLocalAssetBundle_Sync)
        .Method("StartLoadStreamAssetBundle_Sync", &M::StartLoadStreamAssetBundle_Sync)
        .Method("StartLoadStreamTexture", &M::StartLoadStreamTexture)
        .Method("StartLoadStreamTexture_Sync", &M::StartLoadStreamTexture_Sync)
        .Method("LoadGameSettingResBytes",
                [](M& self, const InfoPtr& info) {
                    return info ? self.LoadGameSettingResBytes(*info) : std::nullopt;
                })
        .Method("CopyGameSettingResToPath",
                [](M& self, const InfoPtr& info, const std::string& savePth) {
                    if (info) self.CopyGameSettingResToPath(*info, savePth);
                })
        .Method(
            "StartDecodeStreamEncryptAsset",
            [](M& self, const InfoPtr& info) { return info && self.StartDecodeStreamEncryptAsset(*info); })
        .StaticMethod("IsDecodeStreamAssetsExist",
                      [](const InfoPtr& info) { return info && M::IsDecodeStreamAssetsExist(*info); })
        .StaticMethod("CheckDecodeStreamAssetDirExist", &M::CheckDecodeStreamAssetDirExist)
        .StaticMethod("DeleteAllDecodeAssetsRecord", &M::DeleteAllDecodeAssetsRecord)
        .StaticMethod("DeleteDecodeStreamAssetAllDir", &M::DeleteDecodeStreamAssetAllDir)
        .StaticMethod("DeleteDecodeStreamAssetPath", &M::DeleteDecodeStreamAssetPath)
        .StaticMethod("DeleteDecodeStreamAssetDir", &M::DeleteDecodeStreamAssetDir);
}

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

void RegisterLauncherLoader(lua::Registry& reg) {
    RegisterLoadInfo(reg);
    RegisterLoadManager(reg);
    RegisterSplashView(reg);
    RegisterErrorView(reg);
    RegisterLanguage(reg);
}
