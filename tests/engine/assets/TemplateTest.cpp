// Object templates: nested children, components created by registered type name, serialized fields
// set through the field registry before Awake, references inside the template.
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/TemplateJson.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serialize/FieldRegistry.h"
#include "tests/engine/assets/AssetTestUtil.h"

namespace vessa {
namespace {

enum class Mode : int { Idle = 0, Run = 2 };

class Mover : public Behaviour {
    VESSA_OBJECT(Mover, Behaviour)
public:
    int hp = 0;
    float speed = 0;
    bool flying = false;
    std::string label;
    Vector3 offset;
    Color tint;
    Mode mode = Mode::Idle;
    uint8_t small = 0;
    Ref<Transform> target;
    Ref<Mover> buddy;
    Ref<GameObject> owner;
    // What Awake saw: fields must already be set then.
    int hpAtAwake = -1;
    bool targetAtAwake = false;
    void Awake() override {
        hpAtAwake = hp;
        targetAtAwake = bool(target);
    }
    void SetLabel(const std::string& s) { label = "[" + s + "]"; }
};

class Marker : public Component {
    VESSA_OBJECT(Marker, Component)
};

void RegisterTestTypes() {
    TypeRegistry::Register<Mover>();
    TypeRegistry::Register<Marker>();
    FieldRegistry::Register<Mover>("m_Hp", &Mover::hp);
    FieldRegistry::Register<Mover>("m_Speed", &Mover::speed);
    FieldRegistry::Register<Mover>("m_Flying", &Mover::flying);
    FieldRegistry::RegisterSetter<Mover>("m_Label", &Mover::SetLabel);
    FieldRegistry::Register<Mover>("m_Offset", &Mover::offset);
    FieldRegistry::Register<Mover>("m_Tint", &Mover::tint);
    FieldRegistry::Register<Mover>("m_Mode", &Mover::mode);
    FieldRegistry::Register<Mover>("m_Small", &Mover::small);
    FieldRegistry::Register<Mover>("m_Target", &Mover::target);
    FieldRegistry::Register<Mover>("m_Buddy", &Mover::buddy);
    FieldRegistry::Register<Mover>("m_Owner", &Mover::owner);
}

class TemplateTest : public test::AssetTest {
protected:
    void SetUp() override { RegisterTestTypes(); }
};

const char* kPanelJson = R"({
  "name": "Panel", "layer": 5, "tag": "UI", "position": [1, 2, 3], "scale": [2, 2, 2],
  "components": [
    {"type": "Mover", "fields": {"m_Hp": 7, "m_Speed": 2.5, "m_Flying": true, "m_Label": "root",
      "m_Offset": [1, 0, -1], "m_Tint": [1, 0.5, 0], "m_Mode": 2, "m_Small": 200, "m_Enabled": false,
      "m_Target": {"ref": "Body/Head"}, "m_Buddy": {"ref": "Body", "component": "Mover"},
      "m_Owner": {"ref": ""}}}
  ],
  "children": [
    {"name": "Body", "rotation": [0, 90, 0],
     "components": [{"type": "Mover", "fields": {"m_Hp": 3, "m_Target": {"ref": "Body/Head"}}}],
     "children": [
       {"name": "Head", "components": [{"type": "Marker"}]},
       {"name": "Hidden", "active": false, "components": [{"type": "Mover", "fields": {"m_Hp": 1}}]}
     ]}
  ]
})";

void CheckPanel(GameObject* root) {
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "Panel(Clone)");
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(root->tag(), "UI");
    EXPECT_EQ(root->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(root->transform()->localScale(), Vector3(2, 2, 2));
    auto* m = root->GetComponent<Mover>();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->hp, 7);
    EXPECT_EQ(m->hpAtAwake, 7) << "Awake ran before the fields were set";
    EXPECT_FLOAT_EQ(m->speed, 2.5f);
    EXPECT_TRUE(m->flying);
    EXPECT_EQ(m->label, "[root]");
    EXPECT_EQ(m->offset, Vector3(1, 0, -1));
    EXPECT_TRUE(m->tint.Equals(Color(1, 0.5f, 0, 1)));
    EXPECT_EQ(m->mode, Mode::Run);
    EXPECT_EQ(m->small, 200);
    EXPECT_FALSE(m->enabled());

    Transform* body = root->transform()->Find("Body");
    Transform* head = root->transform()->Find("Body/Head");
    ASSERT_TRUE(body && head);
    EXPECT_EQ(m->target.Get(), head);
    EXPECT_TRUE(m->targetAtAwake) << "references were resolved after Awake";
    EXPECT_EQ(m->buddy.Get(), body->gameObject()->GetComponent<Mover>());
    EXPECT_EQ(m->owner.Get(), root);
    EXPECT_EQ(body->GetComponent<Mover>()->target.Get(), head);
    EXPECT_NEAR(body->localEulerAngles().y, 90, 1e-3);
    EXPECT_TRUE(head->GetComponent<Marker>());
    Transform* hidden = root->transform()->Find("Body/Hidden");
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
    EXPECT_EQ(hidden->GetComponent<Mover>()->hpAtAwake, -1) << "inactive child was woken";
    EXPECT_TRUE(root->activeInHierarchy());
}

// Guards against the JSON form of a template losing any part of the tree or its fields.
TEST_F(TemplateTest, JsonTemplateFromBundleInstantiates) {
    auto bytes = BundleWriter::Write({{"UI/Panel", AssetKind::Template, test::Bytes(kPanelJson)}},
                                     BundleCompression::LZ4Runtime);
    AssetBundle* b = AssetBundle::LoadFromMemory(bytes);
    auto* tmpl = b->LoadAsset<GameObjectTemplate>("Panel");
    ASSERT_TRUE(tmpl);
    EXPECT_EQ(tmpl->name(), "Panel");
    CheckPanel(tmpl->Instantiate());
    // A second copy is independent of the first.
    GameObject* second = GameObjectTemplate::Instantiate(tmpl);
    second->GetComponent<Mover>()->hp = 99;
    EXPECT_EQ(tmpl->Instantiate()->GetComponent<Mover>()->hp, 7);
}

// Guards against templates built in code (the built-in views) behaving differently from JSON ones.
TEST_F(TemplateTest, CodeBuiltTemplateInstantiatesUnderParent) {
    TemplateNode root;
    root.name = "View";
    root.AddComponent("Mover")
        .Set("m_Hp", 4)
        .Set("m_Target", FieldValue::Ref("tips"))
        .Set("m_Tint", Color::red());
    root.AddChild("tips").AddComponent("Marker");
    auto* tmpl = GameObjectTemplate::Create(std::move(root));
    GameObject* parent = GameObject::Create("Canvas");
    parent->transform()->set_localPosition(Vector3(10, 0, 0));
    GameObject* view = tmpl->Instantiate(parent->transform());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->transform()->parent(), parent->transform());
    EXPECT_EQ(view->transform()->position(), Vector3(10, 0, 0));
    auto* m = view->GetComponent<Mover>();
    EXPECT_EQ(m->hpAtAwake, 4);
    EXPECT_EQ(m->target.Get(), view->transform()->Find("tips"));
    EXPECT_TRUE(m->tint.Equals(Color::red()));
}

// Guards against an unknown type, field or mistyped value aborting the whole build.
TEST_F(TemplateTest, UnknownTypesAndBadValuesAreSkipped) {
    test::LogCapture log;
    TemplateNode root;
    root.AddComponent("NoSuchComponent");
    root.AddComponent("Mover")
        .Set("m_Nope", 1)
        .Set("m_Hp", "seven")
        .Set("m_Small", 300)
        .Set("m_Speed", 1.5)
        .Set("m_Target", FieldValue::Ref("missing/child"))
        .Set("m_Offset", std::vector<double>{1, 2});
    GameObject* go = GameObjectTemplate::Create(std::move(root))->Instantiate();
    ASSERT_TRUE(go);
    auto* m = go->GetComponent<Mover>();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->hp, 0);
    EXPECT_EQ(m->small, 0);
    EXPECT_FLOAT_EQ(m->speed, 1.5f);
    EXPECT_FALSE(m->target);
    EXPECT_TRUE(log.Has("NoSuchComponent"));
    EXPECT_TRUE(log.Has("m_Nope"));
    EXPECT_TRUE(log.Has("m_Hp"));
    EXPECT_TRUE(log.Has("m_Small"));
    EXPECT_TRUE(log.Has("m_Target"));
    EXPECT_TRUE(log.Has("m_Offset"));
}

// Guards against malformed template JSON giving a half-read template (or overflowing the stack).
TEST_F(TemplateTest, MalformedJsonIsRefused) {
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += R"({"children":[)";
    deep += "{}";
    for (int i = 0; i < 200; ++i) deep += "]}";
    const std::string cases[] = {
        "",
        "[]",
        "{",
        R"({"name": 5})",
        R"({"components": [{"fields": {}}]})",
        R"({"components": [{"type": "Mover", "fields": {"m_Hp": {"x": 1}}}]})",
        R"({"components": [{"type": "Mover", "fields": {"m_V": [1, {"x": 1}]}}]})",
        R"({"position": [1, 2]})",
        R"({"layer": 40})",
        R"({"children": {}})",
        deep,
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(TemplateJson::Parse(c, &error)) << c.substr(0, 60);
        EXPECT_FALSE(error.empty());
    }
    EXPECT_TRUE(TemplateJson::Parse("{}"));
    test::LogCapture log;
    AssetBundle* b = AssetBundle::LoadFromMemory(BundleWriter::Write(
        {{"bad", AssetKind::Template, test::Bytes("{")}}, BundleCompression::Uncompressed));
    EXPECT_EQ(b->LoadAsset("bad"), nullptr);
    EXPECT_EQ(log.errors.size(), 1u);
}

// Guards against instantiating a destroyed template (a script may hold one past its bundle).
TEST_F(TemplateTest, DestroyedTemplateGivesNone) {
    Ref<GameObjectTemplate> tmpl(GameObjectTemplate::Create(TemplateNode{}));
    Object::DestroyImmediate(tmpl.Get());
    test::LogCapture log;
    EXPECT_EQ(GameObjectTemplate::Instantiate(tmpl.Get()), nullptr);
    EXPECT_EQ(log.errors.size(), 1u);
}

}  // namespace
}  // namespace vessa
