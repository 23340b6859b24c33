// GameObjectExtend and UtilsGameObj on a small fixture tree.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/player/Player.h"
#include "launcher/scene/GameObjectExtend.h"
#include "launcher/scene/UtilsGameObj.h"

using namespace vessa;

namespace {

class Mark : public Component {
    VESSA_OBJECT(Mark, Component)
public:
    Mark() = default;
    Mark(const Mark& o) : Component(o) {}
};

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// Root
//   A            (inactive)
//     A1
//       A1a      Mark
//     A2
//   B
//     B1         Mark
//       B1a
//   C            Mark
class SceneHelpersTest : public ::testing::Test {
protected:
    Player player{std::make_unique<ManualClock>()};
    GameObject* Make(const char* name, GameObject* parent) {
        GameObject* g = GameObject::Create(name);
        if (parent) g->transform()->SetParent(parent->transform(), false);
        return g;
    }
    void SetUp() override {
        root = Make("Root", nullptr);
        a = Make("A", root);
        a1 = Make("A1", a);
        a1a = Make("A1a", a1);
        a2 = Make("A2", a);
        b = Make("B", root);
        b1 = Make("B1", b);
        b1a = Make("B1a", b1);
        c = Make("C", root);
        a1a->AddComponent<Mark>();
        b1->AddComponent<Mark>();
        c->AddComponent<Mark>();
        a->SetActive(false);
    }
    GameObject *root, *a, *a1, *a1a, *a2, *b, *b1, *b1a, *c;
};

// Guards path lookups: names and paths below the object, inactive objects included, none for a miss;
// the typed forms' empty path (the object itself) and their different miss results.
TEST_F(SceneHelpersTest, GetChild) {
    EXPECT_EQ(GameObjectExtend::GetChild(root, "A/A1/A1a"), a1a);  // through an inactive object
    EXPECT_EQ(GameObjectExtend::GetChild(root->transform(), "B"), b);
    EXPECT_EQ(GameObjectExtend::GetChild(root, "A1"), nullptr);  // not a direct child
    EXPECT_EQ(GameObjectExtend::GetChild(static_cast<GameObject*>(nullptr), "A"), nullptr);

    EXPECT_EQ(GameObjectExtend::GetChild<Mark>(c, ""), c->GetComponent<Mark>());
    EXPECT_EQ(GameObjectExtend::GetChild<Mark>(root, "B/B1"), b1->GetComponent<Mark>());
    EXPECT_EQ(GameObjectExtend::GetChild<Mark>(root, "B"), nullptr);
    EXPECT_EQ(GameObjectExtend::GetChild<Mark>(root, "nope"), nullptr);
    EXPECT_EQ(GameObjectExtend::GetChild<Mark>(root->transform(), "B/B1"), b1->GetComponent<Mark>());
    EXPECT_THROW(GameObjectExtend::GetChild<Mark>(root->transform(), "nope"), GameObjectExtend::Error);
    Ref<GameObject> held(c);
    Object::DestroyImmediate(c);
    EXPECT_EQ(GameObjectExtend::GetChild<Mark>(held.Get(), ""), nullptr);  // destroyed: none, no crash
}

// Guards the two search orders: direct children before any grandchild, then depth first by child;
// the object itself never examined; and the walk up to the root.
TEST_F(SceneHelpersTest, ComponentSearchOrders) {
    // Direct child C wins over the grandchild B1 (which comes first in depth order).
    EXPECT_EQ(UtilsGameObj::GetComponentInChild<Mark>(root->transform()), c->GetComponent<Mark>());
    Object::DestroyImmediate(c);
    // No direct child has one: the first child's subtree (A, inactive, its grandchild A1a) wins
    // over B's direct child B1.
    EXPECT_EQ(UtilsGameObj::GetComponentInChild<Mark>(root->transform()), a1a->GetComponent<Mark>());
    EXPECT_EQ(UtilsGameObj::GetComponentInChild<Mark>(b1->transform()), nullptr);  // itself not examined

    EXPECT_EQ(UtilsGameObj::GetComponentBackTracing<Mark>(b1a), b1->GetComponent<Mark>());
    EXPECT_EQ(UtilsGameObj::GetComponentBackTracing<Mark>(b1), b1->GetComponent<Mark>());
    EXPECT_EQ(UtilsGameObj::GetComponentBackTracing<Mark>(a2), nullptr);
    EXPECT_EQ(UtilsGameObj::GetComponentBackTracing<Mark>(nullptr), nullptr);
}

// Guards the name search: depth first from the root itself, inactive included, root on a miss.
TEST_F(SceneHelpersTest, GetGameObjChild) {
    EXPECT_EQ(UtilsGameObj::GetGameObjChild(root, "A1a"), a1a);
    EXPECT_EQ(UtilsGameObj::GetGameObjChild(root, "B1a"), b1a);
    EXPECT_EQ(UtilsGameObj::GetGameObjChild(root, "Root"), root);
    EXPECT_EQ(UtilsGameObj::GetGameObjChild(root, "nothing"), root);
    Make("B1a", a2);  // an earlier one in depth-first order
    EXPECT_EQ(UtilsGameObj::GetGameObjChild(root, "B1a")->transform()->parent(), a2->transform());
}

// Guards the layer walks: SetGameObjectLayer includes the object, SetChildLayer only what is below.
TEST_F(SceneHelpersTest, Layers) {
    GameObjectExtend::SetChildLayer(b, 5);
    EXPECT_EQ(b->layer(), 0);
    EXPECT_EQ(b1->layer(), 5);
    EXPECT_EQ(b1a->layer(), 5);
    GameObjectExtend::SetGameObjectLayer(c, 7);  // no children: only the object
    EXPECT_EQ(c->layer(), 7);
    GameObjectExtend::SetChildLayer(c, 9);
    EXPECT_EQ(c->layer(), 7);
    GameObjectExtend::SetGameObjectLayer(root, 3);
    for (GameObject* g : {root, a, a1, a1a, a2, b, b1, b1a, c}) EXPECT_EQ(g->layer(), 3) << g->name();
}

// Guards AddChild: template name (no clone suffix), identity local pose, the parent's layer on the
// whole new subtree, the template untouched.
TEST_F(SceneHelpersTest, AddChild) {
    b->transform()->set_localScale({2, 2, 2});
    b->set_layer(4);
    GameObject* tpl = Make("Tpl", nullptr);
    Make("Inner", tpl);
    tpl->transform()->set_position({5, 6, 7});
    tpl->transform()->set_localScale({3, 3, 3});
    tpl->set_layer(1);
    GameObject* made = GameObjectExtend::AddChild(b, tpl);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Tpl");
    EXPECT_EQ(made->transform()->parent(), b->transform());
    ExpectNear(made->transform()->localPosition(), {0, 0, 0});
    ExpectNear(made->transform()->localScale(), {1, 1, 1});
    EXPECT_EQ(made->layer(), 4);
    EXPECT_EQ(GameObjectExtend::GetChild(made, "Inner")->layer(), 4);
    EXPECT_EQ(tpl->layer(), 1);
    EXPECT_EQ(GameObjectExtend::AddChild(nullptr, tpl), nullptr);
}

// Guards re-parenting: the current parent leaves the pose alone; a new parent keeps the world pose.
TEST_F(SceneHelpersTest, SetGameObjectParent) {
    c->transform()->set_localPosition({1, 2, 3});
    GameObjectExtend::SetGameObjectParent(c, root);
    ExpectNear(c->transform()->localPosition(), {1, 2, 3});
    b->transform()->set_position({10, 0, 0});
    b->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    Vector3 world = c->transform()->position();
    GameObjectExtend::SetGameObjectParent(c, b);
    EXPECT_EQ(c->transform()->parent(), b->transform());
    ExpectNear(c->transform()->position(), world);
    GameObjectExtend::SetGameObjectParent(c, nullptr);  // nothing
    EXPECT_EQ(c->transform()->parent(), b->transform());
}

// Guards Hide (far off, still active) and that SetLocalPosition with the old values restores it;
// the position forms on objects and transforms agree.
TEST_F(SceneHelpersTest, HideAndPositions) {
    GameObjectExtend::SetLocalPosition(c, 1, 2, 3);
    GameObjectExtend::Hide(c);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_EQ(c->transform()->localPosition().x, -2147483648.0f);
    EXPECT_EQ(c->transform()->localPosition().y, -2147483648.0f);
    EXPECT_EQ(c->transform()->localPosition().z, 0.0f);
    GameObjectExtend::SetLocalPosition(c->transform(), Vector3(1, 2, 3));
    ExpectNear(c->transform()->localPosition(), {1, 2, 3});

    root->transform()->set_position({100, 0, 0});
    GameObjectExtend::SetPosition(c, 1, 1, 1);
    ExpectNear(c->transform()->position(), {1, 1, 1});
    GameObjectExtend::SetPosition(c->transform(), Vector3(2, 2, 2));
    ExpectNear(c->transform()->localPosition(), {-98, 2, 2});
    GameObjectExtend::SetRotation(c, Quaternion::Euler(0, 45, 0));
    ExpectNear(c->transform()->eulerAngles(), {0, 45, 0});
}

// Guards get-or-add: twice on one object adds one component.
TEST_F(SceneHelpersTest, GetOrAdd) {
    Mark* m1 = GameObjectExtend::TryGetComponent<Mark>(a2);
    Mark* m2 = GameObjectExtend::TryGetComponent<Mark>(a2);
    EXPECT_EQ(m1, m2);
    EXPECT_EQ(a2->GetComponents<Mark>().size(), 1u);
    EXPECT_EQ(UtilsGameObj::CheckComponent(a2, Mark::StaticType()), m1);
    EXPECT_EQ(UtilsGameObj::CheckComponent<Mark>(b1a)->gameObject(), b1a);
    EXPECT_EQ(GameObjectExtend::TryGetComponent<Mark>(nullptr), nullptr);
}

}  // namespace
