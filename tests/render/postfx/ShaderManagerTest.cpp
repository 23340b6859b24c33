// The shader registry over real packed bundles: registration order and the first-name-wins rule,
// the no-op cases of Add and Replace, the engine fallback for unregistered names only, warm-ups, and
// a registered shader whose bundle was unloaded with its objects.
#include "render/postfx/ShaderManager.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Shader.h"
#include "engine/assets/ShaderVariantCollection.h"
#include "tests/render/postfx/PostFxTestUtil.h"

namespace {

using postfxtest::PackBundle;
using postfxtest::ShaderJson;
using vessa::AssetBundle;
using vessa::Object;
using vessa::Shader;

class ShaderManagerTest : public vessa::test::AssetTest {
protected:
    void SetUp() override {
        Shader::ResetWarmupCountForTests();
        vessa::ShaderVariantCollection::ResetTotalForTests();
    }
    void TearDown() override { AssetBundle::UnloadAllAssetBundles(true); }
    vessa::test::TempDir dir;
};

// Guards against a later bundle or a later asset overwriting an earlier registration, against Add
// and Replace doing the other's job, against the engine answering for a registered name or not
// answering for an unregistered one, and against a lost warm-up.
TEST_F(ShaderManagerTest, RegistrationRulesAndEngineFallback) {
    ShaderManager m;  // a registry of its own; Instance is not touched
    AssetBundle* one = AssetBundle::LoadFromFile(
        PackBundle(dir, "one.bundle",
                   {{"a.shader", ShaderJson("Hidden/Dup", 1)},
                    {"b.shader", ShaderJson("Hidden/Dup", 2)},
                    {"c.shader", ShaderJson("Hidden/Uber", 1)},
                    {"p.shadervariants", R"({"variants": [{"shader": "Hidden/Uber", "keywords": []}]})"}}));
    AssetBundle* two = AssetBundle::LoadFromFile(
        PackBundle(dir, "two.bundle", {{"u.shader", ShaderJson("Hidden/Uber", 3)}}));
    AssetBundle* none = AssetBundle::LoadFromFile(PackBundle(dir, "none.bundle", {{"x.txt", "text"}}));
    ASSERT_TRUE(one && two && none);
    Shader* builtin = Object::New<Shader>();
    builtin->set_name("Builtin/Only");
    builtin->passes.resize(1);

    m.LoadShaderFromAssetbundle(*one);
    EXPECT_EQ(Shader::warmupAllCount(), 1);
    EXPECT_EQ(vessa::ShaderVariantCollection::totalWarmUps(), 1);
    m.LoadShaderFromAssetbundle(*two);
    m.LoadShaderFromAssetbundle(*none);
    EXPECT_EQ(Shader::warmupAllCount(), 3) << "a bundle without shaders still warms up once";
    EXPECT_EQ(vessa::ShaderVariantCollection::totalWarmUps(), 1);

    Shader* laterUber = two->LoadAllAssets<Shader>().at(0);
    struct Case {
        const char* what;
        const char* name;
        int passes;     // of GetShader's result; 0 = none
        int dicPasses;  // of GetDicShader's result
        bool contained;
    };
    auto check = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Shader* s = m.GetShader(c.name);
            Shader* d = m.GetDicShader(c.name);
            EXPECT_EQ(s ? s->passCount() : 0, c.passes);
            EXPECT_EQ(d ? d->passCount() : 0, c.dicPasses);
            EXPECT_EQ(m.ContainShader(c.name), c.contained);
        }
    };
    check({{"first of a name in one bundle wins", "Hidden/Dup", 1, 1, true},
           {"a later bundle does not overwrite", "Hidden/Uber", 1, 1, true},
           {"unregistered: the engine answers, the registry does not", "Builtin/Only", 1, 0, false},
           {"unregistered and unknown to the engine", "Hidden/Nothing", 0, 0, false},
           {"names are case-sensitive", "hidden/uber", 0, 0, false}});
    EXPECT_EQ(m.GetDicShaderNames(), (std::vector<std::string>{"Hidden/Dup", "Hidden/Uber"}));

    m.AddShader("Hidden/Uber", laterUber);        // registered: no-op
    m.ReplaceShader("Hidden/Absent", laterUber);  // unregistered: no-op
    check({{"Add with a registered name", "Hidden/Uber", 1, 1, true},
           {"Replace with an unregistered name", "Hidden/Absent", 0, 0, false}});
    m.ReplaceShader("Hidden/Uber", laterUber);
    m.AddShader("Builtin/Only", laterUber);
    check({{"Replace changes a registered entry", "Hidden/Uber", 3, 3, true},
           {"a registered name hides the engine's shader", "Builtin/Only", 3, 3, true}});
    EXPECT_EQ(m.GetDicShaderNames(), (std::vector<std::string>{"Hidden/Dup", "Hidden/Uber", "Builtin/Only"}));

    m.RemoveShader("Hidden/Dup");
    m.RemoveShader("Hidden/Dup");  // absent: nothing
    EXPECT_EQ(m.GetDicShaderNames(), (std::vector<std::string>{"Hidden/Uber", "Builtin/Only"}));
    check({{"after Remove the later entries keep their place", "Builtin/Only", 3, 3, true}});

    m.ClearAll();
    EXPECT_TRUE(m.GetDicShaders().empty());
    EXPECT_TRUE(m.GetDicShaderNames().empty());
    check({{"after ClearAll only the engine answers", "Builtin/Only", 1, 0, false}});
    EXPECT_EQ(ShaderManager::Instance().Count(), 0) << "a constructed registry is separate from Instance";
}

// Guards against a dangling shader after its bundle was unloaded with its objects, and against the
// engine answering for a name that is still registered.
TEST_F(ShaderManagerTest, UnloadedBundleGivesNone) {
    ShaderManager m;
    AssetBundle* b =
        AssetBundle::LoadFromFile(PackBundle(dir, "u.bundle", {{"u.shader", ShaderJson("Hidden/Uber")}}));
    ASSERT_TRUE(b);
    m.LoadShaderFromAssetbundle(*b);
    Shader* other = Object::New<Shader>();
    other->set_name("Hidden/Uber");  // the engine would find this one by name
    ASSERT_NE(m.GetShader("Hidden/Uber"), other);
    b->Unload(true);
    EXPECT_TRUE(m.ContainShader("Hidden/Uber"));
    EXPECT_EQ(m.GetShader("Hidden/Uber"), nullptr) << "registered: no engine fallback";
    EXPECT_EQ(m.GetDicShader("Hidden/Uber"), nullptr);
    ASSERT_EQ(m.GetDicShaders().size(), 1u);
    EXPECT_EQ(m.GetDicShaders()[0], nullptr);
}

}  // namespace
