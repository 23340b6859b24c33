// The facade's platform and build facts and the 28 build-symbol globals as scripts see them, with
// the platform switched by the test; the facade's entries into the VM host and the overlay; screen
// and keyboard facts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/GC.h"
#include "engine/input/InputInjector.h"
#include "script_api/cstools/CsToolsRegistration.h"
#include "script_api/facade/BuildSymbolGlobals.h"
#include "script_api/facade/FacadeRegistration.h"
#include "script_api/idpool/IdPoolRegistration.h"
#include "script_api/text/TextRegistration.h"
#include "tests/script_api/idpool/IdPoolTestSupport.h"

namespace Game::Vek::Testing {
namespace {

using Resource::ResourcePath;

struct PlatformCase {
    const char* name;
    bool android, ios, win, editor, winPublish, winGSPublish, downloadDev, debugBuild, kelp;
};

// The globals in their set order, each with the flag expression scripts read it from.
struct Expected {
    const char* global;
    bool value;
};

std::vector<Expected> ExpectedFor(const PlatformCase& c) {
    return {
        {"VESSA_EDITOR", c.editor},
        {"VESSA_ANDROID", c.android},
        {"VESSA_IOS", c.ios},
        {"VESSA_WIN", c.win},
        {"VESSA_STANDALONE", c.win},
        {"VESSA_WIN_PUBLISH", c.winPublish},
        {"EDITOR_LOAD", false},
        {"EDITOR_LOAD_UI", false},
        {"VESSA_KELP_BUILD", c.kelp},
        {"VESSA_DEVELOP_BUILD", c.debugBuild},
        {"VESSA_WIN_DOWNLOAD_DEV", c.downloadDev},
        {"VESSA_WIN_USE_BUNDLE_LUA", true},
        {"VESSA_EDITOR_SHENHE_MODE", false},
        {"VESSA_TARNIX_BUILD", !c.kelp},
        {"VESSA_WIN_PUBLISH_GS", c.winPublish && c.winGSPublish},
        {"IS_USE_PCSDK", false},
        {"ISPCSDK_Tamvo", false},
        {"ISPCSDK_TamvoGS", false},
        {"ISPCSDK_TamvoGA", false},
        {"ISPCSDK_QQGAME", false},
        {"ISPCSDK_STEAM", false},
        {"ISPCSDK_YYGAME", false},
        {"ISPCSDK_QIHOO", false},
        {"ISPCSDK_SpringGame", false},
        {"ISPCSDK_ShunWang", false},
        {"ISPCSDK_Game2144", false},
        {"ENABLE_KELP", false},
        {"ENABLE_TARNIX", true},
    };
}

void Apply(const PlatformCase& c) {
    ResourcePath::isAndroid = c.android;
    ResourcePath::isIOS = c.ios;
    ResourcePath::isWin = c.win;
    ResourcePath::isEditor = c.editor;
    ResourcePath::isWinPublish = c.winPublish;
    ResourcePath::isWinGSPublish = c.winGSPublish;
    ResourcePath::windowsDownloadDev = c.downloadDev;
    vessa::Application::set_isDebugBuild(c.debugBuild);
    vessa::Application::set_platform(c.android ? vessa::RuntimePlatform::Android
                                     : c.ios   ? vessa::RuntimePlatform::IPhonePlayer
                                               : vessa::RuntimePlatform::WindowsPlayer);
    FacadeHooks::launcherIsKelp = [k = c.kelp] { return k; };
}

using FacadeTest = IdPoolTest;

// Guards against a build-symbol global missing, misspelt, out of order or taking its value from the
// wrong flag (the GS publish symbol needs both publish flags), and against the facade flags and the
// globals disagreeing, for this build and for switched platforms.
TEST_F(FacadeTest, BuildSymbolsAndFlagsTable) {
    const PlatformCase cases[] = {
        {"this build", true, false, false, false, false, false, false, false, false},
        {"ios develop", false, true, false, false, false, false, false, true, false},
        {"windows publish gs", false, false, true, false, true, true, true, false, false},
        {"windows gs without publish", false, false, true, true, false, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Apply(c);
        const auto expected = ExpectedFor(c);
        const auto symbols = BuildSymbolGlobals::Current();
        ASSERT_EQ(symbols.size(), 28u);
        CoreVm vm([](lua::State& s) { BuildSymbolGlobals::Apply(s); });
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(symbols[i].name, expected[i].global) << "order at " << i;
            EXPECT_EQ(vm.Get<bool>(expected[i].global), expected[i].value) << expected[i].global;
        }
        const std::string M = "Game.Vek.CSToLuaInterManager.";
        EXPECT_EQ(vm.Get<bool>(M + "isAndroid"), c.android);
        EXPECT_EQ(vm.Get<bool>(M + "isIOS"), c.ios);
        EXPECT_EQ(vm.Get<bool>(M + "isWin"), c.win);
        EXPECT_EQ(vm.Get<bool>(M + "isEditor"), c.editor);
        EXPECT_EQ(vm.Get<bool>(M + "isWinPublish"), c.winPublish);
        EXPECT_EQ(vm.Get<bool>(M + "isWinGSPublish"), c.winGSPublish);
        EXPECT_EQ(vm.Get<bool>(M + "isWinDownloadDev"), c.downloadDev);
        EXPECT_EQ(vm.Get<bool>(M + "isDevelopBuild"), c.debugBuild);
        EXPECT_EQ(vm.Get<bool>(M + "isKelp"), c.kelp);
        EXPECT_EQ(vm.Get<bool>(M + "isWinUseBundleLua"), true);
        for (const char* constant :
             {"isEditorLoad", "isEditorLoadUI", "isEditorUseOptConfig", "isEditorShenHe", "isEditorDownload",
              "isSupportRecordMP4Screen", "isUsePCSDK", "isPCSDK_Tamvo", "isPCSDK_TamvoGS", "isPCSDK_TamvoGA",
              "isPCSDK_QQGame", "isPCSDK_Steam", "isPCSDK_YYGame", "isPCSDK_Qihoo", "isPCSDK_SpringGame",
              "isPCSDK_ShunWang", "isPCSDK_Game2144"}) {
            EXPECT_EQ(vm.Eval(M + constant).type(), lua::Value::Type::Boolean) << constant;
            EXPECT_FALSE(vm.Get<bool>(M + constant)) << constant;
        }
    }
}

// Guards isKelp without a launcher: the game code is compiled in, so it reads false.
TEST_F(FacadeTest, KelpIsFalseWithoutALauncher) {
    CoreVm vm([](lua::State& s) { BuildSymbolGlobals::Apply(s); });
    EXPECT_FALSE(vm.Get<bool>("Game.Vek.CSToLuaInterManager.isKelp"));
    EXPECT_TRUE(vm.Get<bool>("VESSA_TARNIX_BUILD"));
}

// Guards that isUseUint64Userdata is the binding's own switch, which the decoders follow.
TEST_F(FacadeTest, Uint64SwitchIsTheBindingsSwitch) {
    CoreVm vm;
    EXPECT_FALSE(vm.Get<bool>("Game.Vek.CSToLuaInterManager.isUseUint64Userdata"));
    vm.Run("Game.Vek.CSToLuaInterManager.isUseUint64Userdata = true");
    EXPECT_TRUE(lua::useUInt64Userdata);
    lua::useUInt64Userdata = false;
    EXPECT_FALSE(vm.Get<bool>("Game.Vek.CSToLuaInterManager.isUseUint64Userdata"));
}

struct PadCase {
    int width, height;
    float dpi;
    bool pad;
};

// Guards the diagonal rule (at least 7 inches) and its edge: a density of 0 counts as a pad.
TEST_F(FacadeTest, IsPadTable) {
    const PadCase cases[] = {
        {1080, 1920, 420, false},  // 5.2 inches
        {1536, 2048, 264, true},   // 9.7 inches
        {420, 560, 100, true},     // exactly 7
        {419, 560, 100, false},    // just under
        {1280, 720, 0, true},      // density 0
    };
    for (const auto& c : cases) {
        vessa::Screen::Configure(c.width, c.height, c.dpi,
                                 vessa::Rect(0, 0, float(c.width), float(c.height)));
        EXPECT_EQ(vm().Get<bool>("Game.Vek.CSToLuaInterManager.isPad"), c.pad) << c.width << "x" << c.height;
    }
}

// Guards the keyboard facts: area and truncated height while shown, zero and false when hidden.
TEST_F(FacadeTest, ScreenKeyboardFacts) {
    const std::string M = "Game.Vek.CSToLuaInterManager.";
    EXPECT_TRUE(vm().Get<bool>(M + "isScreenKeyboardSupport"));
    EXPECT_FALSE(vm().Get<bool>(M + "isScreenKeyboardVisible"));
    EXPECT_EQ(vm().Get<int>(M + "getScreenKeyboardHeight"), 0);
    vessa::InputInjector::SetKeyboardArea(vessa::Rect(0, 0, 1080, 640.9f));
    vessa::TouchScreenKeyboard* kb = vessa::TouchScreenKeyboard::Open("hi");
    vessa::TouchScreenKeyboard::hideInput = true;
    EXPECT_TRUE(vm().Get<bool>(M + "isScreenKeyboardVisible"));
    EXPECT_EQ(vm().Get<int>(M + "getScreenKeyboardHeight"), 640);
    EXPECT_FLOAT_EQ(vm().Get<float>(M + "getScreenKeyboardArea.width"), 1080);
    EXPECT_TRUE(vm().Get<bool>(M + "isScreenKeyboardHideInput"));
    kb->set_active(false);
    EXPECT_FALSE(vm().Get<bool>(M + "isScreenKeyboardVisible"));
}

// Guards the entries into other subsystems: without a VM host or main component the restart,
// release and overlay requests are script errors; with them each reaches its hook once, with the
// documented defaults (movie: no controls, stretched, black).
TEST_F(FacadeTest, HostEntries) {
    const std::string M = "Game.Vek.CSToLuaInterManager.";
    EXPECT_NE(vm().ErrorOf(M + "ReStartLuaVm()").find("no main component"), std::string::npos);
    EXPECT_NE(vm().ErrorOf(M + "ReleaseLuaVM()").find("no main component"), std::string::npos);
    EXPECT_NE(vm().ErrorOf(M + "AddFrameFPS(false)").find("no main component"), std::string::npos);
    EXPECT_FALSE(GameGlobal::bDebugMode);
    // Guarded ones do nothing without their owner.
    vm().Run(M + "HideFrameFPS(); " + M + "ShowDebugNetDelay(30); " + M + "EnableDebugUWA(true); " + M +
             "PlayMovie('intro.mp4'); " + M + "AdjustFrameFPSRect(1, 2)");

    std::vector<std::string> calls;
    ScriptVmControl::restartLuaVm = [&] { calls.push_back("restart"); };
    ScriptVmControl::releaseLuaVM = [&] { calls.push_back("release"); };
    FacadeHooks::addFrameFPS = [&](bool reporter) { calls.push_back(reporter ? "fps+reporter" : "fps"); };
    FacadeHooks::hideFrameFPS = [&] { calls.push_back("hide"); };
    FacadeHooks::showDebugNetDelay = [&](float v) { calls.push_back("delay " + std::to_string(int(v))); };
    FacadeHooks::setKelpFPSShadow = [&](bool on, const vessa::Vector2& x, const vessa::Vector2& y) {
        calls.push_back("shadow " + std::to_string(on) + " " + std::to_string(int(x.x + y.y)));
    };
    FacadeHooks::playFullScreenMovie = [&](const std::string& path, const vessa::Color& bg, int type,
                                           int fill) {
        EXPECT_EQ(bg, vessa::Color::black());
        calls.push_back(path + " " + std::to_string(type) + std::to_string(fill));
    };
    vm().Run(M + "ReStartLuaVm(); " + M + "ReleaseLuaVM(); " + M + "AddFrameFPS(true); " + M +
             "HideFrameFPS(); " + M + "ShowDebugNetDelay(42.9); " + M +
             "SetKelpFPSShadow(true, Vector2.New(1, 0), Vector2.New(0, 2)); " + M +
             "PlayMovie('intro.mp4'); " + M + "PlayMovie('end.mp4', 0, 1)");
    EXPECT_EQ(calls, (std::vector<std::string>{"restart", "release", "fps+reporter", "hide", "delay 42",
                                               "shadow 1 3", "intro.mp4 33", "end.mp4 01"}));
    EXPECT_TRUE(GameGlobal::bDebugMode) << "AddFrameFPS switches debug mode on";
    vm().Run(M + "HideFrameFPS()");
    EXPECT_TRUE(GameGlobal::bDebugMode) << "and nothing switches it off";
}

// Guards SelkGC reaching the managed-heap collection (and not the script heap only).
TEST_F(FacadeTest, SelkGCCollectsTheManagedHeap) {
    const int before = vessa::GC::CollectionCount();
    vm().Run("Game.Vek.CSToLuaInterManager.SelkGC()");
    EXPECT_EQ(vessa::GC::CollectionCount(), before + 1);
}

// Guards the shared script class: CsTools' object operations and its text helpers are two blocks of
// one class, whether the object-id API and the facade register before or after it.
TEST_F(FacadeTest, CsToolsBlocksShareOneClass) {
    for (bool helpersFirst : {true, false}) {
        lua::State state;
        state.Start();
        lua::Registry reg(state);
        luatest::RegisterTestEngine(reg);
        if (helpersFirst) RegisterScriptApiCsTools(reg);
        RegisterScriptApiIdPool(reg);
        RegisterScriptApiFacade(reg);
        if (!helpersFirst) RegisterScriptApiCsTools(reg);
        auto r = state.DoString(
            "local t = Game.Vek.CsTools; local go = t.AddChild(nil)\n"
            "return t.GetStrLength('abc'), go ~= nil");
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(r[0].AsInteger(), 3);
        EXPECT_TRUE(r[1].AsBool());
    }
}

}  // namespace
}  // namespace Game::Vek::Testing
