// Point-light selection and grass interaction: which lights take the four shader slots, what the
// slots hold, and what the grass driver publishes.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "render/scene/CustomPointLight.h"
#include "render/scene/DynamicGrass.h"
#include "tests/engine/render/RenderFixture.h"

namespace vessa {
namespace {

using Game::Plugin::CustomPointLight;
using Game::Plugin::CustomPointLightManager;
using Game::Vek::DynamicGrass;
using Game::Vek::DynamicGrassSphere;

class PointLightTest : public test::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        cam = MakeCamera("Main");
        manager = cam->gameObject()->AddComponent<CustomPointLightManager>();
    }
    void TearDown() override {
        CustomPointLightManager::SetRole(nullptr);
        RenderFixture::TearDown();
    }
    CustomPointLight* Light(const char* name, Vector3 pos, int importance, float range = 10) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(pos);
        auto* l = go->AddComponent<CustomPointLight>();
        l->Importance = importance;
        l->Range = range;
        l->set_enabled(false);  // take the values at enable, as a scene's light does
        l->set_enabled(true);
        return l;
    }
    // Frames of 0.125 s (a single long step is cut to the engine's maximum frame time).
    void Advance(double seconds) {
        for (; seconds > 1e-6; seconds -= 0.125) player->Step(std::min(seconds, 0.125));
    }
    static Vector4 Global(const char* name) { return Shader::GetGlobalVector(Shader::PropertyToID(name)); }
    static Vector4 SlotColor(int i) {
        const ShaderValue* v = GlobalShaderState::Find(Shader::PropertyToID("_PointColorArray"));
        return v ? std::get<std::vector<Vector4>>(*v).at(i) : Vector4(-1, -1, -1, -1);
    }
    Camera* cam = nullptr;
    CustomPointLightManager* manager = nullptr;
};

// Guards against the wrong preference order (importance, then nearness), a fifth light taking a
// slot, a light far outside one plane slipping through on its box, and empty slots left with stale
// values.
TEST_F(PointLightTest, SlotTable) {
    GameObject* role = GameObject::Create("Role");
    CustomPointLightManager::SetRole(role);
    Light("A1", {0, 0, 20}, 1);
    Light("B1", {1, 0, 12}, 1);  // the nearest importance-1 light
    Light("C2", {2, 0, 30}, 2);
    Light("D2", {-2, 0, 15}, 2);
    Light("E3", {0, 1, 40}, 3);
    Light("F1", {3, 0, 25}, 1);
    player->Step(0.016);  // the first selection comes at the first cull
    EXPECT_EQ(Global("_PointLightPosZ"), Vector4(40, 15, 30, 12));
    EXPECT_EQ(Global("_PointLightPosX"), Vector4(0, -2, 2, 1));
    EXPECT_EQ(Global("_PointLightAttenSq"), Vector4(0.01f, 0.01f, 0.01f, 0.01f));
    EXPECT_EQ(CustomPointLightManager::allLight().front()->name(), "E3");

    // 11 units outside the left plane with range 10: the box still reaches in, the centre does not.
    for (auto& l : std::vector(CustomPointLightManager::allLight())) l->set_enabled(false);
    float halfWidth = 20 * std::tan(cam->fieldOfView() * 0.5f * Mathf::Deg2Rad) * cam->aspect();
    Vector3 leftNormal = Vector3(std::cos(std::atan(halfWidth / 20)), 0, std::sin(std::atan(halfWidth / 20)));
    Light("Outside", Vector3(-halfWidth, 0, 20) - leftNormal * 11.0f, 5);
    auto* red = Light("Red", {0, 0, 10}, 1);
    red->Color = Color(1, 0, 0, 1);
    red->Intensity = 2;
    Light("NoRange", {0, 0, 5}, 9, 0);  // reaches nothing: no slot
    Advance(0.5);
    EXPECT_EQ(SlotColor(0), Vector4(2, 0, 0, 2));
    EXPECT_EQ(Global("_PointLightPosZ"), Vector4(10, 0, 0, 0));
    for (int i = 1; i < 4; ++i) EXPECT_EQ(SlotColor(i), Vector4(0, 0, 0, 1)) << i;

    // Disabling the manager leaves the shaders with no point light at all.
    manager->set_enabled(false);
    EXPECT_EQ(SlotColor(0), Vector4(0, 0, 0, 0));
    EXPECT_EQ(Global("_PointLightAttenSq"), Vector4(0, 0, 0, 0));
}

// Guards against selecting every frame (the cadence is twice a second) and a light destroyed
// without a disable staying listed.
TEST_F(PointLightTest, SelectionCadenceAndDeadLights) {
    auto* a = Light("A", {0, 0, 10}, 1);
    player->Step(0.016);
    EXPECT_EQ(Global("_PointLightPosZ").x, 10);
    a->transform()->set_position({0, 0, 11});
    a->StaticLight = false;
    Advance(0.2);
    EXPECT_EQ(Global("_PointLightPosZ").x, 10);  // not yet
    Advance(0.31);
    EXPECT_EQ(Global("_PointLightPosZ").x, 11);
    Object::DestroyImmediate(a->gameObject());
    Advance(0.5);
    EXPECT_TRUE(CustomPointLightManager::allLight().empty());
    EXPECT_EQ(SlotColor(0), Vector4(0, 0, 0, 1));
}

// Guards against a pulse that runs at the wrong rate, never restarts, or divides by a zero length.
TEST_F(PointLightTest, PulseFollowsCurve) {
    auto* l = Light("Pulse", {0, 0, 10}, 1);
    l->GraphTimeMultiplier = 2;
    l->canUpdate = true;
    l->set_enabled(false);
    l->set_enabled(true);
    Advance(1.0);
    EXPECT_NEAR(l->Intensity, l->LightCurve.Evaluate(0.5f), 1e-5f);
    Advance(1.0);  // two seconds: the pass restarts
    Advance(0.5);
    EXPECT_NEAR(l->Intensity, l->LightCurve.Evaluate(0.25f), 1e-5f);
    l->GraphTimeMultiplier = 0;
    player->Step(0.1);
    EXPECT_EQ(l->Intensity, l->LightCurve.Evaluate(0));
}

// Guards against the driver publishing stale or unpacked spheres, more than four, or nothing when it
// has neither role nor spheres.
TEST_F(PointLightTest, GrassPublishesSpheresPacked) {
    GameObject* driverGo = GameObject::Create("Grass");
    driverGo->transform()->set_position({1, 2, 3});
    driverGo->AddComponent<DynamicGrass>();
    player->Step(0.016);
    EXPECT_EQ(Global("_SphereAO"), Vector4(1, 2.8f, 3, 1));
    EXPECT_EQ(Global("_obstacle"), Vector4(1, 2, 3, 0));
    EXPECT_EQ(Global("_forward"), Vector4(0, 0, 1, 0));

    std::vector<DynamicGrassSphere*> spheres;
    for (int i = 0; i < 5; ++i) {
        GameObject* go = GameObject::Create("S" + std::to_string(i));
        go->transform()->set_position({float(i), 0, 0});
        auto* s = go->AddComponent<DynamicGrassSphere>();
        s->Range = 0.5f + i;
        spheres.push_back(s);
    }
    spheres[1]->set_enabled(false);
    player->Step(0.016);
    const ShaderValue* v = GlobalShaderState::Find(Shader::PropertyToID("_spheres"));
    ASSERT_TRUE(v);
    EXPECT_EQ(std::get<std::vector<Vector4>>(*v),
              (std::vector<Vector4>{{0, 0, 0, 0.5f}, {2, 0, 0, 2.5f}, {3, 0, 0, 3.5f}, {4, 0, 0, 4.5f}}));
    for (auto* s : spheres) s->set_enabled(false);
    player->Step(0.016);
    v = GlobalShaderState::Find(Shader::PropertyToID("_spheres"));
    EXPECT_EQ(std::get<std::vector<Vector4>>(*v), std::vector<Vector4>(4, Vector4(0, 0, 0, 0)));
}

}  // namespace
}  // namespace vessa
