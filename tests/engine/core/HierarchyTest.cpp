#include <gtest/gtest.h>

#include "engine/player/Player.h"
#include "tests/engine/core/Recorder.h"

using namespace vessa;
using vessa::test::Recorder;
using vessa::test::Trace;

namespace {

struct HierarchyTest : ::testing::Test {
    Player player{std::make_unique<ManualClock>()};
    GameObject* Make(const char* name, GameObject* parent = nullptr) {
        GameObject* g = GameObject::Create(name);
        if (parent) g->transform()->SetParent(parent->transform(), false);
        return g;
    }
};

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Find sees active objects by name or path; Transform::Find also sees inactive children.
TEST_F(HierarchyTest, FindRules) {
    GameObject* root = Make("Root");
    GameObject* a = Make("A", root);
    GameObject* b = Make("B", a);
    struct Case {
        const char* query;
        GameObject* expect;
    } cases[] = {
        {"B", b},          {"Root/A/B", b},     {"/Root/A", a}, {"A/B", b},
        {"/A/B", nullptr}, {"Root/X", nullptr}, {"", nullptr},
    };
    for (auto& c : cases) EXPECT_EQ(GameObject::Find(c.query), c.expect) << c.query;
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("B"), nullptr);
    EXPECT_EQ(GameObject::Find("Root/A/B"), nullptr);
    EXPECT_EQ(root->transform()->Find("A/B"), b->transform());
    EXPECT_EQ(root->transform()->Find("A/C"), nullptr);
}

// SetParent with and without keeping the world pose.
TEST_F(HierarchyTest, SetParentPose) {
    GameObject* p = Make("P");
    p->transform()->set_position({10, 0, 0});
    p->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    p->transform()->set_localScale({2, 2, 2});
    GameObject* c = Make("C");
    c->transform()->set_position({1, 2, 3});
    c->transform()->SetParent(p->transform(), true);
    ExpectNear(c->transform()->position(), {1, 2, 3});
    ExpectNear(c->transform()->lossyScale(), {1, 1, 1});
    GameObject* d = Make("D");
    d->transform()->set_position({1, 0, 0});
    d->transform()->SetParent(p->transform(), false);
    ExpectNear(d->transform()->localPosition(), {1, 0, 0});
    // local x=1 scaled by 2, rotated 90 degrees about y (x -> -z), moved by 10 on x.
    ExpectNear(d->transform()->position(), {10, 0, -2});
    ExpectNear(d->transform()->InverseTransformPoint(d->transform()->position()), {0, 0, 0});
    // A cycle is refused.
    EXPECT_FALSE(p->transform()->SetParent(d->transform()));
    EXPECT_EQ(p->transform()->parent(), nullptr);
}

// Sibling order and reparenting to the scene root.
TEST_F(HierarchyTest, SiblingIndex) {
    GameObject* p = Make("P");
    GameObject* a = Make("a", p);
    GameObject* b = Make("b", p);
    GameObject* c = Make("c", p);
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), c->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(p->transform()->GetChild(5), nullptr);
    b->transform()->SetParent(nullptr);
    EXPECT_EQ(p->transform()->childCount(), 2);
    auto& roots = SceneManager::GetActiveScene()->GetRootGameObjects();
    EXPECT_NE(std::find(roots.begin(), roots.end(), b), roots.end());
}

// Instantiate copies the tree and components, names the root "(Clone)", and wakes the copy.
TEST_F(HierarchyTest, Instantiate) {
    GameObject* root = Make("Hero");
    root->set_layer(5);
    Recorder* r = root->AddComponent<Recorder>();
    r->tagName = "orig";
    GameObject* child = Make("Weapon", root);
    child->AddComponent<Recorder>()->tagName = "w";
    GameObject* off = Make("Off", root);
    off->SetActive(false);
    root->transform()->set_position({1, 2, 3});
    Trace().clear();
    GameObject* copy = GameObject::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Hero(Clone)");
    EXPECT_EQ(copy->layer(), 5);
    EXPECT_EQ(copy->transform()->childCount(), 2);
    EXPECT_EQ(copy->transform()->GetChild(0)->gameObject()->name(), "Weapon");
    EXPECT_FALSE(copy->transform()->GetChild(1)->gameObject()->activeSelf());
    ExpectNear(copy->transform()->position(), {1, 2, 3});
    Recorder* rc = copy->GetComponent<Recorder>();
    ASSERT_NE(rc, nullptr);
    EXPECT_NE(rc, r);
    EXPECT_EQ(rc->tagName, "orig");
    EXPECT_EQ(Trace(), (std::vector<std::string>{"orig.Awake", "orig.OnEnable", "w.Awake", "w.OnEnable"}));
    // Instantiating a component gives the matching component of the copy.
    Recorder* rc2 = GameObject::Instantiate(r);
    ASSERT_NE(rc2, nullptr);
    EXPECT_EQ(rc2->gameObject()->name(), "Hero(Clone)");
}

// Component queries over children and parents, with and without inactive objects.
TEST_F(HierarchyTest, ComponentQueries) {
    GameObject* root = Make("R");
    GameObject* mid = Make("M", root);
    GameObject* leaf = Make("L", mid);
    leaf->AddComponent<Recorder>();
    EXPECT_NE(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(leaf->GetComponentInParent<Transform>(), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<Transform>().size(), 3u);
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<Transform>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Transform>(true).size(), 3u);
}

// Destroying a parent destroys the subtree; handles to all of it read none; ids are unique.
TEST_F(HierarchyTest, DestroySubtree) {
    GameObject* root = Make("R");
    GameObject* c1 = Make("c1", root);
    GameObject* c2 = Make("c2", c1);
    Ref<GameObject> r1 = c1, r2 = c2;
    Ref<Transform> t2 = c2->transform();
    EXPECT_NE(root->GetInstanceID(), c1->GetInstanceID());
    EXPECT_NE(root->GetInstanceID(), 0);
    int id = c2->GetInstanceID();
    EXPECT_EQ(Object::FindByInstanceID(id), c2);
    Object::DestroyImmediate(root);
    EXPECT_FALSE(r1);
    EXPECT_FALSE(r2);
    EXPECT_FALSE(t2);
    EXPECT_TRUE(r2.IsDead());
    EXPECT_EQ(Object::FindByInstanceID(id), nullptr);
    // Destroying a transform on its own is refused.
    GameObject* g = Make("g");
    Object::DestroyImmediate(g->transform());
    EXPECT_NE(g->transform(), nullptr);
}

// A component that destroys another root object at once when it is disabled, as reflection
// components do with their helper cameras.
class DestroysOnDisable : public Behaviour {
    VESSA_OBJECT(DestroysOnDisable, Behaviour)
public:
    Ref<GameObject> other;
    void OnDisable() override {
        if (GameObject* g = other.Get()) Object::DestroyImmediate(g);
    }
};

// Guards against the world's teardown visiting a root that a component's OnDisable already
// destroyed (a use after free, seen under the address sanitizer).
TEST(HierarchyTeardownTest, RootDestroyedByAnotherRootsTeardown) {
    auto player = std::make_unique<Player>(std::make_unique<ManualClock>());
    GameObject* owner = GameObject::Create("Owner");
    GameObject* helper = GameObject::Create("Helper");  // after its owner: visited after it
    owner->AddComponent<DestroysOnDisable>()->other = helper;
    Ref<GameObject> h = helper;
    player.reset();
    EXPECT_FALSE(h);
}

}  // namespace
