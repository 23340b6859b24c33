// The distance show/hide families: the collection budget (120 children in 51, 50 and 19), depth 1
// and 2, inclusive thresholds in both families, the periodic check, release restoring the authored
// active flags, a disable while a collection is still walking, and the renderer groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/scene/DynamicCullChildParent.h"
#include "render/scene/DynamicCullParent.h"
#include "render/scene/DynamicFarVisuableChildParent.h"
#include "render/scene/DynamicFarVisuableParent.h"
#include "tests/render/scene/SceneLodTestUtil.h"

namespace {

using namespace Game::Vek;
using vessa::GameObject;

class DistanceCullTest : public lodtest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        DynamicCullChildParent::maxHandlePerFrame = 50;
        role = GameObject::Create("Role");
    }
    // n children of `parent`, each `dist` units along x from the origin.
    static std::vector<GameObject*> Children(GameObject* parent, int n, float dist) {
        std::vector<GameObject*> out;
        for (int i = 0; i < n; ++i) {
            auto* c = GameObject::Create("C" + std::to_string(i));
            c->transform()->SetParent(parent->transform(), false);
            c->transform()->set_position({dist, 0, 0});
            out.push_back(c);
        }
        return out;
    }
    static int Active(const std::vector<GameObject*>& gs) {
        int n = 0;
        for (auto* g : gs) n += g->activeSelf();
        return n;
    }
    GameObject* role = nullptr;
};

// Guards against the budget's off-by-one (51, 51, 18 from the wording): the first frame handles
// maxHandlePerFrame + 1 children, each later frame maxHandlePerFrame.
TEST_F(DistanceCullTest, CollectionBudget) {
    auto* root = GameObject::Create("Root");
    Children(root, 120, 0);
    auto* p = root->AddComponent<DynamicCullChildParent>();
    p->SetRole(role);
    p->EnableChildCull();
    EXPECT_EQ(p->childList.size(), 51u);
    Frames(1);
    EXPECT_EQ(p->childList.size(), 101u);
    Frames(1);
    EXPECT_EQ(p->childList.size(), 120u);
    Frames(2);
    EXPECT_EQ(p->runningWalks(), 0u);
}

// Guards against walking too deep or not deep enough: depth 1 takes direct children only (their
// children go with them), depth 2 adds the grandchildren, over frames and at once alike.
TEST_F(DistanceCullTest, DepthOneAndTwo) {
    for (int depth : {1, 2}) {
        for (bool immediate : {false, true}) {
            auto* root = GameObject::Create("Root");
            for (auto* c : Children(root, 3, 0)) Children(c, 2, 0);
            auto* p = root->AddComponent<DynamicCullChildParent>();
            p->maxDepth = depth;
            p->SetRole(role);
            if (immediate) {
                p->EnableChildCullImmediate();
            } else {
                p->EnableChildCull();
                Frames(3);
            }
            EXPECT_EQ(p->childList.size(), depth == 1 ? 3u : 9u) << depth << immediate;
            vessa::Object::DestroyImmediate(root);
        }
    }
}

// Guards against strict comparisons: exactly at the distance both families show the member; just
// past it the near family hides and the far family shows; the check runs every checkTime seconds.
TEST_F(DistanceCullTest, InclusiveThresholdsAndPeriodicCheck) {
    auto* nearRoot = GameObject::Create("Near");
    auto near = Children(nearRoot, 1, 30);
    auto* farRoot = GameObject::Create("Far");
    auto far = Children(farRoot, 1, 30);
    auto* np = nearRoot->AddComponent<DynamicCullChildParent>();
    auto* fp = farRoot->AddComponent<DynamicFarVisuableChildParent>();
    np->SetRole(role);
    fp->SetRole(role);
    np->EnableChildCullImmediate();
    fp->EnableChildVisuableImmediate();
    EXPECT_TRUE(near[0]->activeSelf());
    EXPECT_TRUE(far[0]->activeSelf());

    role->transform()->set_position({-0.5f, 0, 0});  // 30.5 away
    Frames(20);                                      // 0.67 s: no check yet
    EXPECT_TRUE(near[0]->activeSelf());
    Frames(12);  // past 1 s
    EXPECT_FALSE(near[0]->activeSelf());
    EXPECT_TRUE(far[0]->activeSelf());
    role->transform()->set_position({1, 0, 0});  // 29 away
    np->ForceCheck();
    fp->ForceCheck();
    EXPECT_TRUE(near[0]->activeSelf());
    EXPECT_FALSE(far[0]->activeSelf());
}

// Guards against a release that leaves culled children hidden or shows authored-inactive ones: each
// child goes back to the flag it had when its member was added, whatever the culling did meanwhile
// (the inactive child's member wakes only when a check activates it, and that does not overwrite it).
TEST_F(DistanceCullTest, ReleaseRestoresAuthoredFlags) {
    for (bool immediate : {false, true}) {
        auto* root = GameObject::Create("Root");
        auto kids = Children(root, 4, 10);
        kids[1]->SetActive(false);
        kids[3]->SetActive(false);
        auto* p = root->AddComponent<DynamicCullChildParent>();
        p->SetRole(role);
        role->transform()->set_position({100, 0, 0});  // every child hidden
        p->EnableChildCull();
        Frames(2);
        EXPECT_EQ(Active(kids), 0);
        role->transform()->set_position({10, 0, 0});  // every child shown, the inactive ones woken
        p->ForceCheck();
        EXPECT_EQ(Active(kids), 4);
        if (immediate) {
            p->DisableChildCullImmediate();
        } else {
            p->DisableChildCull();
            Frames(2);
        }
        EXPECT_TRUE(kids[0]->activeSelf());
        EXPECT_FALSE(kids[1]->activeSelf());
        EXPECT_TRUE(kids[2]->activeSelf());
        EXPECT_FALSE(kids[3]->activeSelf());
        EXPECT_FALSE(kids[0]->GetComponent<DynamicCullChild>()->enabled());
        vessa::Object::DestroyImmediate(root);
    }
}

// Guards against a release racing an unfinished collection: the collection's later frames would
// cull children after the release reached them (plainly so after an immediate release). The disable
// stops it first.
TEST_F(DistanceCullTest, DisableDuringUnfinishedCollection) {
    for (bool immediate : {false, true}) {
        auto* root = GameObject::Create("Root");
        auto kids = Children(root, 120, 50);
        auto* p = root->AddComponent<DynamicCullChildParent>();
        p->SetRole(role);
        p->EnableChildCull();
        EXPECT_EQ(Active(kids), 120 - 51);
        if (immediate) {
            p->DisableChildCullImmediate();
        } else {
            p->DisableChildCull();
        }
        Frames(4);
        EXPECT_EQ(Active(kids), 120) << immediate;
        EXPECT_EQ(p->runningWalks(), 0u);
        Frames(40);  // no checks after the release
        EXPECT_EQ(Active(kids), 120);
        vessa::Object::DestroyImmediate(root);
    }
}

// Guards against role changes reaching members outside a collection, and against renderer groups
// leaving renderers off after release (they come back on whatever they were before culling).
TEST_F(DistanceCullTest, RendererGroupsAndRoleChanges) {
    auto* root = GameObject::Create("Root");
    std::vector<vessa::Renderer*> rs;
    for (int i = 0; i < 5; ++i) {
        auto* r = lodtest::NewRenderer("R" + std::to_string(i), root->transform());
        r->transform()->set_position({40, 0, 0});
        rs.push_back(r);
    }
    rs[4]->set_enabled(false);
    auto* inactive = lodtest::NewRenderer("Sleeping", root->transform());
    inactive->gameObject()->SetActive(false);
    auto* p = root->AddComponent<DynamicCullParent>();
    p->SetRole(role);
    p->EnableChildCull();
    Frames(2);
    EXPECT_EQ(p->childList.size(), 6u);  // inactive objects' renderers too
    for (auto* r : rs) EXPECT_FALSE(r->enabled());
    auto* other = GameObject::Create("Other");
    other->transform()->set_position({40, 0, 0});
    p->SetRole(other);
    p->ForceCheck();
    for (auto* r : rs) EXPECT_FALSE(r->enabled());  // members still measure from the old role
    p->DisableChildCull();
    Frames(2);
    for (auto* r : rs) EXPECT_TRUE(r->enabled());

    // The far renderer family mirrors it.
    auto* farRoot = GameObject::Create("FarRoot");
    auto* fr = lodtest::NewRenderer("F", farRoot->transform());
    fr->transform()->set_position({40, 0, 0});
    auto* fp = farRoot->AddComponent<DynamicFarVisuableParent>();
    fp->SetRole(role);
    fp->distance = 50;  // farDistance
    fp->EnableChildVisuableImmediate();
    EXPECT_FALSE(fr->enabled());
    fp->DisableChildVisuableImmediate();
    EXPECT_TRUE(fr->enabled());
}

}  // namespace
