// NaviMeshUtils and PhysicHelper over one fixture: a ground floor at y = 0 and a bridge at y = 5
// (colliders), area blocks named by number, a walkable navigation mesh on both levels, and a camera
// looking down. Every query case runs on the fixture built in both orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/Screen.h"
#include "engine/player/Player.h"
#include "engine/render/Camera.h"
#include "script_api/base/ScriptError.h"
#include "script_api/spatial/NaviMeshUtils.h"
#include "script_api/spatial/PhysicHelper.h"

namespace Game::Vek {
namespace {

using vessa::Quaternion;
using vessa::Vector2;
using vessa::Vector3;
using N = NaviMeshUtils;

constexpr int kGround = 1 << 8, kBridge = 1 << 9, kFloors = kGround | kBridge, kBlocks = 1 << 10;
constexpr int kAll = -1;
const Vector3 kDown(0, -1, 0);
const Vector3 kHalf(0.5f, 0.5f, 0.5f);

vessa::BoxCollider* Box(const char* name, int layer, const Vector3& pos, const Vector3& size,
                        bool trigger = false) {
    vessa::GameObject* go = vessa::GameObject::Create(name);
    go->set_layer(layer);
    go->transform()->set_position(pos);
    auto* b = go->AddComponent<vessa::BoxCollider>();
    b->set_size(size);
    b->set_isTrigger(trigger);
    return b;
}

// Two triangles over x in [x0, x1], z in [z0, z1] at height y; the first edge is the z = z0 side.
void Quad(std::vector<Vector3>& v, std::vector<int>& t, float x0, float x1, float z0, float z1, float y) {
    int b = static_cast<int>(v.size());
    v.insert(v.end(), {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}});
    t.insert(t.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

class SpatialQueryTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        vessa::Screen::Configure(800, 600, 160, vessa::Rect());
        player = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
        std::vector<std::function<void()>> pieces = {
            [] {
                Box("Ground", 8, {0, -0.5f, 0}, {100, 1, 100});
            },
            [] {
                vessa::GameObject* go = vessa::GameObject::Create("Bridge");
                go->set_layer(9);
                std::vector<Vector3> v;
                std::vector<int> t;
                Quad(v, t, -10, 10, -10, 10, 5);
                go->AddComponent<vessa::MeshCollider>()->SetMesh(v, t);
            },
            [] {
                Box("12", 10, {0, 2, 0}, {4, 1, 4}, true);
            },
            [] {
                Box("abc", 10, {30, 2, 30}, {4, 1, 4});
            },
            [] {
                Box(" -7 ", 10, {-30, 2, -30}, {4, 1, 4});
            },
            [] {
                Box("Sky", 8, {40, 100000, 40}, {4, 1, 4});
            },
            [] {
                // Ground level: area 0, with a strip of area 3 along its z = -20 side.
                std::vector<Vector3> v;
                std::vector<int> t;
                Quad(v, t, -20, 20, -15, 20, 0);
                Quad(v, t, -20, 20, -20, -15, 0);
                vessa::GameObject::Create("GroundNav")
                    ->AddComponent<vessa::NavMeshData>()
                    ->SetMesh(v, t, {0, 0, 3, 3});
            },
            [] {
                std::vector<Vector3> v;
                std::vector<int> t;
                Quad(v, t, -10, 10, -10, 10, 5);
                vessa::GameObject::Create("BridgeNav")->AddComponent<vessa::NavMeshData>()->SetMesh(v, t);
            },
            [this] {
                vessa::GameObject* go = vessa::GameObject::Create("Camera");
                go->transform()->set_position({3, 50, 4});
                go->transform()->set_rotation(Quaternion::Euler(90, 0, 0));
                camera = go->AddComponent<vessa::Camera>();
            },
        };
        if (GetParam()) std::reverse(pieces.begin(), pieces.end());
        for (auto& build : pieces) build();
    }
    void TearDown() override {
        N::hitHeight = 99999;
        N::ResetHitCacheBuffer(10);
        player.reset();
        vessa::Screen::ResetForTests();
    }
    std::unique_ptr<vessa::Player> player;
    vessa::Camera* camera = nullptr;
};

INSTANTIATE_TEST_SUITE_P(CreationOrder, SpatialQueryTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Reversed" : "Forward"; });

// One answer of any of the query kinds.
using Value = std::variant<double, bool, std::string, std::monostate, Vector3, Vector2, std::vector<float>>;

std::string Show(const Value& v) {
    struct {
        std::string operator()(double d) { return std::to_string(d); }
        std::string operator()(bool b) { return b ? "true" : "false"; }
        std::string operator()(const std::string& s) { return "'" + s + "'"; }
        std::string operator()(std::monostate) { return "none"; }
        std::string operator()(const Vector3& p) {
            return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
        }
        std::string operator()(const Vector2& p) {
            return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
        }
        std::string operator()(const std::vector<float>& l) {
            std::string s = "{";
            for (float f : l) s += std::to_string(f) + " ";
            return s + "}";
        }
    } show;
    return std::visit(show, v);
}

bool Same(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* p = std::get_if<Vector3>(&a)) return Vector3::Approximately(*p, std::get<Vector3>(b), 1e-3f);
    if (auto* p = std::get_if<Vector2>(&a)) {
        const Vector2& q = std::get<Vector2>(b);
        return std::abs(p->x - q.x) < 1e-3f && std::abs(p->y - q.y) < 1e-3f;
    }
    if (auto* l = std::get_if<std::vector<float>>(&a)) {
        // Surface lists come in no defined order: compare as sets of heights.
        auto x = *l, y = std::get<std::vector<float>>(b);
        std::sort(x.begin(), x.end());
        std::sort(y.begin(), y.end());
        return x == y;
    }
    if (auto* d = std::get_if<double>(&a)) return std::abs(*d - std::get<double>(b)) < 1e-3;
    return a == b;
}

Value Opt(const std::optional<std::string>& s) {
    return s ? Value(*s) : Value(std::monostate{});
}

struct Query {
    const char* what;
    std::function<Value()> run;
    Value expect;
};

// Guards against every probe rule, miss value and navigation answer of the two classes; the
// fixture is built in both orders, so no answer may depend on the order colliders were created.
TEST_P(SpatialQueryTest, QueryTable) {
    const double none = -99999, noLayer = -1;
    const Query queries[] = {
        // Highest surface.
        {"GetSurface both floors", [] { return Value(N::GetSurface(0, 0, kFloors)); }, 5.0},
        {"GetSurface ground only", [] { return Value(N::GetSurface(30, 30, kFloors)); }, 0.0},
        {"GetSurface ground layer", [] { return Value(N::GetSurface(0, 0, kGround)); }, 0.0},
        {"GetSurface bridge layer", [] { return Value(N::GetSurface(0, 0, kBridge)); }, 5.0},
        {"GetSurface nothing there", [] { return Value(N::GetSurface(100, 100, kFloors)); }, none},
        {"GetSurface empty mask", [] { return Value(N::GetSurface(0, 0, 0)); }, none},
        {"GetSurface above the probe start", [] { return Value(N::GetSurface(40, 40, kGround)); }, 0.0},
        // Nearest to a height.
        {"GetNearSurface 4 within 2", [] { return Value(N::GetNearSurface(0, 0, 4, 2, kFloors)); }, 5.0},
        {"GetNearSurface 4 within 0.5", [] { return Value(N::GetNearSurface(0, 0, 4, 0.5f, kFloors)); },
         none},
        {"GetNearSurface 1 within 2", [] { return Value(N::GetNearSurface(0, 0, 1, 2, kFloors)); }, 0.0},
        {"GetNearSurface tie at 2.5", [] { return Value(N::GetNearSurface(0, 0, 2.5f, 3, kFloors)); }, 5.0},
        {"GetNearSurface no hit", [] { return Value(N::GetNearSurface(100, 100, 0, 100, kFloors)); }, none},
        // Farthest within a distance.
        {"GetFarSurface 4 within 10", [] { return Value(N::GetFarSurface(0, 0, 4, 10, kFloors)); }, 0.0},
        {"GetFarSurface 4 within 2", [] { return Value(N::GetFarSurface(0, 0, 4, 2, kFloors)); }, 5.0},
        {"GetFarSurface 4 within 0.5", [] { return Value(N::GetFarSurface(0, 0, 4, 0.5f, kFloors)); }, none},
        // Surface lists.
        {"GetAllSurfaceList", [] { return Value(N::GetAllSurfaceList(0, 0, kFloors)); },
         std::vector<float>{0, 5}},
        {"GetAllSurfaceList with blocks", [] { return Value(N::GetAllSurfaceList(0, 0, kFloors | kBlocks)); },
         std::vector<float>{0, 2.5f, 5}},
        {"GetAllSurfaceArray", [] { return Value(N::GetAllSurfaceArray(30, 30, kFloors)); },
         std::vector<float>{0}},
        {"GetAllSurfaceArray no hit", [] { return Value(N::GetAllSurfaceArray(100, 100, kFloors)); },
         std::vector<float>{}},
        {"HitAllSurfaceCount", [] { return Value(double(N::HitAllSurfaceCount(0, 0, kFloors))); }, 2.0},
        {"HitAllSurfaceCount with the trigger block",
         [] { return Value(double(N::HitAllSurfaceCount(0, 0, kFloors | kBlocks))); }, 3.0},
        {"HitAllSurfaceCount no hit", [] { return Value(double(N::HitAllSurfaceCount(100, 100, kFloors))); },
         0.0},
        // Layers.
        {"GetSurfaceLayer", [] { return Value(double(N::GetSurfaceLayer(0, 0, kFloors))); }, 9.0},
        {"GetSurfaceLayer ground", [] { return Value(double(N::GetSurfaceLayer(30, 30, kFloors))); }, 8.0},
        {"GetSurfaceLayer no hit", [] { return Value(double(N::GetSurfaceLayer(100, 100, kFloors))); },
         noLayer},
        {"GetNearSurfaceLayer", [] { return Value(double(N::GetNearSurfaceLayer(0, 0, 4, 2, kFloors))); },
         9.0},
        {"GetNearSurfaceLayer low", [] { return Value(double(N::GetNearSurfaceLayer(0, 0, 1, 2, kFloors))); },
         8.0},
        {"GetNearSurfaceLayer none near",
         [] { return Value(double(N::GetNearSurfaceLayer(0, 0, 4, 0.5f, kFloors))); }, noLayer},
        {"GetFarSurfaceLayer", [] { return Value(double(N::GetFarSurfaceLayer(0, 0, 4, 10, kFloors))); },
         8.0},
        {"GetFarSurfaceLayer none near",
         [] { return Value(double(N::GetFarSurfaceLayer(0, 0, 4, 0.5f, kFloors))); }, noLayer},
        // Existence.
        {"HitSurface", [] { return Value(N::HitSurface(0, 0, kFloors)); }, true},
        {"HitSurface no hit", [] { return Value(N::HitSurface(100, 100, kFloors)); }, false},
        {"HitSurface trigger block", [] { return Value(N::HitSurface(0, 0, kBlocks)); }, true},
        {"HitNearSurface", [] { return Value(N::HitNearSurface(0, 0, 4, 2, kFloors)); }, true},
        {"HitNearSurface too far", [] { return Value(N::HitNearSurface(0, 0, 4, 0.5f, kFloors)); }, false},
        {"HitNearSurface below the ground", [] { return Value(N::HitNearSurface(0, 0, -1, 1, kFloors)); },
         true},
        // Directional, surface 4 between the floors.
        {"method 1, maxDis 4", [] { return Value(N::GetUpOrDownNearSurface(0, 0, 4, 4, 1, kFloors)); }, 0.0},
        {"method 1, maxDis 3.9", [] { return Value(N::GetUpOrDownNearSurface(0, 0, 4, 3.9f, 1, kFloors)); },
         none},
        {"method 1 hit, maxDis 3.9",
         [] { return Value(N::HitUpOrDownNearSurface(0, 0, 4, 3.9f, 1, kFloors)); }, false},
        {"method 2, maxDis 4", [] { return Value(N::GetUpOrDownNearSurface(0, 0, 4, 4, 2, kFloors)); }, 0.0},
        {"method 3, maxDis 1", [] { return Value(N::GetUpOrDownNearSurface(0, 0, 4, 1, 3, kFloors)); }, 5.0},
        {"method 3 hit, maxDis 1", [] { return Value(N::HitUpOrDownNearSurface(0, 0, 4, 1, 3, kFloors)); },
         true},
        {"method 3, maxDis 0.9", [] { return Value(N::GetUpOrDownNearSurface(0, 0, 4, 0.9f, 3, kFloors)); },
         none},
        {"method 4, maxDis 1", [] { return Value(N::GetUpOrDownNearSurface(0, 0, 4, 1, 4, kFloors)); }, 5.0},
        {"method 5 between floors", [] { return Value(N::GetUpOrDownNearSurface(0, 0, 4, 100, 5, kFloors)); },
         none},
        {"method 5 hit between floors",
         [] { return Value(N::HitUpOrDownNearSurface(0, 0, 4, 100, 5, kFloors)); }, false},
        {"method 6", [] { return Value(N::GetUpOrDownNearSurface(0, 0, 4, 100, 6, kFloors)); }, none},
        {"method 6 hit", [] { return Value(N::HitUpOrDownNearSurface(0, 0, 4, 100, 6, kFloors)); }, false},
        {"method 0", [] { return Value(N::GetUpOrDownNearSurface(0, 0, 4, 100, 0, kFloors)); }, none},
        // Directional, surface exactly at the bridge.
        {"level, method 5", [] { return Value(N::GetUpOrDownNearSurface(0, 0, 5, 0, 5, kFloors)); }, 5.0},
        {"level, method 5 hit", [] { return Value(N::HitUpOrDownNearSurface(0, 0, 5, 0, 5, kFloors)); },
         true},
        {"level, method 2", [] { return Value(N::GetUpOrDownNearSurface(0, 0, 5, 0, 2, kFloors)); }, 5.0},
        {"level, method 4", [] { return Value(N::GetUpOrDownNearSurface(0, 0, 5, 0, 4, kFloors)); }, 5.0},
        {"level, method 1", [] { return Value(N::GetUpOrDownNearSurface(0, 0, 5, 10, 1, kFloors)); }, 0.0},
        {"level, method 3", [] { return Value(N::GetUpOrDownNearSurface(0, 0, 5, 10, 3, kFloors)); }, none},
        {"level, method 3 hit", [] { return Value(N::HitUpOrDownNearSurface(0, 0, 5, 10, 3, kFloors)); },
         false},
        {"level ground, method 5", [] { return Value(N::GetUpOrDownNearSurface(30, 30, 0, 0, 5, kFloors)); },
         0.0},
        // Area blocks.
        {"GetAreaBlock", [] { return Value(double(N::GetAreaBlock(0, 0, kBlocks))); }, 12.0},
        {"GetAreaBlock signed, spaced", [] { return Value(double(N::GetAreaBlock(-30, -30, kBlocks))); },
         -7.0},
        {"GetAreaBlock no hit", [] { return Value(double(N::GetAreaBlock(100, 100, kBlocks))); }, 0.0},
        {"GetAreaBlockName", [] { return Opt(N::GetAreaBlockName(0, 0, kBlocks)); }, std::string("12")},
        {"GetAreaBlockName not a number", [] { return Opt(N::GetAreaBlockName(30, 30, kBlocks)); },
         std::string("abc")},
        {"GetAreaBlockName no hit", [] { return Opt(N::GetAreaBlockName(100, 100, kBlocks)); },
         std::monostate{}},
        // Navigation mesh.
        {"ValidNaviPosition ground", [] { return Value(N::ValidNaviPosition(0, 0, 1, 0.5f, kGround, kAll)); },
         true},
        {"ValidNaviPosition bridge", [] { return Value(N::ValidNaviPosition(0, 0, 1, 0.5f, kFloors, kAll)); },
         true},
        {"ValidNaviPosition off the mesh",
         [] { return Value(N::ValidNaviPosition(30, 30, 1, 0.5f, kGround, kAll)); }, false},
        {"ValidNaviPosition sampled far aside",
         [] { return Value(N::ValidNaviPosition(30, 30, 20, 0.5f, kGround, kAll)); }, false},
        {"ValidNaviPosition sampled within reach",
         [] { return Value(N::ValidNaviPosition(30, 30, 20, 15, kGround, kAll)); }, true},
        {"ValidNaviPosition no ground",
         [] { return Value(N::ValidNaviPosition(100, 100, 50, 50, kGround, kAll)); }, false},
        {"ValidNaviPosition masked area",
         [] { return Value(N::ValidNaviPosition(0, -18, 1, 0.5f, kGround, 1)); }, false},
        {"ValidNaviPosition any area",
         [] { return Value(N::ValidNaviPosition(0, -18, 1, 0.5f, kGround, kAll)); }, true},
        {"ValidNaviPosition3D", [] { return Value(N::ValidNaviPosition3D(0, 1, 0, 2, kAll)); }, true},
        {"ValidNaviPosition3D off", [] { return Value(N::ValidNaviPosition3D(30, 0, 30, 2, kAll)); }, false},
        {"ValidNaviPosition3D between levels, short",
         [] { return Value(N::ValidNaviPosition3D(0, 3, 0, 1.5f, kAll)); }, false},
        {"ValidNaviPosition3D between levels", [] { return Value(N::ValidNaviPosition3D(0, 3, 0, 2, kAll)); },
         true},
        {"SampleNearPosition", [] { return Value(N::SampleNearPosition(3, 1, 4, 2, kAll)); },
         Vector3(3, 0, 4)},
        {"SampleNearPosition bridge", [] { return Value(N::SampleNearPosition(3, 4.5f, 4, 1, kAll)); },
         Vector3(3, 5, 4)},
        {"SampleNearPosition none", [] { return Value(N::SampleNearPosition(30, 0, 30, 2, kAll)); },
         Vector3(0, 0, 0)},
        {"CheckLineWalkable", [] { return Value(N::CheckLineWalkable(0, 0, 0, 15, 0, 0, kAll)); }, true},
        {"CheckLineWalkable off the mesh",
         [] { return Value(N::CheckLineWalkable(0, 0, 0, 30, 0, 0, kAll)); }, false},
        {"CheckLineWalkable into a masked area",
         [] { return Value(N::CheckLineWalkable(0, 0, 0, 0, 0, -18, 1)); }, false},
        {"CheckLineWalkable over all areas",
         [] { return Value(N::CheckLineWalkable(0, 0, 0, 0, 0, -18, kAll)); }, true},
        {"CheckLineWalkable off the bridge",
         [] { return Value(N::CheckLineWalkable(0, 5, 0, 15, 5, 0, kAll)); }, false},
        // Pointer pick.
        {"GetScreenHitPoint no camera",
         [] { return Value(N::GetScreenHitPoint(400, 300, kFloors, nullptr)); }, Vector2(0, 0)},
        {"GetScreenHitPoint centre",
         [this] { return Value(N::GetScreenHitPoint(400, 300, kFloors, camera)); }, Vector2(3, 4)},
        {"GetScreenHitPoint nothing in the mask",
         [this] { return Value(N::GetScreenHitPoint(400, 300, 0, camera)); }, Vector2(0, 0)},
        // Box and ray casts.
        {"BoxCastHitDistance bridge",
         [] {
             return Value(
                 PhysicHelper::BoxCastHitDistance({0, 20, 0}, kHalf, kDown, Quaternion(), 100, kFloors));
         },
         14.5},
        {"BoxCastHitDistance ground",
         [] {
             return Value(
                 PhysicHelper::BoxCastHitDistance({30, 20, 30}, kHalf, kDown, Quaternion(), 100, kFloors));
         },
         19.5},
        {"BoxCastHitDistance too short",
         [] {
             return Value(
                 PhysicHelper::BoxCastHitDistance({0, 20, 0}, kHalf, kDown, Quaternion(), 10, kFloors));
         },
         0.0},
        {"BoxCastHitDistance nothing",
         [] {
             return Value(
                 PhysicHelper::BoxCastHitDistance({100, 20, 100}, kHalf, kDown, Quaternion(), 100, kFloors));
         },
         0.0},
        {"BoxCastHitPoint height",
         [] {
             return Value(double(
                 PhysicHelper::BoxCastHitPoint({0, 20, 0}, kHalf, kDown, Quaternion(), 100, kFloors).y));
         },
         5.0},
        {"BoxCastHitPoint nothing",
         [] {
             return Value(
                 PhysicHelper::BoxCastHitPoint({100, 20, 100}, kHalf, kDown, Quaternion(), 100, kFloors));
         },
         Vector3(0, 0, 0)},
        {"IsRaycatHit",
         [] {
             return Value(PhysicHelper::IsRaycatHit({0, 20, 0}, kDown, 100, kFloors));
         },
         true},
        {"IsRaycatHit too short",
         [] {
             return Value(PhysicHelper::IsRaycatHit({0, 20, 0}, kDown, 10, kFloors));
         },
         false},
        {"IsRaycatHit nothing",
         [] {
             return Value(PhysicHelper::IsRaycatHit({100, 20, 100}, kDown, 100, kFloors));
         },
         false},
    };
    for (const auto& q : queries) {
        Value got = q.run();
        EXPECT_TRUE(Same(got, q.expect))
            << q.what << ": got " << Show(got) << ", expected " << Show(q.expect);
    }
}

// Guards against a name that is not a number reading as some number instead of raising.
TEST_P(SpatialQueryTest, AreaBlockWithWordNameRaises) {
    EXPECT_THROW(N::GetAreaBlock(30, 30, kBlocks), ScriptError);
}

// Guards against GetAllSurfaceList handing out a copy (it is the shared list) or keeping old
// entries when refilled.
TEST_P(SpatialQueryTest, SurfaceListIsSharedAndRefilled) {
    std::vector<float>& list = N::GetAllSurfaceList(0, 0, kFloors);
    EXPECT_EQ(&list, &N::m_surfaces);
    EXPECT_EQ(list.size(), 2u);
    N::GetAllSurfaceList(30, 30, kFloors);
    EXPECT_EQ(list, std::vector<float>{0});
    std::vector<float> copy = N::GetAllSurfaceArray(0, 0, kFloors);
    N::GetAllSurfaceList(100, 100, kFloors);
    EXPECT_EQ(copy.size(), 2u) << "the array must not share the list";
    EXPECT_TRUE(list.empty());
}

// Guards against the old fault of ResetHitCacheBuffer storing a negative count before refusing
// it, and against the buffer size not governing the shared probes.
TEST_P(SpatialQueryTest, ResetHitCacheBuffer) {
    EXPECT_THROW(N::ResetHitCacheBuffer(-1), ScriptError);
    EXPECT_EQ(N::m_maxShareHitCount, 10);
    EXPECT_EQ(N::m_shareHits.size(), 10u);
    EXPECT_EQ(N::GetSurface(0, 0, kFloors), 5);

    N::ResetHitCacheBuffer(0);
    EXPECT_EQ(N::m_maxShareHitCount, 0);
    EXPECT_EQ(N::GetSurface(0, 0, kFloors), -99999);
    EXPECT_EQ(N::HitAllSurfaceCount(0, 0, kFloors), 0);
    EXPECT_FALSE(N::HitNearSurface(0, 0, 5, 1, kFloors));
    EXPECT_TRUE(N::HitSurface(0, 0, kFloors)) << "the one-slot probe has its own buffer";

    // One slot: only the nearest (highest) surface is considered.
    N::ResetHitCacheBuffer(1);
    EXPECT_EQ(N::HitAllSurfaceCount(0, 0, kFloors), 1);
    EXPECT_EQ(N::GetFarSurface(0, 0, 4, 10, kFloors), 5);
    EXPECT_EQ(N::GetNearSurface(0, 0, 1, 2, kFloors), -99999);
    EXPECT_THROW(N::ResetHitCacheBuffer(-5), ScriptError);
    EXPECT_EQ(N::m_maxShareHitCount, 1);
    EXPECT_EQ(N::m_shareHits.size(), 1u);
}

// Guards against the probe starting anywhere but hitHeight.
TEST_P(SpatialQueryTest, ProbeStartsAtHitHeight) {
    N::hitHeight = 3;
    EXPECT_EQ(N::GetSurface(0, 0, kFloors), 0) << "the bridge is above the probe";
    N::hitHeight = 100010;
    EXPECT_EQ(N::GetSurface(40, 40, kGround), 100000.5f);
}

}  // namespace
}  // namespace Game::Vek
