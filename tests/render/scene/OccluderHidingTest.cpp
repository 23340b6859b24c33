// Occluder hiding: roof fading over a box-collider roof (the fade's alpha, the copies' life in the
// ledger over repeated crossings, hidden mode without copies, the show list, markers of the other
// type, a missing roof layer, destruction), the layer-mask helper, and the ray hiding's time line.
#include "render/scene/HouseTransparent.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/physics/BoxCollider.h"
#include "render/scene/CustomRayCast.h"
#include "render/scene/CustomRayCastHide.h"
#include "render/scene/HouseTop.h"
#include "tests/render/scene/ShadowTestFixture.h"

namespace {

using namespace scenetest;
using Game::Vek::CustomRayCast;
using Game::Vek::CustomRayCastHide;
using vessa::RenderLedger;
using vessa::RenderResourceKind;

class RoofTest : public ShadowTestFixture {
protected:
    void SetUp() override {
        ShadowTestFixture::SetUp();
        MakeShader("Hidden/OcclusionTransparent", {"_Color"});
        roofShader = MakeShader("Test/Roof", {"_Color"});
        cam = MakeCamera("Main", Vector3(0, 10, -10), Vector3(0, 1, 0));
        // The ray from behind the camera to (0, 1, 0) crosses (0, 5.5, -5).
        roof = MakeRoof("Roof", Vector3(0, 5.5f, -5));
        interior = GameObject::Create("Interior");
        interior->SetActive(false);
        lamp = GameObject::Create("Lamp");
        top()->showList = {interior, lamp};
        character = GameObject::Create("Hero");
        house = character->AddComponent<HouseTransparent>();
        house->camera = cam;
        shared = roofRenderer()->sharedMaterial();
    }
    // A marker object with a box collider on the roof layer, and its renderer on a child.
    GameObject* MakeRoof(const std::string& name, const Vector3& pos) {
        GameObject* marker = GameObject::Create(name);
        marker->set_layer(kHousetop);
        marker->transform()->set_position(pos);
        marker->AddComponent<vessa::BoxCollider>()->set_size(Vector3(6, 1, 6));
        vessa::MeshRenderer* r = MakeBox(name + "Mesh", pos, 0, roofShader);
        r->transform()->SetParent(marker->transform());
        marker->AddComponent<HouseTop>()->rendererList = {r};
        return marker;
    }
    HouseTop* top() const { return roof->GetComponent<HouseTop>(); }
    vessa::Renderer* roofRenderer() const { return top()->rendererList[0].Get(); }
    int Copies() const { return RenderLedger::Count(RenderResourceKind::Material, "HouseTransparent"); }
    // Moves the camera off the roof (the ray no longer crosses it) or back.
    void CameraOnRoof(bool on) {
        cam->transform()->set_position(on ? Vector3(0, 10, -10) : Vector3(20, 1, 0));
    }

    vessa::Shader* roofShader = nullptr;
    vessa::Camera* cam = nullptr;
    GameObject* roof = nullptr;
    GameObject* interior = nullptr;
    GameObject* lamp = nullptr;
    GameObject* character = nullptr;
    HouseTransparent* house = nullptr;
    vessa::Material* shared = nullptr;
};

// Guards against a wrong fade curve, copies without the transparent shader, and a left roof keeping
// its copies (they were dropped without destroy).
TEST_F(RoofTest, FadesOverOneSecondAndRestoresAtOnce) {
    for (int i = 0; i < 4; ++i) Frame(0.125);  // crossed from the first frame on
    vessa::Material* copy = roofRenderer()->sharedMaterial();
    ASSERT_NE(copy, shared);
    EXPECT_EQ(copy->shaderName(), "Hidden/OcclusionTransparent");
    EXPECT_FLOAT_EQ(copy->GetColor("_Color").a, 0.5f) << "half way after 0.5 s";
    EXPECT_EQ(Copies(), 1);
    for (int i = 0; i < 8; ++i) Frame(0.125);
    EXPECT_FLOAT_EQ(copy->GetColor("_Color").a, 0.0f);
    EXPECT_EQ(house->actionDic().size(), 1u);

    CameraOnRoof(false);
    Frame(0.125);
    EXPECT_EQ(roofRenderer()->sharedMaterial(), shared);
    EXPECT_EQ(Copies(), 0);
    EXPECT_EQ(roofRenderer()->materialInstanceCount(), 0);
    EXPECT_TRUE(house->actionDic().empty());

    // Ten more crossings leave no live copies behind.
    for (int i = 0; i < 10; ++i) {
        CameraOnRoof(true);
        Frame(0.125);
        Frame(0.125);
        CameraOnRoof(false);
        Frame(0.125);
    }
    EXPECT_EQ(Copies(), 0);
    EXPECT_EQ(roofRenderer()->sharedMaterial(), shared);
}

// Guards against hidden mode making transparent copies and keeping them after the roof is left, and
// against the show list not getting its own active flags back.
TEST_F(RoofTest, HiddenModeAndTheShowList) {
    house->isHidden = true;
    Frame(0.125);
    Frame(0.125);
    EXPECT_FALSE(roofRenderer()->enabled());
    EXPECT_EQ(roofRenderer()->sharedMaterial(), shared);
    EXPECT_EQ(Copies(), 0);
    EXPECT_TRUE(interior->activeSelf());
    EXPECT_TRUE(lamp->activeSelf());

    CameraOnRoof(false);
    Frame(0.125);
    EXPECT_TRUE(roofRenderer()->enabled());
    EXPECT_EQ(roofRenderer()->sharedMaterial(), shared);
    EXPECT_FALSE(interior->activeSelf()) << "was inactive: inactive again";
    EXPECT_TRUE(lamp->activeSelf()) << "was active: stays active";
}

// Guards against markers of type Occlusion being faded, against a roof pass without a camera, and
// against both switches off still running the pass.
TEST_F(RoofTest, WhatTheRoofPassSkips) {
    top()->showType = HouseTop::ShowType::Occlusion;
    Frame(0.125);
    Frame(0.125);
    EXPECT_EQ(roofRenderer()->sharedMaterial(), shared);
    EXPECT_FALSE(interior->activeSelf());

    top()->showType = HouseTop::ShowType::Transparent;
    house->camera = nullptr;
    Frame(0.125);
    EXPECT_EQ(roofRenderer()->sharedMaterial(), shared);

    house->camera = cam;
    house->isGradient = false;
    Frame(0.125);
    EXPECT_EQ(roofRenderer()->sharedMaterial(), shared);
    EXPECT_EQ(house->rayHits.size(), 100u) << "hitMaxCount -1 takes HIT_MAX_COUNT";
    EXPECT_EQ(house->hitMaxCount, 100);
}

// Guards against the hit buffer's size not bounding the roofs handled: the nearest ones along the ray
// (from behind the camera) are taken.
TEST_F(RoofTest, HitBufferBoundsTheRoofsHandled) {
    GameObject* nearer = MakeRoof("Nearer", Vector3(0, 7.75f, -7.5f));
    GameObject* farther = MakeRoof("Farther", Vector3(0, 3.25f, -2.5f));
    house->hitMaxCount = 2;
    Frame(0.125);
    auto faded = [](GameObject* marker) {
        vessa::Renderer* r = marker->GetComponent<HouseTop>()->rendererList[0].Get();
        return r->sharedMaterial()->shaderName() == "Hidden/OcclusionTransparent";
    };
    EXPECT_EQ(house->rayHits.size(), 2u);
    EXPECT_TRUE(faded(nearer));
    EXPECT_TRUE(faded(roof));
    EXPECT_FALSE(faded(farther));
    EXPECT_EQ(Copies(), 2);
}

// Guards against the missing-layer lookup giving layer 31 (-1 & 31) instead of an empty mask.
TEST_F(RoofTest, MissingRoofLayerGivesAnEmptyMask) {
    vessa::LayerMask::SetLayerName(kHousetop, "");
    Frame(0.125);
    Frame(0.125);
    EXPECT_EQ(house->layer, 0);
    EXPECT_EQ(roofRenderer()->sharedMaterial(), shared);
}

// Guards against a destroyed component leaving roofs transparent or off and show-list objects shown.
TEST_F(RoofTest, DestroyRestoresEverything) {
    Frame(0.125);
    Frame(0.125);
    ASSERT_NE(roofRenderer()->sharedMaterial(), shared);
    ASSERT_TRUE(interior->activeSelf());
    Object::DestroyImmediate(house);
    EXPECT_EQ(roofRenderer()->sharedMaterial(), shared);
    EXPECT_TRUE(roofRenderer()->enabled());
    EXPECT_EQ(Copies(), 0);
    EXPECT_FALSE(interior->activeSelf());
}

// Guards against a marker without renderers staying enabled.
TEST_F(RoofTest, EmptyMarkerDisablesItself) {
    GameObject* bare = GameObject::Create("Bare");
    auto* marker = bare->AddComponent<HouseTop>();
    Frame(0.125);
    EXPECT_FALSE(marker->enabled());
    EXPECT_TRUE(top()->enabled());
}

// Guards against layer numbers outside 0..31 shifting out of range (the scripts' rule: bit m AND 31).
TEST(HouseTransparentMask, GetLayerMaskTable) {
    struct Case {
        std::vector<int> layers;
        int mask;
    };
    const std::vector<Case> cases = {{{8, 9}, 768}, {{33}, 2},         {{}, 0},
                                     {{0, 0}, 1},   {{31}, INT32_MIN}, {{-1}, INT32_MIN}};
    for (const Case& c : cases) EXPECT_EQ(HouseTransparent::GetLayerMask(c.layers), c.mask);
}

class RayHideTest : public ShadowTestFixture {};

// Guards against casting every frame, a hit renderer coming back while the wall stays in the way,
// and the hide outlasting its time after the last hit.
TEST_F(RayHideTest, TimeLine) {
    vessa::Shader* plain = MakeShader("Test/Plain");
    vessa::MeshRenderer* wall = MakeBox("Wall", Vector3(0, 0, 50), 0, plain, Vector3(10, 10, 1));
    wall->gameObject()->AddComponent<vessa::BoxCollider>()->set_size(Vector3(10, 10, 1));
    MakeBox("Far", Vector3(0, 0, 150), 0, plain)->gameObject()->AddComponent<vessa::BoxCollider>();
    GameObject* eye = GameObject::Create("Eye");
    auto* ray = eye->AddComponent<CustomRayCast>();

    const double dt = 0.125;  // casts every fourth frame
    for (int f = 1; f <= 3; ++f) Frame(dt);
    EXPECT_EQ(wall->gameObject()->GetComponent<CustomRayCastHide>(), nullptr) << "no cast before 0.5 s";
    Frame(dt);  // 0.5 s: the first cast
    auto* hide = wall->gameObject()->GetComponent<CustomRayCastHide>();
    ASSERT_NE(hide, nullptr);
    EXPECT_FALSE(wall->enabled());
    EXPECT_TRUE(hide->enabled());
    EXPECT_EQ(GameObject::Find("Far")->GetComponent<CustomRayCastHide>(), nullptr) << "beyond 100 units";

    for (int f = 5; f <= 12; ++f) {  // casts at 1.0 and 1.5 s keep it hidden
        Frame(dt);
        EXPECT_FALSE(wall->enabled()) << "frame " << f;
    }
    wall->transform()->set_position(Vector3(0, 50, 50));  // out of the way after the 1.5 s cast
    for (int f = 13; f <= 18; ++f) {
        Frame(dt);
        EXPECT_FALSE(wall->enabled()) << "frame " << f;
    }
    Frame(dt);
    Frame(dt);
    EXPECT_TRUE(wall->enabled()) << "back about 1 s after the last hit";
    EXPECT_FALSE(hide->enabled());
    (void)ray;
}

// Guards against a hide component on an object without a renderer staying awake.
TEST_F(RayHideTest, NoRendererMeansNoHide) {
    GameObject* post = GameObject::Create("Post");
    auto* hide = post->AddComponent<CustomRayCastHide>();
    EXPECT_FALSE(hide->enabled());
    hide->SetHide(1);
    EXPECT_FALSE(hide->enabled());
}

}  // namespace
