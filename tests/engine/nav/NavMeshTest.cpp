// Navigation-mesh sampling and line walks over a small strip of cells with one area of its own and
// a separate island.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/GameObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavTypes.h"
#include "engine/player/Player.h"
#include "tests/support/LogCapture.h"

namespace vessa::test {
namespace {

// Square cells of side 10 at y = 0, z from 0 to 10, each split along its diagonal; cells[i] starts
// at x = 10 * i.
NavMeshData* MakeCells(const std::vector<int>& cellAreas, float x0 = 0, const char* name = "Nav") {
    std::vector<Vector3> v;
    std::vector<int> t, areas;
    for (size_t i = 0; i <= cellAreas.size(); ++i) {
        v.push_back({x0 + 10.0f * i, 0, 0});
        v.push_back({x0 + 10.0f * i, 0, 10});
    }
    for (size_t i = 0; i < cellAreas.size(); ++i) {
        int a = static_cast<int>(2 * i);  // (x, 0), (x, 10), then the next column
        t.insert(t.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        areas.insert(areas.end(), {cellAreas[i], cellAreas[i]});
    }
    auto* nav = GameObject::Create(name)->AddComponent<NavMeshData>();
    EXPECT_TRUE(nav->SetMesh(v, t, areas));
    return nav;
}

void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

struct NavTest : ::testing::Test {
    Player player{std::make_unique<ManualClock>()};
};

// Guards against sampling that ignores the distance limit or the area mask, or reports the wrong
// point, distance, normal or mask.
TEST_F(NavTest, SamplePosition) {
    MakeCells({0, 3, 0});
    struct Case {
        const char* what;
        Vector3 source;
        float maxDistance;
        int mask;
        bool hit;
        Vector3 position;
        float distance;
        int hitMask;
    } cases[] = {
        {"straight below", {5, 3, 5}, 5, NavMesh::AllAreas, true, {5, 0, 5}, 3, 1},
        {"too far", {5, 3, 5}, 2, NavMesh::AllAreas, false, {}, 0, 0},
        {"exactly at the limit", {5, 3, 5}, 3, NavMesh::AllAreas, true, {5, 0, 5}, 3, 1},
        {"own area", {15, 1, 5}, 2, NavMesh::AllAreas, true, {15, 0, 5}, 1, 1 << 3},
        {"area masked out: nearest allowed edge", {14, 1, 5}, 6, 1, true, {10, 0, 5}, std::sqrt(17.0f), 1},
        {"beside the strip", {5, 0, -4}, 5, NavMesh::AllAreas, true, {5, 0, 0}, 4, 1},
        {"no area allowed", {5, 0, 5}, 100, 0, false, {}, 0, 0},
        {"negative distance", {5, 0, 5}, -1, NavMesh::AllAreas, false, {}, 0, 0},
    };
    for (auto& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.source, hit, c.maxDistance, c.mask), c.hit) << c.what;
        EXPECT_EQ(hit.hit, c.hit) << c.what;
        if (!c.hit) {
            EXPECT_TRUE(std::isinf(hit.position.x) && std::isinf(hit.distance)) << c.what;
            continue;
        }
        ExpectNear(hit.position, c.position, c.what);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
        ExpectNear(hit.normal, {0, 1, 0}, c.what);
        EXPECT_EQ(hit.mask, c.hitMask) << c.what;
    }
}

// Guards against line walks that pass through boundaries or masked areas, stop early inside the
// mesh, lose their way on shared edges and vertices, or start from nowhere.
TEST_F(NavTest, Raycast) {
    MakeCells({0, 3, 0});
    MakeCells({0}, 40, "Island");
    struct Case {
        const char* what;
        Vector3 source, target;
        int mask;
        bool blocked;
        Vector3 position;
        Vector3 normal;
    } cases[] = {
        {"inside one cell", {2, 0, 5}, {8, 0, 5}, NavMesh::AllAreas, false, {8, 0, 5}, {}},
        {"across all cells", {2, 0, 5}, {28, 0, 5}, NavMesh::AllAreas, false, {28, 0, 5}, {}},
        {"into a masked area", {2, 0, 5}, {28, 0, 5}, 1, true, {10, 0, 5}, {-1, 0, 0}},
        {"off the end", {2, 0, 5}, {35, 0, 5}, NavMesh::AllAreas, true, {30, 0, 5}, {-1, 0, 0}},
        {"off the side", {5, 0, 5}, {5, 0, 15}, NavMesh::AllAreas, true, {5, 0, 10}, {0, 0, -1}},
        {"along a shared diagonal",
         {20.5f, 0, 0.5f},
         {29.5f, 0, 9.5f},
         NavMesh::AllAreas,
         false,
         {29.5f, 0, 9.5f},
         {}},
        {"to another island", {45, 0, 5}, {5, 0, 5}, NavMesh::AllAreas, true, {40, 0, 5}, {1, 0, 0}},
        {"source above the mesh snaps down",
         {2, 1.5f, 5},
         {8, 0, 5},
         NavMesh::AllAreas,
         false,
         {8, 0, 5},
         {}},
        {"source far from the mesh", {2, 10, 5}, {8, 0, 5}, NavMesh::AllAreas, true, {2, 10, 5}, {}},
        {"source in a masked area", {15, 0, 5}, {18, 0, 5}, 1, true, {15, 0, 5}, {}},
    };
    for (auto& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::Raycast(c.source, c.target, hit, c.mask), c.blocked) << c.what;
        EXPECT_EQ(hit.hit, c.blocked) << c.what;
        ExpectNear(hit.position, c.position, c.what);
        ExpectNear(hit.normal, c.normal, c.what);
    }
}

// Guards against a walk that meets a vertex (not an edge) between two triangles, or runs along
// spokes, getting lost in the fan around it.
TEST_F(NavTest, RaycastThroughVertex) {
    auto* nav = GameObject::Create("Fan")->AddComponent<NavMeshData>();
    ASSERT_TRUE(nav->SetMesh({{5, 0, 5}, {0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}},
                             {1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 0}));
    struct Case {
        Vector3 source, target;
    } cases[] = {
        {{2, 0, 5}, {8, 0, 5}}, {{5, 0, 2}, {5, 0, 8}}, {{1, 0, 1}, {9, 0, 9}}, {{9, 0, 1}, {1, 0, 9}}};
    for (auto& c : cases) {
        NavMeshHit hit;
        EXPECT_FALSE(NavMesh::Raycast(c.source, c.target, hit, NavMesh::AllAreas))
            << c.source.x << "," << c.source.z;
        ExpectNear(hit.position, c.target, "fan");
    }
}

// Guards against a walk across a slope reporting the source's height instead of the mesh's.
TEST_F(NavTest, RaycastFollowsSlopes) {
    auto* nav = GameObject::Create("Ramp")->AddComponent<NavMeshData>();
    ASSERT_TRUE(nav->SetMesh({{0, 0, 0}, {0, 0, 10}, {10, 5, 10}, {10, 5, 0}}, {0, 1, 2, 0, 2, 3}));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::Raycast({1, 0.5f, 5}, {6, 0, 5}, hit, NavMesh::AllAreas));
    ExpectNear(hit.position, {6, 3, 5}, "on the ramp");
    EXPECT_TRUE(NavMesh::Raycast({1, 0.5f, 5}, {16, 0, 5}, hit, NavMesh::AllAreas));
    ExpectNear(hit.position, {10, 5, 5}, "top edge");
}

// Guards against the mesh not following its object, or staying after its component is switched
// off or destroyed.
TEST_F(NavTest, MeshFollowsItsObject) {
    NavMeshData* nav = MakeCells({0});
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({5, 0, 5}, hit, 0.1f, NavMesh::AllAreas));
    nav->transform()->set_position({100, 2, 0});
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 5}, hit, 0.1f, NavMesh::AllAreas));
    ASSERT_TRUE(NavMesh::SamplePosition({105, 2, 5}, hit, 0.1f, NavMesh::AllAreas));
    nav->set_enabled(false);
    EXPECT_FALSE(NavMesh::SamplePosition({105, 2, 5}, hit, 0.1f, NavMesh::AllAreas));
    nav->set_enabled(true);
    EXPECT_TRUE(NavMesh::SamplePosition({105, 2, 5}, hit, 0.1f, NavMesh::AllAreas));
    Object::DestroyImmediate(nav->gameObject());
    EXPECT_FALSE(NavMesh::SamplePosition({105, 2, 5}, hit, 0.1f, NavMesh::AllAreas));
}

// Guards against bad mesh data being kept and read out of range later.
TEST_F(NavTest, BadDataIsRefused) {
    LogCapture log;
    auto* nav = GameObject::Create("Bad")->AddComponent<NavMeshData>();
    const std::vector<Vector3> v = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    EXPECT_FALSE(nav->SetMesh(v, {0, 1, 3}));
    EXPECT_FALSE(nav->SetMesh(v, {0, 1}));
    EXPECT_FALSE(nav->SetMesh(v, {0, 1, 2}, {32}));
    EXPECT_FALSE(nav->SetMesh(v, {0, 1, 2}, {0, 0}));
    EXPECT_EQ(log.Count(LogType::Error, "NavMeshData 'Bad'"), 4u);
    nav->set_vertices(v);
    nav->set_triangles({0, 1, 7});
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10, NavMesh::AllAreas));
    nav->set_triangles({0, 1, 2});
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 10, NavMesh::AllAreas));
}

// Guards against NavMeshData missing from the type registry or its fields not reaching it.
TEST_F(NavTest, MeshFromTemplate) {
    RegisterNavTypes();
    auto* tmpl = GameObjectTemplate::FromJson(R"({"name": "Level", "position": [0, 2, 0],
        "components": [{"type": "NavMeshData", "fields": {
          "m_Areas": [4, 4], "m_Triangles": [0, 1, 2, 0, 2, 3],
          "m_Vertices": [0, 0, 0, 0, 0, 10, 10, 0, 10, 10, 0, 0]}}]})");
    ASSERT_TRUE(tmpl);
    ASSERT_TRUE(tmpl->Instantiate());
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({5, 3, 5}, hit, 2, 1 << 4));
    ExpectNear(hit.position, {5, 2, 5}, "template mesh");
    EXPECT_FALSE(NavMesh::SamplePosition({5, 3, 5}, hit, 2, 1));
}

}  // namespace
}  // namespace vessa::test
