// Box casts: first contact of a moving, possibly turned box with each collider shape.
#include <cmath>
#include <functional>

#include "engine/physics/ConvexSweep.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

namespace vessa::test {
namespace {

struct CastCase {
    const char* what;
    std::function<void()> build;
    Vector3 center, half, dir;
    Quaternion orientation;
    float maxDistance;
    bool hits;
    float distance;
    Vector3 normal;
};

// Guards against casts that tunnel through shapes, stop at the wrong distance for turned boxes or
// edge contacts, report shapes they start inside, or pass the length limit.
TEST_F(PhysicsTest, BoxCastAgainstEachShape) {
    const float inf = Mathf::Infinity;
    const Quaternion id = Quaternion::identity();
    const float r2 = std::sqrt(2.0f);
    // clang-format off
    CastCase cases[] = {
        {"face onto a floor box", [] { MakeBox({0, -0.5f, 0}, {10, 1, 10}); },
         {0, 5, 0}, {0.5f, 0.5f, 0.5f}, {0, -1, 0}, id, inf, true, 4.5f, {0, 1, 0}},
        {"corner first onto a floor", [] { MakeBox({0, -0.5f, 0}, {10, 1, 10}); },
         {0, 5, 0}, {0.5f, 0.5f, 0.5f}, {0, -1, 0}, Quaternion::Euler(0, 0, 45), inf, true, 5 - 0.5f * r2, {0, 1, 0}},
        {"edge across edge", [] { MakeBox({0, 0, 0}, {1, 1, 1})->transform()->set_rotation(Quaternion::Euler(45, 0, 0)); },
         {0, 5, 0}, {0.5f, 0.5f, 0.5f}, {0, -1, 0}, Quaternion::Euler(0, 0, 45), inf, true, 5 - r2, {0, 1, 0}},
        {"onto a sphere", [] { MakeSphere({0, 0, 0}, 1); },
         {-5, 0, 0}, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, id, inf, true, 3.5f, {-1, 0, 0}},
        {"corner onto a sphere", [] { MakeSphere({0, 0, 0}, 1); },
         {-5, -5, 0}, {0.5f, 0.5f, 0.5f}, Vector3(1, 1, 0).normalized(), id, inf, true, 5 * r2 - 1 - 0.5f * r2,
         Vector3(-1, -1, 0).normalized()},
        {"onto a capsule's side", [] { GameObject::Create("C")->AddComponent<CapsuleCollider>()->set_height(4); },
         {-5, 1, 0}, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, id, inf, true, 4, {-1, 0, 0}},
        {"onto a mesh floor", [] { MakeQuad(0, 5); },
         {0, 5, 0}, {0.5f, 0.5f, 0.5f}, {0, -1, 0}, id, inf, true, 4.5f, {0, 1, 0}},
        {"up into the back of a mesh floor", [] { MakeQuad(0, 5); },
         {0, -5, 0}, {0.5f, 0.5f, 0.5f}, {0, 1, 0}, id, inf, false, 0, {}},
        {"passing beside a sphere", [] { MakeSphere({0, 0, 0}, 1); },
         {-5, 1.6f, 0}, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, id, inf, false, 0, {}},
        {"starting inside a box", [] { MakeBox({0, 0, 0}, {4, 4, 4}); },
         {0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, -1, 0}, id, inf, false, 0, {}},
        {"short of the limit", [] { MakeBox({0, -0.5f, 0}, {10, 1, 10}); },
         {0, 5, 0}, {0.5f, 0.5f, 0.5f}, {0, -1, 0}, id, 4.4f, false, 0, {}},
        {"zero-size box is a ray", [] { MakeBox({0, -0.5f, 0}, {10, 1, 10}); },
         {0, 5, 0}, {0, 0, 0}, {0, -3, 0}, id, inf, true, 5, {0, 1, 0}},
    };
    // clang-format on
    for (const auto& c : cases) {
        c.build();
        RaycastHit hit;
        bool got =
            Physics::BoxCast(c.center, c.half, c.dir, hit, c.orientation, c.maxDistance, Physics::AllLayers);
        EXPECT_EQ(got, c.hits) << c.what;
        if (got && c.hits) {
            EXPECT_NEAR(hit.distance, c.distance, 2e-3f) << c.what;
            ExpectNear(hit.normal, c.normal, 2e-3f, c.what);
            // The contact point lies on the moved box's surface: within its reach of the centre.
            Vector3 moved = c.center + c.dir.normalized() * hit.distance;
            EXPECT_LE((hit.point - moved).magnitude(), c.half.magnitude() + 2e-3f) << c.what;
        }
        for (Scene* s : player.world().LoadedScenes()) {
            auto roots = s->GetRootGameObjects();
            for (GameObject* g : roots) Object::DestroyImmediate(g);
        }
    }
}

// Guards against BoxCast reporting other than the nearest collider, and the one-slot NonAlloc form
// disagreeing with it.
TEST_F(PhysicsTest, BoxCastTakesNearest) {
    MakeBox({0, -0.5f, 0}, {10, 1, 10}, 0);
    MakeBox({0, 2.5f, 0}, {1, 1, 1}, 1);
    MakeSphere({3, 1, 0}, 0.5f, 3);
    RaycastHit hit;
    ASSERT_TRUE(Physics::BoxCast({0, 10, 0}, {2, 0.5f, 2}, Vector3::down(), hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    EXPECT_EQ(hit.collider->gameObject()->layer(), 1);
    RaycastHit one[1];
    ASSERT_EQ(Physics::BoxCastNonAlloc({0, 10, 0}, {2, 0.5f, 2}, Vector3::down(), one), 1);
    EXPECT_EQ(one[0].collider.Get(), hit.collider.Get());
    RaycastHit three[3];
    ASSERT_EQ(Physics::BoxCastNonAlloc({0, 10, 0}, {4, 0.5f, 4}, Vector3::down(), three), 3);
    EXPECT_NEAR(three[0].distance, 6.5f, 1e-3f);
    EXPECT_NEAR(three[1].distance, 8, 1e-3f);  // the sphere's top at y = 1.5
    EXPECT_NEAR(three[2].distance, 9.5f, 1e-3f);
    EXPECT_FALSE(Physics::BoxCast({0, 10, 0}, {2, 0.5f, 2}, Vector3::down(), Quaternion::identity(), 5));
}

// Guards against the distance measure itself: the sweep is only as good as GJK.
TEST(ConvexSweepTest, MeasuresKnownDistances) {
    ConvexShape unit = ConvexShape::OrientedBox({0, 0, 0}, {1, 1, 1}, Quaternion::identity());
    struct Case {
        const char* what;
        ConvexShape other;
        float distance;
    } cases[] = {
        {"point off a face", ConvexShape::Point({3, 0, 0}, 0), 2},
        {"point off a corner", ConvexShape::Point({2, 2, 2}, 0), std::sqrt(3.0f)},
        {"sphere off an edge", ConvexShape::Point({2, 2, 0}, 0.5f), std::sqrt(2.0f) - 0.5f},
        {"segment across a face", ConvexShape::Segment({3, -5, 0}, {3, 5, 0}, 0), 2},
        {"triangle under the box", ConvexShape::Triangle({-5, -3, -5}, {-5, -3, 5}, {5, -3, 0}), 2},
        {"overlapping", ConvexShape::Point({0.5f, 0, 0}, 0), 0},
    };
    for (auto& c : cases) {
        auto d = ConvexSweep::Measure(unit, Vector3::zero(), c.other);
        EXPECT_NEAR(std::max(d.distance, 0.0f), c.distance, 1e-4f) << c.what;
    }
}

}  // namespace
}  // namespace vessa::test
