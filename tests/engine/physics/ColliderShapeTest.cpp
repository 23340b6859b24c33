// Exact ray tests of each collider shape through its object's transform.
#include <functional>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestUtil.h"
#include "tests/support/LogCapture.h"

namespace vessa::test {
namespace {

struct ShapeCase {
    const char* what;
    std::function<void()> build;
    Vector3 origin, dir;
    float maxDistance;
    bool hits;
    float distance;
    Vector3 point, normal;
};

// Guards against shape tests that ignore the transform (scale, rotation, parent), report the wrong
// face or normal, count rays from inside, ignore the length limit, or hit the back of mesh faces.
TEST_F(PhysicsTest, RayAgainstEachShape) {
    const float inf = Mathf::Infinity;
    // clang-format off
    ShapeCase cases[] = {
        {"unit box from above", [] { MakeBox({0, 0, 0}, {1, 1, 1}); },
         {0, 5, 0}, {0, -1, 0}, inf, true, 4.5f, {0, 0.5f, 0}, {0, 1, 0}},
        {"box centre and size", [] { MakeBox({0, 0, 0}, {2, 4, 2})->set_center({1, 0, 0}); },
         {1, 10, 0}, {0, -1, 0}, inf, true, 8, {1, 2, 0}, {0, 1, 0}},
        {"box non-uniform scale, turned, under a scaled parent", [] {
             GameObject* parent = GameObject::Create("P");
             parent->transform()->set_localScale({2, 1, 1});
             auto* b = MakeBox({0, 0, 0}, {1, 1, 1});
             b->transform()->SetParent(parent->transform(), false);
             b->transform()->set_localScale({1, 1, 3});
             b->transform()->set_localRotation(Quaternion::Euler(0, 90, 0));
         },
         {10, 0, 0}, {-1, 0, 0}, inf, true, 7, {3, 0, 0}, {1, 0, 0}},
        {"box with the origin inside", [] { MakeBox({0, 0, 0}, {4, 4, 4}); },
         {0, 0, 0}, {0, -1, 0}, inf, false, 0, {}, {}},
        {"box behind the ray", [] { MakeBox({0, 0, 0}, {1, 1, 1}); },
         {0, 5, 0}, {0, 1, 0}, inf, false, 0, {}, {}},
        {"box beyond maxDistance", [] { MakeBox({0, 0, 0}, {1, 1, 1}); },
         {0, 5, 0}, {0, -1, 0}, 4.4f, false, 0, {}, {}},
        {"box exactly at maxDistance", [] { MakeBox({0, 0, 0}, {1, 1, 1}); },
         {0, 5, 0}, {0, -1, 0}, 4.5f, true, 4.5f, {0, 0.5f, 0}, {0, 1, 0}},
        {"flat box (zero height) reports its plane", [] { MakeBox({0, 2, 0}, {4, 0, 4}); },
         {1, 9, 1}, {0, -1, 0}, inf, true, 7, {1, 2, 1}, {0, 1, 0}},
        {"box squashed to a line", [] { MakeBox({0, 0, 0}, {0, 0, 4}); },
         {0, 5, 0}, {0, -1, 0}, inf, false, 0, {}, {}},
        {"unnormalised direction", [] { MakeBox({0, 0, 0}, {1, 1, 1}); },
         {0, 5, 0}, {0, -7, 0}, inf, true, 4.5f, {0, 0.5f, 0}, {0, 1, 0}},
        {"sphere ahead", [] { MakeSphere({0, 0, 5}, 1); },
         {0, 0, 0}, {0, 0, 1}, inf, true, 4, {0, 0, 4}, {0, 0, -1}},
        {"sphere radius takes the largest scale", [] { MakeSphere({0, 0, 5}, 1)->transform()->set_localScale({1, 3, 1}); },
         {0, 0, 0}, {0, 0, 1}, inf, true, 2, {0, 0, 2}, {0, 0, -1}},
        {"sphere from the probe height", [] { MakeSphere({0, 0, 0}, 0.5f); },
         {0, 99999, 0}, {0, -1, 0}, inf, true, 99998.5f, {0, 0.5f, 0}, {0, 1, 0}},
        {"sphere missed sideways", [] { MakeSphere({0, 0, 5}, 1); },
         {1.01f, 0, 0}, {0, 0, 1}, inf, false, 0, {}, {}},
        {"capsule Y, side", [] { GameObject::Create("C")->AddComponent<CapsuleCollider>()->set_height(4); },
         {5, 1, 0}, {-1, 0, 0}, inf, true, 4.5f, {0.5f, 1, 0}, {1, 0, 0}},
        {"capsule Y, top cap", [] { GameObject::Create("C")->AddComponent<CapsuleCollider>()->set_height(4); },
         {0, 10, 0}, {0, -1, 0}, inf, true, 8, {0, 2, 0}, {0, 1, 0}},
        {"capsule X, end cap", [] {
             auto* c = GameObject::Create("C")->AddComponent<CapsuleCollider>();
             c->set_height(4);
             c->set_direction(0);
         },
         {10, 0, 0}, {-1, 0, 0}, inf, true, 8, {2, 0, 0}, {1, 0, 0}},
        {"capsule shorter than its width is a sphere", [] {
             auto* c = GameObject::Create("C")->AddComponent<CapsuleCollider>();
             c->set_height(0.2f);
             c->set_radius(1);
         },
         {0, 10, 0}, {0, -1, 0}, inf, true, 9, {0, 1, 0}, {0, 1, 0}},
        {"mesh from its front", [] { MakeQuad(1, 2); },
         {0.5f, 6, 0.5f}, {0, -1, 0}, inf, true, 5, {0.5f, 1, 0.5f}, {0, 1, 0}},
        {"mesh from behind", [] { MakeQuad(1, 2); },
         {0.5f, -6, 0.5f}, {0, 1, 0}, inf, false, 0, {}, {}},
        {"mirrored mesh faces the other way", [] { MakeQuad(1, 2)->transform()->set_localScale({1, -1, 1}); },
         {0.5f, -6, 0.5f}, {0, 1, 0}, inf, true, 5, {0.5f, -1, 0.5f}, {0, -1, 0}},
        {"mirrored mesh from its old front", [] { MakeQuad(1, 2)->transform()->set_localScale({1, -1, 1}); },
         {0.5f, 6, 0.5f}, {0, -1, 0}, inf, false, 0, {}, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        c.build();
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, c.dir, hit, c.maxDistance, Physics::AllLayers);
        EXPECT_EQ(got, c.hits) << c.what;
        if (got && c.hits) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
            ExpectNear(hit.point, c.point, 1e-3f, c.what);
            ExpectNear(hit.normal, c.normal, 1e-4f, c.what);
            EXPECT_TRUE(hit.collider) << c.what;
        }
        // Clean slate for the next case.
        for (Scene* s : player.world().LoadedScenes()) {
            auto roots = s->GetRootGameObjects();
            for (GameObject* g : roots) Object::DestroyImmediate(g);
        }
    }
}

// Guards against a level floor far below the probe origin coming back a little off its height:
// the ground probe's exact-height tests depend on it.
TEST_F(PhysicsTest, LevelSurfacesReportExactHeights) {
    for (float h : {0.0f, 0.3f, 5.0f, -12.7f, 1234.5f}) {
        BoxCollider* box = MakeBox({3, h, 3}, {10, 1, 10});
        box->set_center({0, -0.5f, 0});
        MeshCollider* quad = MakeQuad(h, 5);
        quad->transform()->set_position({20, 0, 20});
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({3.3f, 99999, 2.9f}, Vector3::down(), hit));
        EXPECT_EQ(hit.point.y, h) << "box at " << h;
        ASSERT_TRUE(Physics::Raycast({20.3f, 99999, 19.1f}, Vector3::down(), hit));
        EXPECT_EQ(hit.point.y, h) << "mesh at " << h;
        Object::DestroyImmediate(box->gameObject());
        Object::DestroyImmediate(quad->gameObject());
    }
}

// Guards against bad mesh data being kept (and later read out of range).
TEST_F(PhysicsTest, MeshRefusesBadTriangles) {
    LogCapture log;
    auto* m = GameObject::Create("M")->AddComponent<MeshCollider>();
    EXPECT_FALSE(m->SetMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 3}));
    EXPECT_TRUE(log.Has(LogType::Error, "MeshCollider 'M'"));
    EXPECT_TRUE(m->triangles().empty());
    EXPECT_FALSE(m->SetMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1}));
    // Halves set separately are checked when the shape is built: nothing to hit, nothing read.
    m->set_vertices({{0, 0, 0}});
    m->set_triangles({0, 5, 9});
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down()));
    EXPECT_TRUE(m->SetMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.2f, 5, 0.2f}, Vector3::down(), hit));
    EXPECT_EQ(hit.triangleIndex, 0);
}

// Guards against a nearest point that ignores the transform, leaves the shape for an outside point,
// or moves a point that is already inside.
TEST_F(PhysicsTest, ClosestPointOfEachShape) {
    struct Case {
        const char* what;
        std::function<Collider*()> build;
        Vector3 query, expected;
    };
    // clang-format off
    Case cases[] = {
        {"box, outside beyond a face", [] { return MakeBox({0, 0, 0}, {2, 2, 2}); }, {5, 0.5f, 0}, {1, 0.5f, 0}},
        {"box, outside beyond a corner", [] { return MakeBox({0, 0, 0}, {2, 2, 2}); }, {3, 4, -5}, {1, 1, -1}},
        {"box, inside", [] { return MakeBox({0, 0, 0}, {2, 2, 2}); }, {0.25f, -0.5f, 0.75f}, {0.25f, -0.5f, 0.75f}},
        {"box, turned 45 degrees and moved", [] {
             auto* b = MakeBox({10, 0, 0}, {2, 2, 2});
             b->transform()->set_rotation(Quaternion::Euler(0, 45, 0));
             return b;
         }, {10, 0, 5}, {10, 0, 1.41421356f}},
        {"sphere, outside", [] { return MakeSphere({0, 1, 0}, 2); }, {0, 1, 10}, {0, 1, 2}},
        {"sphere, inside", [] { return MakeSphere({0, 1, 0}, 2); }, {0.5f, 1, 0}, {0.5f, 1, 0}},
        {"capsule, beside the axis", [] {
             auto* c = GameObject::Create("C")->AddComponent<CapsuleCollider>();
             c->set_radius(0.5f); c->set_height(4);
             return c;
         }, {3, 1, 0}, {0.5f, 1, 0}},
        {"capsule, beyond the rounded end", [] {
             auto* c = GameObject::Create("C")->AddComponent<CapsuleCollider>();
             c->set_radius(0.5f); c->set_height(4);
             return c;
         }, {0, 10, 0}, {0, 2, 0}},
        {"capsule along x, scaled object", [] {
             auto* c = GameObject::Create("C")->AddComponent<CapsuleCollider>();
             c->set_direction(0); c->set_radius(0.5f); c->set_height(2);
             c->transform()->set_localScale({2, 2, 2});
             return c;
         }, {0, 0, 9}, {0, 0, 1}},
    };
    // clang-format on
    for (const Case& c : cases) {
        Collider* col = c.build();
        Vector3 got = col->ClosestPoint(c.query);
        EXPECT_NEAR(got.x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(got.y, c.expected.y, 1e-4f) << c.what;
        EXPECT_NEAR(got.z, c.expected.z, 1e-4f) << c.what;
        Object::DestroyImmediate(col->gameObject());
    }
}

}  // namespace
}  // namespace vessa::test
