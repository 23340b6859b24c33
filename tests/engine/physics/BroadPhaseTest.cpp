// The bounds tree against brute force: the same hits, however the colliders were added, moved or
// removed since the tree was last built.
#include <random>

#include "engine/physics/BoundsTree.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

namespace vessa::test {
namespace {

struct Scatter {
    std::mt19937 rng{1234};
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    Vector3 Point(float r) { return {Uniform(-r, r), Uniform(-r, r), Uniform(-r, r)}; }
};

// Every collider met by the ray, by brute force over the world's colliders.
std::vector<std::pair<float, Collider*>> BruteForce(const Ray& ray) {
    std::vector<std::pair<float, Collider*>> out;
    for (Collider* c : PhysicsWorld::Instance().colliders()) {
        RaycastHit h;
        if (c->Raycast(ray, h, Mathf::Infinity)) out.emplace_back(h.distance, c);
    }
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) {
        return a.first < b.first ||
               (a.first == b.first && a.second->GetInstanceID() < b.second->GetInstanceID());
    });
    return out;
}

void CompareRays(Scatter& s, int rays, const char* phase) {
    for (int i = 0; i < rays; ++i) {
        Ray ray(s.Point(60), s.Point(1));
        auto expected = BruteForce(ray);
        auto got = Physics::RaycastAll(ray, Mathf::Infinity, Physics::AllLayers);
        ASSERT_EQ(got.size(), expected.size()) << phase << " ray " << i;
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].collider.Get(), expected[k].second) << phase << " ray " << i << " hit " << k;
            EXPECT_EQ(got[k].distance, expected[k].first) << phase << " ray " << i << " hit " << k;
        }
        RaycastHit nearest;
        bool any = Physics::Raycast(ray, nearest, Mathf::Infinity, Physics::AllLayers);
        ASSERT_EQ(any, !expected.empty()) << phase << " ray " << i;
        if (any) {
            EXPECT_EQ(nearest.collider.Get(), expected[0].second) << phase << " ray " << i;
        }
    }
}

// Guards against a broad phase that loses colliders: after a build, after refits for moved
// colliders (including far moves that loosen the tree), after additions and removals.
TEST_F(PhysicsTest, TreeAgreesWithBruteForce) {
    Scatter s;
    std::vector<Collider*> all;
    for (int i = 0; i < 300; ++i) {
        switch (i % 3) {
            case 0:
                all.push_back(
                    MakeBox(s.Point(40), {s.Uniform(0.5f, 6), s.Uniform(0.5f, 6), s.Uniform(0.5f, 6)}));
                break;
            case 1:
                all.push_back(MakeSphere(s.Point(40), s.Uniform(0.3f, 3)));
                break;
            default: {
                GameObject* go = GameObject::Create("C");
                go->transform()->set_position(s.Point(40));
                go->transform()->set_rotation(Quaternion::Euler(s.Point(180)));
                auto* c = go->AddComponent<CapsuleCollider>();
                c->set_height(s.Uniform(1, 8));
                all.push_back(c);
            }
        }
    }
    CompareRays(s, 200, "built");
    for (int round = 0; round < 100; ++round) {
        Collider* c = all[s.rng() % all.size()];
        c->transform()->set_position(s.Point(50));
        c->transform()->set_rotation(Quaternion::Euler(s.Point(180)));
        CompareRays(s, 3, "moved");
    }
    for (int i = 0; i < 60; ++i) {
        size_t k = s.rng() % all.size();
        Object::DestroyImmediate(all[k]->gameObject());
        all.erase(all.begin() + static_cast<std::ptrdiff_t>(k));
    }
    for (int i = 0; i < 40; ++i) all.push_back(MakeSphere(s.Point(40), s.Uniform(0.3f, 3)));
    CompareRays(s, 200, "changed membership");
}

// Guards against the tree's pruning queries missing items or visiting items outside the query.
TEST(BoundsTreeTest, OverlapAndNearestMatchBruteForce) {
    Scatter s;
    std::vector<Bounds> items;
    for (int i = 0; i < 500; ++i)
        items.emplace_back(s.Point(100), Vector3(s.Uniform(0, 5), s.Uniform(0, 5), 1));
    BoundsTree tree;
    tree.Build(items);
    for (int q = 0; q < 100; ++q) {
        Bounds box(s.Point(100), Vector3(20, 20, 20));
        std::vector<int> got, expected;
        tree.Overlap(box, [&](int i) { got.push_back(i); });
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
            if (items[i].Intersects(box)) expected.push_back(i);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected);

        Vector3 p = s.Point(120);
        float best = Mathf::Infinity;
        int bestIndex = -1;
        tree.Nearest(p, Mathf::Infinity, [&](int i, float& limit) {
            float d = items[i].SqrDistance(p);
            if (d < limit) {
                limit = d;
                best = d;
                bestIndex = i;
            }
        });
        float brute = Mathf::Infinity;
        for (auto& b : items) brute = std::min(brute, b.SqrDistance(p));
        EXPECT_EQ(best, brute);
        EXPECT_GE(bestIndex, 0);
    }
}

}  // namespace
}  // namespace vessa::test
