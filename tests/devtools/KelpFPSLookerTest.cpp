#include "devtools/KelpFPSLooker.h"

#include <gtest/gtest.h>

#include "devtools/LogViewer.h"
#include "engine/core/GameObject.h"
#include "launcher/settings/PluginNameDefine.h"
#include "script_api/base/FacadeHooks.h"
#include "script_api/facade/CSToLuaInterManager.h"
#include "script_api/facade/GameGlobal.h"
#include "script_runtime/LuaManager.h"
#include "script_runtime/MainApp.h"
#include "script_runtime/MainAppHooks.h"
#include "tests/devtools/DevToolsTestSupport.h"
#include "tests/script_runtime/vmhost/VmHostTestSupport.h"

using namespace vessa;
using devtoolstest::Drawn;

namespace {

class KelpFPSLookerTest : public devtoolstest::OverlayTest {
protected:
    KelpFPSLooker* AddLooker() {
        GameObject* go = GameObject::Create("Main");
        MainAppHooks::addFrameFpsLooker(go);
        return go->GetComponent<KelpFPSLooker>();
    }
    // The label of a row (drawn after its four shadow copies).
    static GUIDrawCommand Row(std::string_view prefix) {
        auto all = Drawn(GUIDrawKind::Label, prefix);
        EXPECT_FALSE(all.empty()) << prefix;
        return all.empty() ? GUIDrawCommand() : all.back();
    }
};

// Rows sit above the bottom edge by 50, 80 and 110 pixels, moved up by a negative height
// adjustment; each label follows four black copies shifted by the default 2-pixel offsets. Guards
// against rows laid out from the wrong edge, an ignored adjustment, or a missing outline.
TEST_F(KelpFPSLookerTest, RowsAndShadowsOnA1080Screen) {
    struct Case {
        int adjustHeight;
        float y0;
    };
    for (Case c : {Case{0, 1030}, Case{-100, 930}}) {
        KelpFPSLooker::SetAdjustRect(0, c.adjustHeight);
        KelpFPSLooker* looker = AddLooker();
        Steps(2);
        const char* prefixes[3] = {"gfx:", "total:", "lps:"};
        const float widths[3] = {600, 600, 300};
        for (int row = 0; row < 3; ++row) {
            float y = c.y0 - 30.0f * row;
            auto all = Drawn(GUIDrawKind::Label, prefixes[row]);
            ASSERT_EQ(all.size(), 5u) << prefixes[row];
            const Rect shadows[4] = {{12, y, widths[row], 30}, {8, y, widths[row], 30},
                                     {10, y + 2, widths[row], 30}, {10, y - 2, widths[row], 30}};
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(all[i].rect, shadows[i]) << row;
                EXPECT_EQ(all[i].style.normal.textColor, Color::black());
            }
            EXPECT_EQ(all[4].rect, Rect(10, y, widths[row], 30)) << c.adjustHeight;
            EXPECT_EQ(all[4].style.fontSize(), 20);
        }
        EXPECT_EQ(Row("gfx:").style.normal.textColor, Color::yellow());
        EXPECT_EQ(looker->rows()[3], Rect(10, c.y0 - 90, 300, 30));  // laid out, never drawn
        Object::DestroyImmediate(looker->gameObject());
    }
}

// The render rate is frames over the window's seconds, green above 10 and red at 10 or below;
// before the first half second both rates read 0. Guards against a wrong divisor, the colour
// threshold, and a first reading taken before the window is full.
TEST_F(KelpFPSLookerTest, RenderRateTextAndColour) {
    struct Case {
        double frame;
        const char* rps;
        Color color;
    };
    for (Case c : {Case{1.0 / 60, " rps:60 ", Color::green()}, Case{0.2, " rps:5 ", Color::red()},
                   Case{0.1, " rps:10 ", Color::red()}}) {
        KelpFPSLooker* looker = AddLooker();
        Step(c.frame);
        EXPECT_EQ(Row("lps:").text, "lps:0 rps:0 lua:0MB ping:0ms");
        EXPECT_EQ(Row("lps:").style.normal.textColor, Color::red());
        int frames = static_cast<int>(0.7 / c.frame) + 1;
        Steps(frames, c.frame);
        EXPECT_NE(Row("lps:").text.find(c.rps), std::string::npos) << Row("lps:").text;
        EXPECT_EQ(Row("lps:").style.normal.textColor, c.color) << c.rps;
        Object::DestroyImmediate(looker->gameObject());
    }
}

// Hidden for ten seconds and shown again, the first reading covers only the visible frames (60 a
// second), not the hidden time. Guards against the windows carrying on while the overlay is off.
TEST_F(KelpFPSLookerTest, ShowingAgainRestartsTheRateWindows) {
    KelpFPSLooker* looker = AddLooker();
    Steps(40, 1.0 / 30);
    EXPECT_NEAR(looker->renderRate(), 30, 0.5);
    looker->Show(false);
    for (int i = 0; i < 30; ++i) Step(1.0 / 3);
    EXPECT_TRUE(Drawn(GUIDrawKind::Label, "lps:").empty());
    const double before = looker->renderRate();
    looker->Show(true);
    int frames = 0;
    while (looker->renderRate() == before && frames < 60) {  // until the first new reading
        Step();
        ++frames;
    }
    EXPECT_NEAR(looker->renderRate(), 60, 0.5) << "after " << frames << " frames";
    EXPECT_GE(frames, 30);
    Steps(30);
    EXPECT_NEAR(looker->logicRate(), 50, 5);
    EXPECT_EQ(Row("lps:").style.normal.textColor, Color::green());
}

// The facade reaches the overlay on the main component's object: AddFrameFPS adds it, loads the
// log viewer ("Reporter") and shows it; the ping, the row adjustment and the shadow switch reach
// the live overlay; HideFrameFPS hides both. Without a main component AddFrameFPS is a script
// error. Guards against hooks left unset or pointed at the wrong overlay.
TEST_F(KelpFPSLookerTest, FacadeEntries) {
    EXPECT_THROW(Game::Vek::CSToLuaInterManager::AddFrameFPS(false), std::runtime_error);
    GameObject* main = GameObject::Create("Main");
    main->AddComponent<MainApp>()->set_enabled(false);  // awake (the instance), never started
    ASSERT_EQ(MainApp::Instance()->gameObject(), main);

    Game::Vek::CSToLuaInterManager::AddFrameFPS(true);
    KelpFPSLooker* looker = main->GetComponent<KelpFPSLooker>();
    ASSERT_NE(looker, nullptr);
    EXPECT_TRUE(GameGlobal::bDebugMode);
    ASSERT_NE(looker->reporter(), nullptr);
    EXPECT_EQ(looker->reporter()->name(), "Reporter");
    EXPECT_EQ(LogViewer::Instance()->gameObject(), looker->reporter());
    Game::Vek::CSToLuaInterManager::AddFrameFPS(true);  // no second overlay or viewer
    EXPECT_EQ(main->GetComponents<KelpFPSLooker>().size(), 1u);

    Game::Vek::CSToLuaInterManager::ShowDebugNetDelay(35.4f);
    Game::Vek::CSToLuaInterManager::AdjustFrameFPSRect(0, -200);
    Game::Vek::CSToLuaInterManager::SetKelpFPSShadow(false, Vector2(2, -2), Vector2(2, -2));
    Steps(2);
    EXPECT_NE(Row("lps:").text.find("ping:35ms"), std::string::npos);
    EXPECT_EQ(Row("gfx:").rect.y, 830);
    EXPECT_EQ(Drawn(GUIDrawKind::Label, "gfx:").size(), 1u);

    Game::Vek::CSToLuaInterManager::HideFrameFPS();
    EXPECT_FALSE(looker->enabled());
    EXPECT_FALSE(looker->reporter()->activeSelf());
    Object::DestroyImmediate(looker);  // the viewer goes with the overlay that loaded it
    Step();
    EXPECT_EQ(LogViewer::Instance(), nullptr);
    GameGlobal::bDebugMode = false;
}

// The preference "Debug_Fps_Keep_Show" above 0 makes a new overlay load the log viewer at start.
// Guards against the preference being read with the wrong key or comparison.
TEST_F(KelpFPSLookerTest, PreferenceLoadsTheViewerAtStart) {
    KelpFPSLooker* plain = AddLooker();
    Step();
    EXPECT_EQ(plain->reporter(), nullptr);
    PlayerPrefs::SetInt(PluginNameDefine::Debug_Fps_Keep_Show, 1);
    KelpFPSLooker* looker = AddLooker();
    Step();
    ASSERT_NE(looker->reporter(), nullptr);
    EXPECT_TRUE(looker->reporter()->activeSelf());
}

// The memory rows show only figures with a source: the allocator's totals as numbers; without a VM
// the VM heap, and always the managed-heap size and the graphics memory, as "n/a" instead of 0.
// Guards against counters with no source passing for a measured 0.
TEST_F(KelpFPSLookerTest, FiguresWithoutASourceSaySo) {
    KelpFPSLooker* looker = AddLooker();
    looker->ReadMemory();
    EXPECT_EQ(looker->MemoryLine().rfind("gfx:n/a reverse:", 0), 0u) << looker->MemoryLine();
    EXPECT_EQ(looker->MemoryLine().find("reverse:n/a"), std::string::npos);
    EXPECT_NE(looker->HeapLine().find("MB use:n/a heap:n/a"), std::string::npos) << looker->HeapLine();
    EXPECT_EQ(looker->HeapLine().rfind("total:", 0), 0u);
}

// With the VM host running, the script global "getLuaMemorySize" is read once a second of fixed
// steps and shown in megabytes (51200 KB -> 50); a missing global or a non-number result keeps
// the last reading. The devtools slot registers the exposed classes under their module paths and
// leaves the overlay to the facade. Guards against a wrong unit, a lookup that logs or sticks to a
// miss, and registration under the wrong names.
TEST(KelpFPSLookerVmTest, ScriptMemoryAndRegistration) {
    vmhosttest::StartedVm vm;
    DevTools::Install();
    Screen::Configure(1920, 1080, 160, Rect());
    vm.Start();
    GameObject* go = GameObject::Create("Main");
    auto* looker = go->AddComponent<KelpFPSLooker>();
    for (int i = 0; i < 75; ++i) vm.player->Step(1.0 / 60);
    EXPECT_EQ(looker->luaMemoryMB(), 0);

    vm.Run("function getLuaMemorySize() return 51200 end");
    for (int i = 0; i < 75; ++i) vm.player->Step(1.0 / 60);
    EXPECT_NE(looker->RateLine().find(" lua:50MB "), std::string::npos) << looker->RateLine();
    EXPECT_NE(Drawn(GUIDrawKind::Label, "lps:").back().text.find("lua:50MB"), std::string::npos);

    vm.Run("function getLuaMemorySize() return 'lots' end");
    for (int i = 0; i < 75; ++i) vm.player->Step(1.0 / 60);
    EXPECT_DOUBLE_EQ(looker->luaMemoryMB(), 50);

    // "use:" is the VM's own heap from the VM host, not the script's report: it follows what the
    // VM really holds.
    vm.Run("collectgarbage(); BIG = string.rep('x', 24 * 1024 * 1024)");
    looker->ReadMemory();
    const std::string heap = looker->HeapLine();
    const size_t at = heap.find(" use:");
    ASSERT_NE(at, std::string::npos) << heap;
    EXPECT_GE(std::stoi(heap.substr(at + 5)), 24) << heap;
    ASSERT_NE(Game::Vek::LuaManager::Instance(), nullptr);
    EXPECT_GE(*Game::Vek::LuaManager::Instance()->heapBytes(), 24ll << 20);
    EXPECT_NE(heap.find("heap:n/a"), std::string::npos);
    vm.Run("BIG = nil; collectgarbage()");

    auto r = vm.Run(R"(return LuaTableView ~= nil, KeyValueData ~= nil, RemoteDebugServerFactory ~= nil,
                       Game.Vek.CustomAssetbundleLooker ~= nil, rawget(_G, "KelpFPSLooker") == nil)");
    ASSERT_EQ(r.size(), 5u);
    for (const auto& v : r) EXPECT_TRUE(v.AsBool());
    Object::DestroyImmediate(go);
    DevTools::Uninstall();
    Screen::ResetForTests();
}

}  // namespace
