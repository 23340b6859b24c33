// Colliders in object templates: created by type name, fields set from the template.
#include "engine/assets/GameObjectTemplate.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "tests/engine/physics/PhysicsTestUtil.h"
#include "tests/support/LogCapture.h"

namespace vessa::test {
namespace {

const char* kFloorsJson = R"({
  "name": "Floors",
  "children": [
    {"name": "Ground", "layer": 8, "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "fields": {"m_Size": [100, 1, 100]}}]},
    {"name": "Bridge", "layer": 9,
     "components": [{"type": "MeshCollider", "fields": {
        "m_Triangles": [0, 1, 2, 0, 2, 3],
        "m_Vertices": [-10, 5, -10, -10, 5, 10, 10, 5, 10, 10, 5, -10]}}]},
    {"name": "Zone", "layer": 10,
     "components": [{"type": "SphereCollider", "fields": {"m_Center": [0, 2, 0], "m_Radius": 1, "m_IsTrigger": true}},
                    {"type": "CapsuleCollider", "fields": {"m_Center": [30, 0, 0], "m_Height": 6, "m_Direction": 1,
                      "m_Radius": 0.5, "m_Enabled": false}}]}
  ]
})";

// Guards against collider types missing from the type registry or fields of the template not
// reaching the colliders (mesh halves in either order included).
TEST_F(PhysicsTest, CollidersFromTemplate) {
    RegisterPhysicsTypes();
    LogCapture log;
    auto* tmpl = GameObjectTemplate::FromJson(kFloorsJson, "Floors");
    ASSERT_TRUE(tmpl);
    GameObject* root = tmpl->Instantiate();
    ASSERT_TRUE(root);
    EXPECT_FALSE(log.Has(LogType::Warning, "Serialized field"));
    auto hits = Physics::RaycastAll({0, 100, 0}, Vector3::down(), Mathf::Infinity, Physics::AllLayers);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].point.y, 5);
    EXPECT_EQ(hits[1].point.y, 3);
    EXPECT_TRUE(hits[1].collider->isTrigger());
    EXPECT_EQ(hits[2].point.y, 0);
    EXPECT_FALSE(Physics::Raycast({30, 100, 0}, Vector3::down(), 99.5f, 1 << 10)) << "disabled capsule";
    auto* capsule = root->transform()->Find("Zone")->GetComponent<CapsuleCollider>();
    capsule->set_enabled(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({30, 100, 0}, Vector3::down(), hit, Mathf::Infinity, 1 << 10));
    EXPECT_NEAR(hit.point.y, 3, 1e-4f);
    EXPECT_TRUE(GameObject::Create("ByName")->AddComponent("SphereCollider"));
}

}  // namespace
}  // namespace vessa::test
