// Small builders shared by the physics tests: a headless player on a manual clock and one-line
// collider set-ups.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/player/Player.h"

namespace vessa::test {

inline BoxCollider* MakeBox(const Vector3& pos, const Vector3& size, int layer = 0,
                            const char* name = "Box") {
    GameObject* go = GameObject::Create(name);
    go->set_layer(layer);
    go->transform()->set_position(pos);
    auto* b = go->AddComponent<BoxCollider>();
    b->set_size(size);
    return b;
}

inline SphereCollider* MakeSphere(const Vector3& pos, float radius, int layer = 0) {
    GameObject* go = GameObject::Create("Sphere");
    go->set_layer(layer);
    go->transform()->set_position(pos);
    auto* s = go->AddComponent<SphereCollider>();
    s->set_radius(radius);
    return s;
}

// A square of side `half` * 2 at height y, facing up (clockwise seen from above), two triangles.
inline MeshCollider* MakeQuad(float y, float half, int layer = 0, const char* name = "Quad") {
    GameObject* go = GameObject::Create(name);
    go->set_layer(layer);
    auto* m = go->AddComponent<MeshCollider>();
    m->SetMesh({{-half, y, -half}, {-half, y, half}, {half, y, half}, {half, y, -half}}, {0, 1, 2, 0, 2, 3});
    return m;
}

inline void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f, const std::string& what = {}) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

struct PhysicsTest : ::testing::Test {
    Player player{std::make_unique<ManualClock>()};
};

}  // namespace vessa::test
