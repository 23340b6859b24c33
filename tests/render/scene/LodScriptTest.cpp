// The level-of-detail and distance families from a script, through the client's "render"
// registration of the scene components: the driver's role and fields, the model manager's forced
// level, a distance group switched on by a script, and the surfaces that must stay hidden.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/RenderTypes.h"
#include "render/scene/DynamicCullChildParent.h"
#include "render/scene/ModelLodManager.h"
#include "render/scene/ModelLodVolume.h"
#include "render/scene/SceneRenderRegistration.h"
#include "render/scene/SceneVolumeLOD.h"
#include "tests/render/scene/SceneScriptFixture.h"
#include "tests/lua/binding/BindingFixture.h"
#include "tests/lua/runner/EngineBindings.h"
#include "tests/lua/runner/TestHelper.h"

namespace {

class LodScriptTest : public scenetest::SceneScriptFixture {
protected:
    void SetUp() override {
        SceneScriptFixture::SetUp();
        vessa::RegisterRenderTypes();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) player->Step(1.0 / 30);
    }
};

// Guards against the driver's operations and fields missing from scripts, SetRole(nil) not
// clearing, and run-time state leaking into the script surface.
TEST_F(LodScriptTest, SceneVolumeLODFromAScript) {
    Run(R"lua(
        local cam = VessaEngine.GameObject.New("Cam")
        cam:AddComponent("Camera")
        lod = cam:AddComponent("SceneVolumeLOD")
        role = VessaEngine.GameObject.New("Role")
        lod:SetRole(role)
        test.ok(lod.step == 5 and lod.showGrass == true and lod.isCombine == true and lod.showSplash == false,
                "defaults")
        test.ok(#lod.lodVolumes == 0, "arrays are tables")
        lod.step = 11
        lod:UpdateSplashShow(true)
        test.ok(lod.showSplash, "splashes on")
        test.ok(SceneVolumeLOD.GetCurrentLOD({1.0, 0.7, 0.4}, 2, 0.75, cam) == 1, "threshold form")
        test.ok(SceneVolumeLOD.GetCurrentLOD({1.0, 0.7, 0.4}, 2, 0.1, nil) == 2, "below every threshold")
        test.ok(lod.crossDic == nil and lod.roleRef == nil and lod.cor == nil, "run-time state is hidden")
        local ok, err = pcall(function() return lod:SpawnMaterial(nil) end)
        test.ok(not ok and tostring(err):find("baseMat is nil"), tostring(err))
    )lua");
    auto* lod = vessa::GameObject::Find("Cam")->GetComponent<SceneVolumeLOD>();
    ASSERT_NE(lod, nullptr);
    EXPECT_EQ(lod->roleRef.Get(), vessa::GameObject::Find("Role"));
    EXPECT_EQ(lod->step, 11);
    Run("lod:SetRole(nil)");
    EXPECT_FALSE(lod->roleRef);
}

// Guards against the manager's Instance or SetForceLod being unreachable, and its forced level not
// reaching models at the next pass.
TEST_F(LodScriptTest, ModelLodManagerForcesALevel) {
    auto* cam = vessa::GameObject::Create("Main");
    cam->set_tag("MainCamera");
    cam->AddComponent<vessa::Camera>();
    Run(R"lua(
        local go = VessaEngine.GameObject.New("Model")
        local parts = {}
        for i = 1, 3 do
            local r = VessaEngine.GameObject.New("R" .. i)
            r.transform:SetParent(go.transform, false)
            parts[i] = r:AddComponent("MeshRenderer")
        end
        local v = go:AddComponent("ModelLodVolume")
        local part = ModelLodMesh.New()
        part.renders = parts
        v.lodList = {part}
        v.MaxLod = 2
        model = v
        ModelLodManager.Instance:SetForceLod(1)
        test.ok(ModelLodManager.Instance.step == 5, "step")
        test.ok(ModelLodManager.Instance.waitTimeOne == 1, "the first wait in seconds")
        test.ok(ModelLodManager.Instance.forceLod == nil, "forceLod is hidden")
        test.ok(v.forceLod == nil, "the volume's hold is hidden")
    )lua");
    Frames(40);
    Run(R"lua(
        test.ok(model.lastLod == 1, "forced level: " .. tostring(model.lastLod))
        local r = model.lodList[1].renders
        test.ok(not r[1].enabled and r[2].enabled and not r[3].enabled, "renderer 1 shown")
    )lua");
}

// Guards against the distance families missing from Game.Vek, a script's EnableChildCull not
// collecting, and the hidden fields (bEnable, checkTick, childList) reaching scripts.
TEST_F(LodScriptTest, DistanceGroupFromAScript) {
    Run(R"lua(
        local root = VessaEngine.GameObject.New("Root")
        for i = 1, 3 do
            local c = VessaEngine.GameObject.New("C" .. i)
            c.transform:SetParent(root.transform, false)
            c.transform.position = Vector3.New(100, 0, 0)
        end
        local role = VessaEngine.GameObject.New("Role")
        local p = root:AddComponent("DynamicCullChildParent")
        test.ok(Game.Vek.DynamicCullChildParent.maxHandlePerFrame == 50, "static budget")
        p:SetRole(role)
        p.cullDistance = 20
        p:EnableChildCull()
        test.ok(p.bEnable == nil and p.childList == nil and p.checkTick == nil, "run-time state is hidden")
        local c = root.transform:GetChild(0).gameObject:GetComponent("DynamicCullChild")
        test.ok(c ~= nil and c.cullDistance == 20, "member with the parent's distance")
        test.ok(c.defaultActive == nil, "the recorded flag is hidden")
        test.ok(not root.transform:GetChild(0).gameObject.activeSelf, "culled")
        p:DisableChildCullImmediate()
        test.ok(root.transform:GetChild(0).gameObject.activeSelf, "released")
        test.ok(Game.Vek.DynamicFarVisuableParent ~= nil and Game.Vek.DynamicFarVisuableObject ~= nil, "far family")
    )lua");
}

}  // namespace
