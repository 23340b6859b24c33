// NaviMeshUtils and PhysicHelper as scripts reach them through a real VM: module paths, class-wide
// fields read and written from scripts, vectors as tables, hit records, and the script errors.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Screen.h"
#include "engine/player/Player.h"
#include "engine/render/Camera.h"
#include "lua/Binding.h"
#include "lua/engine/EngineRegistration.h"
#include "script_api/spatial/NaviMeshUtils.h"
#include "script_api/spatial/SpatialRegistration.h"

namespace Game::Vek {
namespace {

class SpatialBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        vessa::Screen::Configure(800, 600, 160, vessa::Rect());
        lua::FileHook::Install(nullptr);
        player_ = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
        state_ = std::make_unique<lua::State>();
        state_->Start();
        lua::Registry reg(*state_);
        // The engine classes the VM host registers before this folder's.
        lua::RegisterEngine(reg);
        RegisterSpatial(reg);
        Floor("Ground", 8, 0);
        Floor("Bridge", 9, 5);
        vessa::GameObject* cam = vessa::GameObject::Create("Cam");
        cam->transform()->set_position({3, 50, 4});
        cam->transform()->set_rotation(vessa::Quaternion::Euler(90, 0, 0));
        camera_ = cam->AddComponent<vessa::Camera>();
    }
    void TearDown() override {
        NaviMeshUtils::hitHeight = 99999;
        NaviMeshUtils::ResetHitCacheBuffer(10);
        state_.reset();
        player_.reset();
        lua::FileHook::Install(nullptr);
        vessa::Screen::ResetForTests();
    }
    static void Floor(const char* name, int layer, float top) {
        vessa::GameObject* go = vessa::GameObject::Create(name);
        go->set_layer(layer);
        go->transform()->set_position({0, top - 0.5f, 0});
        go->AddComponent<vessa::BoxCollider>()->set_size({40, 1, 40});
    }
    std::string Eval(const std::string& expr) {
        auto results = state_->DoString(
            "local N, P = Game.Vek.NaviMeshUtils, Game.Vek.PhysicHelper\nreturn tostring(" + expr + ")",
            "@spatial.lua");
        return results.empty() ? "" : results.front().AsString();
    }
    std::string ErrorOf(const std::string& code) {
        try {
            state_->DoString("local N = Game.Vek.NaviMeshUtils\n" + code, "@spatial.lua");
        } catch (const lua::Exception& e) {
            return e.message();
        }
        return {};
    }
    std::unique_ptr<vessa::Player> player_;
    std::unique_ptr<lua::State> state_;
    vessa::Camera* camera_ = nullptr;
};

// Guards against the classes sitting under the wrong path, arguments or results crossing in the
// wrong form, and class-wide values not being readable and writable from scripts.
TEST_F(SpatialBindingTest, ScriptsSeeTheQueries) {
    state_->SetGlobal("cam", camera_);
    struct {
        const char* expr;
        const char* result;
    } cases[] = {
        {"N.hitHeight", "99999"},
        {"N.hitDistance", "1000000"},
        {"N.NoHitHeight", "-99999.0"},
        {"N.NoHitLayer", "-1"},
        {"N.m_maxShareHitCount", "10"},
        {"#N.m_shareHits", "10"},
        {"#N.m_fastHits", "1"},
        {"N.down.y", "-1.0"},
        {"N.GetSurface(0, 0, 768)", "5.0"},
        {"N.GetSurface(100, 100, 768)", "-99999.0"},
        {"N.GetSurfaceLayer(0, 0, 768)", "9"},
        {"N.GetFarSurface(0, 0, 4, 10, 768)", "0.0"},
        {"#N.GetAllSurfaceList(0, 0, 768)", "2"},
        {"#N.GetAllSurfaceArray(0, 0, 256)", "1"},
        {"N.HitSurface(0, 0, 768)", "true"},
        {"N.GetUpOrDownNearSurface(0, 0, 4, 1, 3, 768)", "5.0"},
        {"N.GetAreaBlock(100, 100, 768)", "0"},
        {"N.GetAreaBlockName(100, 100, 768)", "nil"},
        {"N.GetAreaBlockName(0, 0, 768)", "Bridge"},
        {"N.GetScreenHitPoint(400, 300, 768, nil).x", "0.0"},
        {"string.format('%.3f', N.GetScreenHitPoint(400, 300, 768, cam).y)", "4.000"},
        {"N.SampleNearPosition(0, 0, 0, 1, -1).x", "0.0"},
        {"N.CheckLineWalkable(0, 0, 0, 1, 0, 0, -1)", "false"},
        {"(N.HitAllSurfaceCount(0, 0, 768) and N.m_shareHits[1].point.y)", "5.0"},
        {"N.m_shareHits[2].collider.name", "Ground"},
        {"N.m_shareHits[2].collider.isTrigger", "false"},
        {"N.m_shareNavHit.hit", "true"},  // the line test above was blocked: no mesh here
        {"P.BoxCastHitDistance(Vector3.New(0, 20, 0), Vector3.New(0.5, 0.5, 0.5), Vector3.down, "
         "Quaternion.identity, 100, 768)",
         "14.5"},
        {"P.BoxCastHitPoint({x = 30, y = 20, z = 0}, {x = 0.5, y = 0.5, z = 0.5}, {x = 0, y = -1, z = 0}, "
         "Quaternion.identity, 100, 768).y",
         "0.0"},
        {"P.IsRaycatHit(Vector3.New(0, 20, 0), Vector3.down, 10, 768)", "false"},
        {"#P.m_shareHits", "1"},
    };
    for (auto& c : cases) EXPECT_EQ(Eval(c.expr), c.result) << c.expr;

    // Written from a script, read by the C++ queries.
    state_->DoString("Game.Vek.NaviMeshUtils.hitHeight = 3", "@spatial.lua");
    EXPECT_EQ(NaviMeshUtils::hitHeight, 3);
    EXPECT_EQ(Eval("N.GetSurface(0, 0, 768)"), "0.0");
}

// Guards against the script error of a refused count being lost, and against the refused count
// still being stored (the fault this version mends).
TEST_F(SpatialBindingTest, ResetHitCacheBufferRaisesAndKeepsTheCount) {
    std::string err = ErrorOf("N.ResetHitCacheBuffer(-3)");
    EXPECT_NE(err.find("must not be negative"), std::string::npos) << err;
    EXPECT_EQ(Eval("N.m_maxShareHitCount"), "10");
    EXPECT_EQ(Eval("#N.m_shareHits"), "10");
    EXPECT_EQ(ErrorOf("N.ResetHitCacheBuffer(2)"), "");
    EXPECT_EQ(Eval("N.m_maxShareHitCount .. '/' .. #N.m_shareHits"), "2/2");
}

// Guards against a non-number area block name failing quietly, and against missing arguments
// being filled in (every argument is required).
TEST_F(SpatialBindingTest, ScriptErrors) {
    std::string err = ErrorOf("N.GetAreaBlock(0, 0, 768)");
    EXPECT_NE(err.find("'Bridge'"), std::string::npos) << err;
    EXPECT_NE(ErrorOf("N.GetSurface(0, 0)"), "");
    EXPECT_NE(ErrorOf("N.GetSurface('0', 0, 768)"), "");
}

}  // namespace
}  // namespace Game::Vek
