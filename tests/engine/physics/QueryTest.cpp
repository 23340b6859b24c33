// The scene query rules: layers, triggers, which hits each form reports, and colliders that move,
// change, switch off or go away between queries.
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

namespace vessa::test {
namespace {

// Four boxes stacked under x = z = 0, tops at y = 0, 2, 4, 6.
std::vector<BoxCollider*> Stack(bool reverse = false) {
    std::vector<BoxCollider*> boxes(4);
    for (int k = 0; k < 4; ++k) {
        int i = reverse ? 3 - k : k;
        boxes[i] = MakeBox({0, 2.0f * i - 0.5f, 0}, {1, 1, 1}, i);
    }
    return boxes;
}

std::vector<float> Heights(const std::vector<RaycastHit>& hits) {
    std::vector<float> ys;
    for (auto& h : hits) ys.push_back(h.point.y);
    return ys;
}

// Guards against layer masks being ignored or mis-shifted, and the Ignore Raycast layer being hit by
// the default mask.
TEST_F(PhysicsTest, LayerMasks) {
    auto boxes = Stack();
    boxes[2]->gameObject()->set_layer(2);  // Ignore Raycast
    struct Case {
        int mask;
        float top;  // highest surface hit from above, or NaN for none
    } cases[] = {
        {Physics::AllLayers, 6},
        {Physics::DefaultRaycastLayers, 6},
        {1 << 2, 4},
        {1 << 0, 0},
        {(1 << 0) | (1 << 1), 2},
        {0, NAN},
        {1 << 31, NAN},
    };
    for (auto& c : cases) {
        RaycastHit hit;
        bool got = Physics::Raycast({0, 50, 0}, Vector3::down(), hit, Mathf::Infinity, c.mask);
        EXPECT_EQ(got, !std::isnan(c.top)) << c.mask;
        if (got) {
            EXPECT_EQ(hit.point.y, c.top) << c.mask;
        }
    }
    EXPECT_EQ(Physics::RaycastAll({0, 50, 0}, Vector3::down()).size(), 3u) << "default mask skips layer 2";
}

// Guards against trigger colliders being reported (or hidden) contrary to the query's setting and
// the global switch.
TEST_F(PhysicsTest, TriggerRules) {
    auto boxes = Stack();
    boxes[3]->set_isTrigger(true);
    struct Case {
        bool global;
        QueryTriggerInteraction q;
        float top;
    } cases[] = {
        {true, QueryTriggerInteraction::UseGlobal, 6}, {false, QueryTriggerInteraction::UseGlobal, 4},
        {true, QueryTriggerInteraction::Ignore, 4},    {false, QueryTriggerInteraction::Ignore, 4},
        {true, QueryTriggerInteraction::Collide, 6},   {false, QueryTriggerInteraction::Collide, 6},
    };
    for (auto& c : cases) {
        Physics::set_queriesHitTriggers(c.global);
        RaycastHit hit;
        ASSERT_TRUE(
            Physics::Raycast({0, 50, 0}, Vector3::down(), hit, Mathf::Infinity, Physics::AllLayers, c.q));
        EXPECT_EQ(hit.point.y, c.top) << c.global << " " << int(c.q);
    }
    Physics::set_queriesHitTriggers(true);
}

// Guards against Raycast giving other than the nearest hit, RaycastAll missing hits or their order,
// and the NonAlloc forms keeping anything but the nearest hits or overrunning the buffer. Both
// creation orders must give the same answers.
TEST_F(PhysicsTest, WhichHitsEachFormReports) {
    for (bool reverse : {false, true}) {
        auto boxes = Stack(reverse);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 50, 0}, Vector3::down(), hit, Mathf::Infinity, Physics::AllLayers));
        EXPECT_EQ(hit.point.y, 6);
        EXPECT_EQ(hit.collider.Get(), boxes[3]);
        EXPECT_EQ(
            Heights(Physics::RaycastAll({0, 50, 0}, Vector3::down(), Mathf::Infinity, Physics::AllLayers)),
            (std::vector<float>{6, 4, 2, 0}));
        EXPECT_EQ(Heights(Physics::RaycastAll({0, 50, 0}, Vector3::down(), 47, Physics::AllLayers)),
                  (std::vector<float>{6, 4}));
        RaycastHit buffer[3];
        buffer[2].distance = -1;  // must stay untouched by a two-slot query
        EXPECT_EQ(Physics::RaycastNonAlloc({0, 50, 0}, Vector3::down(), std::span(buffer, 2), Mathf::Infinity,
                                           Physics::AllLayers),
                  2);
        EXPECT_EQ(buffer[0].point.y, 6);
        EXPECT_EQ(buffer[1].point.y, 4);
        EXPECT_EQ(buffer[2].distance, -1);
        EXPECT_EQ(Physics::RaycastNonAlloc({0, 50, 0}, Vector3::down(), std::span(buffer, 1), Mathf::Infinity,
                                           Physics::AllLayers),
                  1);
        EXPECT_EQ(buffer[0].point.y, 6);
        EXPECT_EQ(Physics::RaycastNonAlloc({0, 50, 0}, Vector3::down(), std::span<RaycastHit>(),
                                           Mathf::Infinity, Physics::AllLayers),
                  0);
        // Upwards from below: the nearest is now the lowest box.
        EXPECT_EQ(Physics::RaycastNonAlloc({0, -50, 0}, Vector3::up(), std::span(buffer, 1), Mathf::Infinity,
                                           Physics::AllLayers),
                  1);
        EXPECT_EQ(buffer[0].point.y, -1);
        for (auto* b : boxes) Object::DestroyImmediate(b->gameObject());
    }
}

// Guards against stale world shapes: moving an object, its parent, or a shape value must show in
// the very next query, with no frame in between.
TEST_F(PhysicsTest, QueriesFollowChangesAtOnce) {
    BoxCollider* box = MakeBox({0, 0, 0}, {1, 1, 1});
    GameObject* parent = GameObject::Create("Parent");
    box->transform()->SetParent(parent->transform(), true);
    auto top = [] {
        RaycastHit hit;
        return Physics::Raycast({0, 50, 0}, Vector3::down(), hit) ? hit.point.y : NAN;
    };
    EXPECT_EQ(top(), 0.5f);
    box->transform()->set_localPosition({0, 3, 0});
    EXPECT_EQ(top(), 3.5f);
    parent->transform()->set_position({0, 10, 0});
    EXPECT_EQ(top(), 13.5f);
    box->set_size({1, 3, 1});
    EXPECT_EQ(top(), 14.5f);
    box->set_center({0, 1, 0});
    EXPECT_EQ(top(), 15.5f);
    parent->transform()->set_localScale({1, 2, 1});
    EXPECT_EQ(top(), 10 + 2 * 5.5f);
    parent->transform()->set_position({5, 10, 0});
    EXPECT_TRUE(std::isnan(top())) << "moved sideways out of the ray";
}

// Guards against colliders staying in the world after they are disabled, deactivated or destroyed,
// and against a deferred destroy removing them before the end of the frame.
TEST_F(PhysicsTest, OnlyLiveEnabledCollidersAreHit) {
    BoxCollider* box = MakeBox({0, 0, 0}, {1, 1, 1});
    auto hits = [] { return Physics::Raycast({0, 50, 0}, Vector3::down()); };
    ASSERT_TRUE(hits());
    box->set_enabled(false);
    EXPECT_FALSE(hits());
    box->set_enabled(true);
    EXPECT_TRUE(hits());
    box->gameObject()->SetActive(false);
    EXPECT_FALSE(hits());
    box->gameObject()->SetActive(true);
    EXPECT_TRUE(hits());
    Object::Destroy(box->gameObject());
    EXPECT_TRUE(hits()) << "still valid until the end of the frame";
    player.Step(0.02);
    EXPECT_FALSE(hits());
    BoxCollider* other = MakeBox({0, 0, 0}, {1, 1, 1});
    Object::DestroyImmediate(other);
    EXPECT_FALSE(hits());
}

// Guards against degenerate query arguments reaching the shape tests (NaN results, crashes).
TEST_F(PhysicsTest, BadArgumentsMeetNothing) {
    MakeBox({0, 0, 0}, {1, 1, 1});
    RaycastHit buffer[2];
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::zero()));
    EXPECT_FALSE(Physics::Raycast({NAN, 5, 0}, Vector3::down()));
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, NAN, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down(), -1));
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down(), NAN));
    EXPECT_EQ(Physics::RaycastNonAlloc({0, Mathf::Infinity, 0}, Vector3::down(), buffer), 0);
    EXPECT_EQ(Physics::BoxCastNonAlloc({0, 5, 0}, {1, 1, 1}, Vector3::zero(), buffer), 0);
    EXPECT_EQ(Physics::BoxCastNonAlloc({0, 5, 0}, {NAN, 1, 1}, Vector3::down(), buffer), 0);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down()));
}

}  // namespace
}  // namespace vessa::test
