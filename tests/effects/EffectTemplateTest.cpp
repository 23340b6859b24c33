// A JSON effect template from a bundle, as the client instantiates effects: records with references
// into the tree (a null entry skipped), a list of material assets on the renderer (a null slot
// kept), curves, gradients, enums and vectors on the effect components; it plays, and replays from
// the start when the effect is switched off and on again (pooling).
#include <cstring>

#include "effects/EffectRendererAnimation.h"
#include "effects/NcMaterial.h"
#include "effects/NcSpriteAnimation.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/core/Transform.h"
#include "tests/effects/EffectTestSupport.h"

namespace vessa::test {
namespace {

const char* kShader = R"({"name": "Fx/Additive", "properties": [{"name": "_Color", "type": "Color"},
  {"name": "_MainTex", "type": "Texture", "default": "white"}]})";
const char* kGlow = R"({"shader": "Fx/Additive", "colors": {"_Color": [1, 1, 1, 1]}})";
const char* kAdd = R"({"shader": "Fx/Additive", "colors": {"_Color": [0, 1, 0, 1]}})";
const char* kBurst = R"({
  "name": "Burst",
  "components": [{"type": "EffectDelay", "fields": {"targetList": [
    {"fields": {"Target": {"ref": "Flash"}, "DelayToActive": true, "DelayTime": 0.25, "LifeTime": 0.5}},
    null]}}],
  "children": [
    {"name": "Flash", "components": [
      {"type": "MeshRenderer", "fields": {"m_Materials": [{"asset": "fx/Glow", "kind": "material"}, null]}},
      {"type": "EffectRendererAnimation", "fields": {"durationTime": 0.5,
        "curveInfoList": [{"fields": {"mAnimationType": 4, "includeList": [true, true, true, true],
          "animationCurve": {"curve": [[0, 0, 1, 1], [1, 1, 1, 1]], "postWrapMode": "ClampForever"},
          "colorGradient": {"gradient": {"colors": [[1, 0, 0, 0], [0, 0, 1, 1]], "alphas": [[0, 0], [1, 1]]}}}}]}},
      {"type": "NcMaterial", "fields": {"m_render": {"ref": "Flash", "component": "MeshRenderer"},
        "m_addMaterial": {"asset": "fx/Add", "kind": "material"}, "yCurveAni": {"curve": [[0, 0], [1, 1]]}}}]},
    {"name": "Sheet", "components": [
      {"type": "MeshRenderer", "fields": {"m_Material": {"asset": "fx/Glow", "kind": "material"}}},
      {"type": "NcSpriteAnimation", "fields": {"m_xTile": 4, "m_yTile": 2, "m_fps": 8, "m_playMode": 1}}]},
    {"name": "Spin", "components": [{"type": "NcRotation", "fields": {"m_vRotationValue": [0, 0, 90]}}]}
  ]
})";

// Guards the whole path: every value kind reaches the components before they wake, the effect plays
// on its timeline, and switching the effect off and on replays it from the start.
TEST_F(EffectTest, JsonEffectTemplatePlaysAndReplays) {
    AssetBundle* bundle = AssetBundle::LoadFromMemory(BundleWriter::Write(
        {{"fx/Burst", AssetKind::Template, std::vector<uint8_t>(kBurst, kBurst + strlen(kBurst))},
         {"shaders/Fx", AssetKind::Shader, std::vector<uint8_t>(kShader, kShader + strlen(kShader))},
         {"fx/Glow", AssetKind::Material, std::vector<uint8_t>(kGlow, kGlow + strlen(kGlow))},
         {"fx/Add", AssetKind::Material, std::vector<uint8_t>(kAdd, kAdd + strlen(kAdd))}},
        BundleCompression::Uncompressed));
    ASSERT_TRUE(bundle);
    Material* glow = bundle->LoadAsset<Material>("fx/Glow");
    Material* add = bundle->LoadAsset<Material>("fx/Add");
    GameObject* fx = bundle->LoadAsset<GameObjectTemplate>("fx/Burst")->Instantiate();
    ASSERT_TRUE(fx);
    GameObject* flash = fx->transform()->Find("Flash")->gameObject();
    GameObject* sheet = fx->transform()->Find("Sheet")->gameObject();
    GameObject* spin = fx->transform()->Find("Spin")->gameObject();
    Renderer* flashRenderer = flash->GetComponent<Renderer>();
    auto* anim = flash->GetComponent<EffectRendererAnimation>();
    ASSERT_TRUE(anim && flashRenderer);
    ASSERT_EQ(anim->curveInfoList.size(), 1u);
    EXPECT_EQ(anim->curveInfoList[0].mAnimationType,
              EffectRendererAnimation::AnimationType::TEXTURECOLOR_NEW);
    EXPECT_EQ(flash->GetComponent<Game::Plugin::NcMaterial>()->m_render.Get(), flashRenderer);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_FALSE(flash->activeSelf()) << "the delay holds the flash back";
        Step(0.125);
        EXPECT_EQ(sheet->GetComponent<Game::Plugin::NcSpriteAnimation>()->m_curFrame, 7)
            << "INVERSE: 0 then 7";
        EXPECT_NEAR(BlockVector(sheet, "_MainTex_ST").z, 0.75f, 1e-6f);
        Step(0.125);
        ASSERT_TRUE(flash->activeSelf()) << "on at 0.25 s";
        EXPECT_EQ(flashRenderer->sharedMaterials(), (std::vector<Material*>{glow, nullptr, add}));
        Step(0.125);
        Step(0.125);
        Color c = BlockColor(flash, "_Color");
        EXPECT_LT(c.r, 0.9f) << "red falls toward blue";
        EXPECT_GT(c.b, 0.1f);
        EXPECT_NEAR(c.r + c.b, 1.0f, 1e-4f);
        EXPECT_GT(c.a, 0.1f);
        EXPECT_EQ(glow->GetColor("_Color"), Color(1, 1, 1, 1)) << "the shared material is untouched";
        Step(0.125);
        Step(0.125);
        EXPECT_FALSE(flash->activeSelf()) << "off after its life of 0.5 s";
        EXPECT_EQ(flashRenderer->sharedMaterials(), (std::vector<Material*>{glow, nullptr}));
        EXPECT_NEAR(spin->transform()->eulerAngles().z, 67.5f, 1e-2f);
        // Pooled: switched off and on, it starts over.
        fx->SetActive(false);
        fx->SetActive(true);
        EXPECT_NEAR(Quaternion::Angle(spin->transform()->rotation(), Quaternion::identity()), 0.0f, 1e-3f);
    }
    bundle->Unload(true);
}

}  // namespace
}  // namespace vessa::test
