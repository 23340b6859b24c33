// The water and mirror surface from a script through the "render" registration: SetWaterEnable on
// both water registries drops destroyed entries; public fields are writable and read when used;
// MirrorCaster attaches to a plane by object id and detaches for an id the registry does not hold.
#include <gtest/gtest.h>

#include "engine/assets/Mesh.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "render/postfx/PostFxRegistration.h"
#include "render/scene/AdvanceWaterReflection.h"
#include "render/scene/MirrorCaster.h"
#include "render/scene/SceneRenderRegistration.h"
#include "render/scene/Water.h"
#include "script_api/idpool/CSGameIDPool.h"
#include "tests/render/scene/SceneScriptFixture.h"
#include "tests/lua/binding/BindingFixture.h"
#include "tests/lua/runner/EngineBindings.h"
#include "tests/lua/runner/TestHelper.h"

namespace {

using Game::Plugin::AdvanceWaterReflection;

class WaterScriptTest : public scenetest::SceneScriptFixture {
protected:
    void TearDown() override {
        AdvanceWaterReflection::allWater().clear();
        Game::Plugin::Water::allWater().clear();
        Game::Vek::CSGameIDPool::Instance().ClearAllObject();
        SceneScriptFixture::TearDown();
    }
};

// Guards against SetWaterEnable stopping at (or keeping) a destroyed entry, fields that scripts cannot
// write, and the registry list handed out as live storage.
TEST_F(WaterScriptTest, SetWaterEnableDropsDestroyedWaters) {
    for (const char* name : {"A", "B", "C"}) {
        vessa::GameObject::Create(name)->AddComponent<AdvanceWaterReflection>();
        vessa::GameObject::Create(std::string("Lake") + name)->AddComponent<Game::Plugin::Water>();
    }
    vessa::Object::DestroyImmediate(vessa::GameObject::Find("B"));
    vessa::Object::DestroyImmediate(vessa::GameObject::Find("LakeA"));
    AdvanceWaterReflection::allWater().emplace_back();  // a stale handle, as a destroyed entry reads
    Run(R"lua(
        local W = Game.Plugin.AdvanceWaterReflection
        test.ok(#W.allWater == 2, "live entries: " .. #W.allWater)
        W.SetWaterEnable(false)
        local a = VessaEngine.GameObject.Find("A"):GetComponent("AdvanceWaterReflection")
        test.ok(a.enabled == false, "switched off")
        a.reflectionMask = 17
        a.reflectionSampler = "_Refl"
        a.clearColor = Color.New(0, 0, 1, 1)
        test.ok(a.reflectionMask == 17 and a.reflectionSampler == "_Refl", "fields are writable")
        W.SetWaterEnable(true)
        test.ok(a.enabled, "switched on")

        local L = Game.Plugin.Water
        L.SetWaterEnable(false)
        test.ok(#L.allWater == 2, "the destroyed lake dropped")
        local lake = VessaEngine.GameObject.Find("LakeB"):GetComponent("Water")
        test.ok(lake.enabled == false, "lake off")
        lake.intWaterMode = 1
        test.ok(lake.waterMode == L.WaterMode.Reflective, "int view of the mode")
        lake.TextureSize = 128
        lake:CleanUpCamera()

        W.allWater = {a}
        test.ok(#W.allWater == 1, "the registry is writable")
    )lua");
    ASSERT_EQ(AdvanceWaterReflection::allWater().size(), 1u);
    auto* a = vessa::GameObject::Find("A")->GetComponent<AdvanceWaterReflection>();
    EXPECT_EQ(a->reflectionMask, 17);
    EXPECT_EQ(a->clearColor.b, 1);
    auto* lake = vessa::GameObject::Find("LakeB")->GetComponent<Game::Plugin::Water>();
    EXPECT_EQ(lake->waterMode, Game::Plugin::Water::WaterMode::Reflective);
    EXPECT_EQ(lake->TextureSize, 128);
}

// Guards against SetMirrorPlane not resolving the object id, attaching to a renderer without a
// material, and an unknown id leaving the previous material attached.
TEST_F(WaterScriptTest, MirrorCasterSetMirrorPlaneById) {
    auto* shader = vessa::Object::New<vessa::Shader>();
    shader->set_name("Test/MirrorCaster");
    auto* shared = vessa::Object::New<vessa::Material>(shader);
    auto* oldMask = vessa::Object::New<vessa::RenderTexture>(4, 4, 0);
    shared->SetTexture("_MirrorAlphaTex", oldMask);
    vessa::GameObject* plane = vessa::GameObject::Create("Plane");
    vessa::GameObject* child = vessa::GameObject::Create("Surface");
    child->transform()->SetParent(plane->transform());
    child->AddComponent<vessa::MeshFilter>()->set_sharedMesh(vessa::Mesh::CreateQuad());
    child->AddComponent<vessa::MeshRenderer>()->set_sharedMaterial(shared);
    int id = Game::Vek::CSGameIDPool::Instance().AddGameObject(plane);
    vessa::GameObject::Create("MirrorCam")->AddComponent<vessa::Camera>()->set_enabled(false);
    vessa::GameObject::Create("Caster")->AddComponent<Game::Vek::MirrorCaster>();
    auto* mask = vessa::Object::New<vessa::RenderTexture>(2, 2, 0);
    mask->set_name("Mask");
    Run("planeId = " + std::to_string(id));
    Run(R"lua(
        local caster = VessaEngine.GameObject.Find("Caster"):GetComponent("MirrorCaster")
        caster:SetMirrorCamera(VessaEngine.GameObject.Find("MirrorCam"):GetComponent("Camera"))
        caster:SetAlpha(0.5)
        caster:SetMirrorPlane(planeId)
        local mat = caster.MirrorMaterial
        test.ok(mat ~= nil, "attached")
        test.ok(mat:GetFloat("_Alpha") == 0.5, "alpha set before attaching")
        test.ok(mat:GetTexture("_MirrorTex").name == "MirrorRenderTexture", "the mirror target")
        Game.Vek.MirrorCaster.rtWidth = 512
        caster:SetMirrorPlane(987654321)
        test.ok(caster.MirrorMaterial == nil, "an unknown id detaches")
        test.ok(mat:GetTexture("_MirrorTex") == nil, "the old material lost the target")
    )lua");
    auto* surface = child->GetComponent<vessa::MeshRenderer>();
    EXPECT_NE(surface->sharedMaterial(), shared) << "the renderer's own instance";
    EXPECT_EQ(surface->sharedMaterial()->GetTexture("_MirrorAlphaTex"), oldMask);
    EXPECT_EQ(Game::Vek::MirrorCaster::rtWidth, 512);
    Game::Vek::MirrorCaster::rtWidth = 1024;
}

}  // namespace
