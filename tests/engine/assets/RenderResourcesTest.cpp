// The render resources below engine/render: materials by id and by name, the property id table,
// and shader-variant collections packed by the tool, loaded from a bundle and warmed up.
#include <gtest/gtest.h>

#include <sstream>

#include "app/pack/PackTool.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Material.h"
#include "engine/assets/RenderErrors.h"
#include "engine/assets/RenderLedger.h"
#include "engine/assets/Shader.h"
#include "engine/assets/ShaderPropertyIds.h"
#include "engine/assets/ShaderVariantCollection.h"
#include "tests/engine/assets/AssetTestUtil.h"

namespace vessa {
namespace {

namespace fs = std::filesystem;

class RenderResourcesTest : public test::AssetTest {
protected:
    void TearDown() override { RenderErrors::Clear(); }
    static Shader* Fixture() {
        auto* s = Object::New<Shader>();
        s->set_name("Test/Lerp");
        ShaderProperty intensity;
        intensity.name = "_Intensity";
        intensity.type = ShaderPropertyType::Range;
        intensity.defaultValue = Vector4(1, 0, 0, 0);
        ShaderProperty tint;
        tint.name = "_Tint";
        tint.type = ShaderPropertyType::Color;
        tint.defaultValue = Vector4(1, 1, 1, 1);
        s->properties = {intensity, tint};
        s->passes = {{"Main", {}}};
        return s;
    }
};

// Guards against ids and names reaching different slots, a value kind read through the wrong
// getter, or defaults lost: every value kind round-trips by id and by name.
TEST_F(RenderResourcesTest, MaterialValuesByIdAndName) {
    auto* m = Object::New<Material>(Fixture());
    int id = Shader::PropertyToID("_Intensity");
    EXPECT_EQ(ShaderPropertyIds::ToId("_Intensity"), id);
    EXPECT_EQ(m->GetFloat(id), 1.0f) << "declared default";
    m->SetFloat(id, 0.25f);
    EXPECT_EQ(m->GetFloat("_Intensity"), 0.25f);
    m->SetInt("_Steps", 6);
    EXPECT_EQ(m->GetInt(Shader::PropertyToID("_Steps")), 6);
    EXPECT_EQ(m->GetFloat("_Steps"), 6.0f);
    Matrix4x4 rows = Matrix4x4::Translate({1, 2, 3});
    m->SetMatrix("_FrustumCornersWS", rows);
    EXPECT_EQ(m->GetMatrix("_FrustumCornersWS")(0, 3), 1.0f);
    EXPECT_EQ(m->GetMatrix("_Missing")(1, 1), 1.0f) << "an unset matrix is the identity";
    float weights[] = {0.5f, 0.25f};
    m->SetFloatArray("_Weights", weights);
    EXPECT_EQ(m->GetFloatArray(Shader::PropertyToID("_Weights")), (std::vector<float>{0.5f, 0.25f}));
    Vector4 offsets[] = {{1, 0, 0, 0}, {0, 1, 0, 0}};
    m->SetVectorArray("_Offsets", offsets);
    EXPECT_EQ(m->GetVectorArray(Shader::PropertyToID("_Offsets")).size(), 2u);
    m->set_mainTextureScale({2, 3});
    m->set_mainTextureOffset({0.5f, 0});
    EXPECT_EQ(m->GetVector("_MainTex_ST"), Vector4(2, 3, 0.5f, 0));
    EXPECT_EQ(m->mainTextureScale(), Vector2(2, 3));
    m->set_enableInstancing(true);
    m->set_hideFlags(HideFlags_DontSave);
    auto* copy = Object::New<Material>(*m);
    EXPECT_TRUE(copy->enableInstancing());
    EXPECT_EQ(copy->hideFlags(), HideFlags_DontSave);
    EXPECT_EQ(copy->GetFloat(id), 0.25f);

    m->EnableKeyword("A");
    m->EnableKeyword("B");
    MaterialSnapshot snap = m->Snapshot();
    m->ClearKeywords();
    m->SetFloat(id, 0.75f);
    EXPECT_TRUE(m->shaderKeywords().empty());
    EXPECT_EQ(snap.keywords, (std::vector<std::string>{"A", "B"}))
        << "a snapshot does not follow later changes";
    EXPECT_EQ(std::get<float>(snap.values.at(id)), 0.25f);
    EXPECT_EQ(snap.shaderName, "Test/Lerp");
}

// Guards against lerp skipping declared-only values or touching non-numeric ones, and against a
// property copy dropping keywords.
TEST_F(RenderResourcesTest, LerpAndCopyProperties) {
    Shader* s = Fixture();
    auto* a = Object::New<Material>(s);
    auto* b = Object::New<Material>(s);
    auto* out = Object::New<Material>(s);
    b->SetFloat("_Intensity", 3);  // a keeps the declared 1
    a->SetColor("_Tint", Color(0, 0, 0, 1));
    b->SetVector("_Dir", Vector4(2, 0, 0, 0));
    out->SetTexture("_MainTex", nullptr);
    out->Lerp(a, b, 0.5f);
    EXPECT_FLOAT_EQ(out->GetFloat("_Intensity"), 2.0f);
    EXPECT_EQ(out->GetColor("_Tint"), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(out->GetVector("_Dir"), Vector4(1, 0, 0, 0));
    out->Lerp(a, b, 7);
    EXPECT_FLOAT_EQ(out->GetFloat("_Intensity"), 3.0f) << "t is clamped";

    b->EnableKeyword("GRAY_ON");
    out->CopyPropertiesFromMaterial(b);
    EXPECT_TRUE(out->IsKeywordEnabled("GRAY_ON"));
    EXPECT_EQ(out->GetFloat("_Intensity"), 3.0f);
    EXPECT_EQ(RenderLedger::Count(RenderResourceKind::Material), 3);
}

// Guards against the tool dropping variant collections or the engine not loading them as their
// own kind, and against warm-ups not being counted per collection and in all.
TEST_F(RenderResourcesTest, VariantCollectionsFromABundle) {
    test::TempDir dir;
    test::WriteFile(dir / "in/Uber.shader",
                    R"({"name": "Hidden/Uber", "keywords": ["BLOOM"], "passes": [{}]})");
    test::WriteFile(dir / "in/Post.shadervariants",
                    R"({"variants": [{"shader": "Hidden/Uber", "keywords": ["BLOOM"]},
                                     {"shader": "Hidden/Uber", "keywords": []},
                                     {"shader": "Hidden/Blur", "passType": 0}]})");
    test::WriteFile(dir / "in/Bad.shadervariants", R"({"variants": 3})");
    std::ostringstream out, err;
    std::string bundle = (dir / "shaders.bundle").string();
    EXPECT_NE(pack::PackTool::Run({"bundle", "-o", bundle, "--dir", (dir / "in").string()}, out, err), 0)
        << "a malformed collection fails the build";
    fs::remove(dir / "in/Bad.shadervariants");
    ASSERT_EQ(pack::PackTool::Run({"bundle", "-o", bundle, "--dir", (dir / "in").string()}, out, err), 0)
        << err.str();

    ShaderVariantCollection::ResetTotalForTests();
    Shader::ResetWarmupCountForTests();
    AssetBundle* b = AssetBundle::LoadFromFile(bundle);
    ASSERT_TRUE(b);
    auto shaders = b->LoadAllAssets<Shader>();
    ASSERT_EQ(shaders.size(), 1u);
    EXPECT_EQ(shaders[0]->name(), "Hidden/Uber");
    Shader::WarmupAllShaders();
    auto collections = b->LoadAllAssets<ShaderVariantCollection>();
    ASSERT_EQ(collections.size(), 1u);
    EXPECT_EQ(collections[0]->variantCount(), 3);
    EXPECT_EQ(collections[0]->shaderCount(), 2);
    EXPECT_TRUE(collections[0]->Contains({"Hidden/Uber", 0, {"BLOOM"}}));
    EXPECT_FALSE(collections[0]->isWarmedUp());
    collections[0]->WarmUp();
    collections[0]->WarmUp();
    EXPECT_EQ(collections[0]->warmUpCount(), 2);
    EXPECT_EQ(ShaderVariantCollection::totalWarmUps(), 2);
    EXPECT_EQ(Shader::warmupAllCount(), 1);
}

}  // namespace
}  // namespace vessa
