#include "script_api/facade/BuildSymbolGlobals.h"

#include "lua/State.h"
#include "script_api/facade/CSToLuaInterManager.h"

namespace Game::Vek {

std::vector<BuildSymbolGlobals::Symbol> BuildSymbolGlobals::Current() {
    using M = CSToLuaInterManager;
    const bool kelp = M::isKelp();
    // The GS publish flag only counts, and is only read, for a Windows publish build.
    const bool winPublishGS = M::isWinPublish() && M::isWinGSPublish();
    return {
        {"VESSA_EDITOR", M::isEditor()},
        {"VESSA_ANDROID", M::isAndroid()},
        {"VESSA_IOS", M::isIOS()},
        {"VESSA_WIN", M::isWin()},
        {"VESSA_STANDALONE", M::isWin()},
        {"VESSA_WIN_PUBLISH", M::isWinPublish()},
        {"EDITOR_LOAD", M::isEditorLoad},
        {"EDITOR_LOAD_UI", M::isEditorLoadUI},
        {"VESSA_KELP_BUILD", kelp},
        {"VESSA_DEVELOP_BUILD", M::isDevelopBuild()},
        {"VESSA_WIN_DOWNLOAD_DEV", M::isWinDownloadDev()},
        {"VESSA_WIN_USE_BUNDLE_LUA", M::isWinUseBundleLua},
        {"VESSA_EDITOR_SHENHE_MODE", M::isEditorShenHe},
        {"VESSA_TARNIX_BUILD", !kelp},
        {"VESSA_WIN_PUBLISH_GS", winPublishGS},
        {"IS_USE_PCSDK", M::isUsePCSDK},
        {"ISPCSDK_Tamvo", M::isPCSDK_Tamvo},
        {"ISPCSDK_TamvoGS", M::isPCSDK_TamvoGS},
        {"ISPCSDK_TamvoGA", M::isPCSDK_TamvoGA},
        {"ISPCSDK_QQGAME", M::isPCSDK_QQGame},
        {"ISPCSDK_STEAM", M::isPCSDK_Steam},
        {"ISPCSDK_YYGAME", M::isPCSDK_YYGame},
        {"ISPCSDK_QIHOO", M::isPCSDK_Qihoo},
        {"ISPCSDK_SpringGame", M::isPCSDK_SpringGame},
        {"ISPCSDK_ShunWang", M::isPCSDK_ShunWang},
        {"ISPCSDK_Game2144", M::isPCSDK_Game2144},
        {"ENABLE_KELP", false},
        {"ENABLE_TARNIX", true},
    };
}

void BuildSymbolGlobals::Apply(lua::State& state) {
    for (const Symbol& s : Current()) state.SetGlobal(s.name, s.value);
}

}  // namespace Game::Vek
