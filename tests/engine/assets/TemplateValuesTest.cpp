// The richer template values: records and lists of records, lists of references, asset references
// resolved in the template's own bundle (or a named loaded bundle), curves with wrap modes and
// gradients; the JSON writer reading back as the same data; the forms the reader refuses.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Shader.h"
#include "engine/assets/TemplateJson.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serialize/FieldRegistry.h"
#include "tests/engine/assets/AssetTestUtil.h"

namespace vessa {
namespace {

struct Entry {
    using TemplateRecord = void;
    Ref<GameObject> target;
    float delay = 0;
    std::array<bool, 4> include{true, false, false, false};
    AnimationCurve curve;
};

class Fx : public Behaviour {
    VESSA_OBJECT(Fx, Behaviour)
public:
    std::vector<Entry> entries;
    std::vector<Ref<Transform>> points;
    std::vector<std::string> names;
    std::vector<float> weights;
    Ref<Material> material;
    Ref<Texture2D> texture;
    Ref<Mesh> mesh;
    Ref<AnimationClip> clip;
    Ref<Shader> shader;
    AnimationCurve curve;
    Gradient gradient;
    size_t entriesAtAwake = 99;
    void Awake() override { entriesAtAwake = entries.size(); }
};

void RegisterFx() {
    TypeRegistry::Register<Fx>();
    RecordFields<Entry>::Register("Target", &Entry::target);
    RecordFields<Entry>::Register("DelayTime", &Entry::delay);
    RecordFields<Entry>::Register("includeList", &Entry::include);
    RecordFields<Entry>::Register("curve", &Entry::curve);
    FieldRegistry::Register<Fx>("targetList", &Fx::entries);
    FieldRegistry::Register<Fx>("points", &Fx::points);
    FieldRegistry::Register<Fx>("names", &Fx::names);
    FieldRegistry::Register<Fx>("weights", &Fx::weights);
    FieldRegistry::Register<Fx>("material", &Fx::material);
    FieldRegistry::Register<Fx>("texture", &Fx::texture);
    FieldRegistry::Register<Fx>("mesh", &Fx::mesh);
    FieldRegistry::Register<Fx>("clip", &Fx::clip);
    FieldRegistry::Register<Fx>("shader", &Fx::shader);
    FieldRegistry::Register<Fx>("curve", &Fx::curve);
    FieldRegistry::Register<Fx>("gradient", &Fx::gradient);
}

const char* kFxJson = R"({
  "name": "Fx",
  "components": [{"type": "Fx", "fields": {
    "targetList": [
      {"fields": {"Target": {"ref": "A"}, "DelayTime": 0.5, "includeList": [false, true, true, false],
                  "curve": {"curve": [[0, 0], [1, 2, 2, 2]], "postWrapMode": "PingPong"}}},
      null,
      {"fields": {"Target": {"ref": "B"}, "Unknown": 1}}
    ],
    "points": [{"ref": "A"}, null, {"ref": "B"}],
    "names": ["_Color", "_TintColor"],
    "weights": [1, 2.5],
    "material": {"asset": "fx/Glow", "kind": "material"},
    "texture": {"asset": "atlas", "kind": "texture"},
    "mesh": {"asset": "meshes/tile", "kind": "mesh"},
    "clip": {"asset": "anim/wave", "kind": "animation"},
    "shader": {"asset": "shaders/Fx", "kind": "shader"},
    "curve": {"curve": [[0, 1, -1, -1], [1, 0, -1, -1]], "preWrapMode": "Loop", "postWrapMode": "ClampForever"},
    "gradient": {"gradient": {"colors": [[1, 0, 0, 0], [0, 0, 1, 1]], "alphas": [[0, 0], [1, 1]], "mode": "Blend"}}
  }}],
  "children": [{"name": "A"}, {"name": "B"}]
})";

const char* kShaderJson =
    R"({"name": "Fx/Additive", "properties": [{"name": "_TintColor", "type": "Color"}]})";
const char* kMaterialJson = R"({"shader": "Fx/Additive", "colors": {"_TintColor": [1, 1, 1, 0.5]}})";
const char* kClipJson =
    R"({"frameRate": 30, "curves": [{"path": "", "property": "localPosition.x", "keys": [[0, 0], [1, 1]]}]})";
const char* kMeshJson = R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "submeshes": [[0, 1, 2]]})";

class TemplateValuesTest : public test::AssetTest {
protected:
    void SetUp() override { RegisterFx(); }
    static std::vector<uint8_t> FxBundle(const std::string& templateJson) {
        return BundleWriter::Write(
            {{"fx/Burst", AssetKind::Template, test::Bytes(templateJson)},
             {"shaders/Fx", AssetKind::Shader, test::Bytes(kShaderJson)},
             {"fx/Glow", AssetKind::Material, test::Bytes(kMaterialJson)},
             {"atlas", AssetKind::Texture, test::MakePng(2, 2, std::vector<uint8_t>(16, 255))},
             {"anim/wave", AssetKind::AnimationClip, test::Bytes(kClipJson)},
             {"meshes/tile", AssetKind::Mesh, test::Bytes(kMeshJson)}},
            BundleCompression::Uncompressed);
    }
};

// Guards every value kind on the path a bundle's effect template takes: records (with references
// into the instantiated tree, arrays of bools and curves inside), a null record skipped with one log
// line, lists of references (a null slot kept), texts and numbers, assets of five kinds from the
// template's own bundle, a curve with its wrap modes and a gradient, all set before Awake.
TEST_F(TemplateValuesTest, EveryKindFromABundle) {
    test::LogCapture log;
    AssetBundle* b = AssetBundle::LoadFromMemory(FxBundle(kFxJson));
    ASSERT_TRUE(b);
    auto* tmpl = b->LoadAsset<GameObjectTemplate>("fx/Burst");
    ASSERT_TRUE(tmpl);
    GameObject* go = tmpl->Instantiate();
    ASSERT_TRUE(go);
    Fx* fx = go->GetComponent<Fx>();
    ASSERT_TRUE(fx);
    GameObject* a = go->transform()->Find("A")->gameObject();
    GameObject* bb = go->transform()->Find("B")->gameObject();

    ASSERT_EQ(fx->entries.size(), 2u);
    EXPECT_EQ(fx->entriesAtAwake, 2u) << "lists with references must be set before Awake";
    EXPECT_EQ(fx->entries[0].target.Get(), a);
    EXPECT_FLOAT_EQ(fx->entries[0].delay, 0.5f);
    EXPECT_EQ(fx->entries[0].include, (std::array<bool, 4>{false, true, true, false}));
    EXPECT_EQ(fx->entries[0].curve.postWrapMode, WrapMode::PingPong);
    EXPECT_NEAR(fx->entries[0].curve.Evaluate(1.5f), fx->entries[0].curve.Evaluate(0.5f), 1e-6f);  // mirrored
    EXPECT_EQ(fx->entries[1].target.Get(), bb);
    EXPECT_EQ(fx->entries[1].delay, 0.0f) << "unset record fields keep their defaults";
    EXPECT_TRUE(log.Has("null entry")) << "the null record is reported";
    EXPECT_TRUE(log.Has("'Unknown'"));

    ASSERT_EQ(fx->points.size(), 3u);
    EXPECT_EQ(fx->points[0].Get(), a->transform());
    EXPECT_FALSE(fx->points[1]);
    EXPECT_EQ(fx->points[2].Get(), bb->transform());
    EXPECT_EQ(fx->names, (std::vector<std::string>{"_Color", "_TintColor"}));
    EXPECT_EQ(fx->weights, (std::vector<float>{1, 2.5f}));

    EXPECT_EQ(fx->material.Get(), b->LoadAsset<Material>("fx/Glow"));
    ASSERT_TRUE(fx->material);
    EXPECT_EQ(fx->material->shader(), fx->shader.Get());
    EXPECT_EQ(fx->texture.Get(), b->LoadAsset<Texture2D>("atlas"));
    EXPECT_EQ(fx->mesh.Get(), b->LoadAsset<Mesh>("meshes/tile"));
    EXPECT_EQ(fx->clip.Get(), b->LoadAsset<AnimationClip>("anim/wave"));
    EXPECT_TRUE(fx->texture && fx->mesh && fx->clip && fx->shader);

    EXPECT_EQ(fx->curve.preWrapMode, WrapMode::Loop);
    EXPECT_NEAR(fx->curve.Evaluate(-0.25f), fx->curve.Evaluate(0.75f), 1e-6f);
    EXPECT_TRUE(fx->gradient.Evaluate(0.5f).Equals(Color(0.5f, 0, 0.5f, 0.5f)));

    // Once the bundle is unloaded the template's asset references find nothing (and do not crash).
    b->Unload(false);
    GameObject* later = tmpl->Instantiate();
    ASSERT_TRUE(later);
    EXPECT_FALSE(later->GetComponent<Fx>()->material);
}

// Guards the references that name another loaded bundle, and templates built in code (no own
// bundle) resolving only those.
TEST_F(TemplateValuesTest, AssetReferenceToANamedBundle) {
    test::TempDir dir;
    test::WriteFile(dir / "fxcommon", FxBundle("{}"));
    AssetBundle* common = AssetBundle::LoadFromFile((dir / "fxcommon").string());
    ASSERT_TRUE(common);
    TemplateNode root;
    root.AddComponent("Fx")
        .Set("material", FieldValue::Asset("fx/Glow", "material", "fxcommon"))
        .Set("texture", FieldValue::Asset("atlas", "texture"));
    GameObject* go = GameObjectTemplate::Create(root)->Instantiate();
    EXPECT_EQ(go->GetComponent<Fx>()->material.Get(), common->LoadAsset<Material>("fx/Glow"));
    EXPECT_FALSE(go->GetComponent<Fx>()->texture) << "no own bundle: nothing to look in";
    common->Unload(true);
}

// Guards the writer: what it writes reads back as the same data, for every value kind and for the
// node's own members.
TEST_F(TemplateValuesTest, WriteReadsBackTheSameData) {
    std::string error;
    auto first = TemplateJson::Parse(kFxJson, &error);
    ASSERT_TRUE(first) << error;
    first->layer = 7;
    first->active = false;
    first->tag = "Fx";
    first->localPosition = Vector3(1.5f, -2, 3e30f);
    first->localRotation = Quaternion::Euler(Vector3(10, 20, 30));
    first->localScale = Vector3(2, 2, 0.5f);
    std::string text = TemplateJson::Write(*first);
    auto second = TemplateJson::Parse(text, &error);
    ASSERT_TRUE(second) << error << "\n" << text;
    EXPECT_TRUE(*first == *second) << text;
    EXPECT_EQ(TemplateJson::Write(*second), text);
}

// Guards against the fuzzer's seed templates going stale when the format changes: each reads and
// survives the fuzzer's round trip.
TEST_F(TemplateValuesTest, FuzzSeedsReadAndRoundTrip) {
    namespace fs = std::filesystem;
    int count = 0;
    for (const auto& e :
         fs::directory_iterator(fs::path(VESSA_SOURCE_DIR) / "fuzz/corpus/fuzz_template_json")) {
        auto bytes = test::ReadFile(e.path());
        std::string error;
        auto node = TemplateJson::Parse(std::string(bytes.begin(), bytes.end()), &error);
        ASSERT_TRUE(node) << e.path() << ": " << error;
        auto again = TemplateJson::Parse(TemplateJson::Write(*node), &error);
        ASSERT_TRUE(again) << e.path() << ": " << error;
        EXPECT_TRUE(*node == *again) << e.path();
        ++count;
    }
    EXPECT_GE(count, 3);
}

// Guards the refusals of the new forms, each with its reason.
TEST_F(TemplateValuesTest, MalformedValuesAreRefused) {
    auto field = [](const std::string& value) {
        return R"({"components": [{"type": "Fx", "fields": {"f": )" + value + "}}]}";
    };
    std::string deep = "1";
    for (int i = 0; i < 70; ++i) deep = "[" + deep + ", null]";
    const std::pair<std::string, std::string> cases[] = {
        {field(R"({"asset": "x", "kind": "sound"})"), "unknown asset kind"},
        {field(R"({"asset": "x"})"), "asset reference"},
        {field(R"({"curve": [[0, 1, 2]]})"), "curve key"},
        {field(R"({"curve": [[0, 1]], "postWrapMode": "Forever"})"), "wrap mode"},
        {field(R"({"curve": [[0, 1e39]]})"), "out of range"},
        {field(R"({"gradient": {"colors": [[1, 0, 0]]}})"), "colour key"},
        {field(R"({"gradient": {"mode": "Smooth"}})"), "Blend or Fixed"},
        {field(R"({"fields": [1]})"), "record"},
        {field(R"({"what": 1})"), "an object field"},
        {field(deep), "nested too deeply"},
        {R"({"position": [0, 1e39, 0]})", "out of range"},
    };
    for (const auto& [json, why] : cases) {
        std::string error;
        EXPECT_FALSE(TemplateJson::Parse(json, &error)) << json;
        EXPECT_NE(error.find(why), std::string::npos) << json << " gave: " << error;
    }
}

}  // namespace
}  // namespace vessa
