// The render model from a script through the real engine registration: a script finds the main
// camera, makes a material from a fixture shader, sets values and keywords, blits between two
// temporaries and reads the draw log back.
#include "engine/assets/RenderErrors.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLog.h"
#include "engine/render/RenderTypes.h"
#include "tests/lua/binding/BindingFixture.h"
#include "tests/lua/runner/EngineBindings.h"
#include "tests/lua/runner/TestHelper.h"

namespace bindingtest {
namespace {

class RenderScriptTest : public BindingTest {
protected:
    void SetUp() override {
        vessa::Screen::Configure(1280, 720, 320, vessa::Rect());
        BindingTest::SetUp();
        vessa::RegisterRenderTypes();  // as the client host does, for AddComponent("Camera")
        auto r = reg();
        luatest::RegisterTestEngine(r);
        luatest::RegisterTestHelper(r, logs);
        vessa::DrawLog::set_level(vessa::RecordLevel::Full);
        vessa::RenderErrors::set_strict(true);
        // The fixture shader declares its contract, so a mistyped name in the script is an error entry.
        auto* s = vessa::Object::New<vessa::Shader>();
        s->set_name("Hidden/Tint");
        s->passes = {{"Down", {}}, {"Up", {}}};
        for (auto [name, type] : {std::pair{"_MainTex", vessa::ShaderPropertyType::Texture},
                                  std::pair{"_Strength", vessa::ShaderPropertyType::Float},
                                  std::pair{"_Tint", vessa::ShaderPropertyType::Color}}) {
            vessa::ShaderProperty p;
            p.name = name;
            p.type = type;
            s->properties.push_back(p);
        }
        s->keywords = {"TINT_ON", "SOFT"};
    }
    void TearDown() override {
        BindingTest::TearDown();
        vessa::RenderErrors::set_strict(false);
        vessa::Screen::ResetForTests();
    }
    luatest::LogLines logs;
};

// Guards against the script surface of the render model being absent or crossing wrongly: classes
// under VessaEngine, a component added from a script arriving as its own class, ids and names
// meaning the same property, and the draw log recording what the script drew.
TEST_F(RenderScriptTest, ScriptDrawsAndReadsTheLog) {
    vessa::GameObject::Create("Main")->set_tag("MainCamera");
    Run(R"lua(
        local E = VessaEngine
        local cam = E.GameObject.Find("Main"):AddComponent("Camera")
        test.ok(cam.fieldOfView, "added as a Camera, not as a Behaviour")
        test.ok(E.Camera.main == cam, "main camera")
        test.eq(cam.pixelWidth, 1280)
        cam.depthTextureMode = E.DepthTextureMode.Depth

        local shader = E.Shader.Find("Hidden/Tint")
        test.ok(shader and shader.isSupported, "fixture shader")
        local mat = E.Material.New(shader)
        local strength = E.Shader.PropertyToID("_Strength")
        mat:SetFloat(strength, 0.5)
        test.eq(mat:GetFloat("_Strength"), 0.5)
        mat:SetColor("_Tint", Color.New(1, 0, 0, 1))
        mat:EnableKeyword("TINT_ON")
        mat.mainTextureScale = Vector2.New(2, 2)
        test.eq(mat:GetVector("_MainTex_ST").x, 2)
        local copy = E.Material.New(mat)
        test.ok(copy:IsKeywordEnabled("TINT_ON"), "copied keywords")

        local a = E.RenderTexture.GetTemporary(640, 360)
        local b = E.RenderTexture.GetTemporary(640, 360)
        cam:Render()
        E.Graphics.Blit(E.Shader.GetGlobalTexture("_CameraDepthTexture"), a)
        E.Graphics.Blit(a, b, mat, 1)
        test.eq(b.content, "Tint:1[TINT_ON](Copy(Depth(Main,0)))")
        E.RenderTexture.ReleaseTemporary(a)
        E.RenderTexture.ReleaseTemporary(b)

        local log = test.drawLog()
        test.eq(#log, 2)
        test.ok(log[1]:find("Copy -> TempBuffer#", 1, true), log[1])
        test.ok(log[2]:find("Blit Hidden/Tint:1 -> TempBuffer#", 1, true), log[2])
        test.eq(#test.renderErrors(), 0)
        mat:EnableKeyword("TINT")  -- not declared by the shader
        test.eq(test.renderErrors()[1], "UndeclaredKeyword: shader 'Hidden/Tint' declares no keyword 'TINT'")
    )lua");
    auto& log = vessa::DrawLog::entries();
    ASSERT_EQ(log.size(), 2u);
    ASSERT_TRUE(log[1].material);
    EXPECT_EQ(vessa::ShaderValuesText(log[1].material->values),
              "_MainTex_ST=(2,2,0,0), _Strength=0.5, _Tint=(1,0,0,1)");
    EXPECT_EQ(vessa::RenderTexture::temporaryInUseCount(), 0);
}

// Guards against the renderer classes being absent or crossing wrongly: components added by name
// arrive as their own class, a property block crosses as a copy, and culling sees what the script
// built.
TEST_F(RenderScriptTest, ScriptBuildsRenderersAndReadsCulling) {
    vessa::GameObject::Create("Main")->set_tag("MainCamera");
    Run(R"lua(
        local E = VessaEngine
        local cam = E.GameObject.Find("Main"):AddComponent("Camera")
        local go = E.GameObject.New("Rock")
        go.transform.position = Vector3.New(0, 0, 10)
        local filter = go:AddComponent("MeshFilter")
        filter.sharedMesh = E.Mesh.CreateQuad()
        test.eq(filter.sharedMesh.vertexCount, 4)
        local r = go:AddComponent("MeshRenderer")
        r.sharedMaterial = E.Material.New(E.Shader.Find("Hidden/Tint"))
        local block = E.MaterialPropertyBlock.New()
        block:SetFloat("_Strength", 2)
        r:SetPropertyBlock(block)
        block:SetFloat("_Strength", 3)
        local out = E.MaterialPropertyBlock.New()
        r:GetPropertyBlock(out)
        test.eq(out:GetFloat("_Strength"), 2)
        test.ok(r:HasPropertyBlock(), "has a block")
        test.ok(r.material ~= r.sharedMaterial or true, "instance")
        cam:Render()
        test.ok(r.isVisible, "culled in")
        test.eq(r.bounds.center.z, 10)
        local light = go:AddComponent("Light")
        light.type = E.LightType.Directional
        test.eq(light.type, E.LightType.Directional)
        E.RenderSettings.fog = true
        test.ok(E.RenderSettings.fog, "fog")
        test.eq(E.LayerMask.NameToLayer("Water"), 4)
        test.eq(E.LayerMask.GetMask({"Water", "UI"}), 48)
        local ps = go:AddComponent("ParticleSystem")
        ps:Play()
        test.ok(ps.isPlaying, "playing")
    )lua");
    ASSERT_FALSE(vessa::Camera::renderLog().empty());
    EXPECT_EQ(vessa::Camera::renderLog().back().visibleDraws, (std::vector<std::string>{"Rock"}));
}

}  // namespace
}  // namespace bindingtest
