// Afterimages and the spring-bone helpers: the snapshot cadence and lifetime, the draw window, the
// linear fade, switching itself off, a missing ghost shader, SetEnable's two cases, snapshots of a
// destroyed renderer, the model variant's placement; collider-path linking, ShowBone and the update
// gate, and the random wind.
#include "render/scene/MoveGhostEffect.h"

#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/time/Time.h"
#include "render/scene/DynamicBoneSetting.h"
#include "render/scene/DynamicRandomWind.h"
#include "render/scene/ModelGhostEffect.h"
#include "render/scene/SpringBone.h"
#include "tests/render/scene/ShadowTestFixture.h"

namespace {

using namespace scenetest;
using Game::Vek::ModelGhostEffect;
using Game::Vek::MoveGhostEffect;
using vessa::RenderLedger;
using vessa::RenderResourceKind;

constexpr const char* kGhost = "Custom/Character/zt_character_ghost";

class GhostTest : public ShadowTestFixture {
protected:
    void SetUp() override {
        ShadowTestFixture::SetUp();
        skin = MakeShader("Test/Skin");
        main = MakeCamera("Main", Vector3(0, 5, -10), Vector3(0, 0, 0));
        hero = GameObject::Create("Hero");
    }
    void RegisterGhostShader() { MakeShader(kGhost, {"_Color"}, {"_Alpha", "_Multiple"}); }
    vessa::SkinnedMeshRenderer* AddBody(const std::string& name) {
        GameObject* body = GameObject::Create(name);
        body->transform()->SetParent(hero->transform(), false);
        auto* r = body->AddComponent<vessa::SkinnedMeshRenderer>();
        r->set_sharedMesh(BoxMesh(name, Vector3(1, 2, 1)));
        r->set_sharedMaterial(Object::New<vessa::Material>(skin));
        return r;
    }
    MoveGhostEffect* MakeGhost() {
        AddBody("Body");
        return hero->AddComponent<MoveGhostEffect>();
    }
    void MoveBy(float x) {
        hero->transform()->set_position(hero->transform()->position() + Vector3(x, 0, 0));
    }
    int GhostDraws() const {
        const vessa::CameraRenderRecord* rec = RecordOf(main);
        int n = 0;
        if (rec)
            for (auto& d : rec->immediateDraws) n += d.shader == kGhost;
        return n;
    }
    static int Made(RenderResourceKind kind, const char* maker = "MoveGhostEffect") {
        return RenderLedger::Count(kind, maker);
    }
    vessa::Shader* skin = nullptr;
    vessa::Camera* main = nullptr;
    GameObject* hero = nullptr;
};

// Guards against snapshots taken on every frame rather than every bakeDistance, living past keepTime,
// and piling up.
TEST_F(GhostTest, SnapshotCadenceAndLifetime) {
    RegisterGhostShader();
    MoveGhostEffect* g = MakeGhost();
    EXPECT_FALSE(g->enabled()) << "off when created";
    g->SetEnable(true);
    std::vector<int> snapshotFrames;
    for (int f = 1; f <= 8; ++f) {
        MoveBy(0.5f);
        Frame(0.05);
        if (!g->snapshots().empty() && g->snapshots().back().time == 0) snapshotFrames.push_back(f);
        EXPECT_LE(g->snapshots().size(), 2u);
        EXPECT_EQ(Made(RenderResourceKind::Mesh), static_cast<int>(g->snapshots().size()));
    }
    EXPECT_EQ(snapshotFrames, (std::vector<int>{2, 4, 6, 8}));
    const auto& s = g->snapshots().back();
    EXPECT_EQ(s.material->GetColor("_Color"), vessa::Color(1, 247 / 255.0f, 177 / 255.0f, 100 / 255.0f));
    EXPECT_FLOAT_EQ(s.material->GetFloat("_Multiple"), 1);

    g->SetEnable(false);
    EXPECT_TRUE(g->snapshots().empty());
    EXPECT_EQ(Made(RenderResourceKind::Mesh), 0);
    EXPECT_EQ(Made(RenderResourceKind::Material), 0);
}

// Guards against drawing snapshots that sit inside or far from the body, and against drawing a
// snapshot in the frame it was taken.
TEST_F(GhostTest, DrawWindow) {
    RegisterGhostShader();
    MoveGhostEffect* g = MakeGhost();
    g->keepTime = 10;
    g->SetEnable(true);
    MoveBy(1);
    Frame(0.05);
    ASSERT_EQ(g->snapshots().size(), 1u);
    EXPECT_EQ(GhostDraws(), 0);
    g->bRecordMove = false;
    for (auto [distance, drawn] : std::vector<std::pair<float, int>>{{0.3f, 0}, {2, 1}, {8, 0}, {7, 1}}) {
        hero->transform()->set_position(Vector3(1 + distance, 0, 0));
        Frame(0.05);
        EXPECT_EQ(GhostDraws(), drawn) << "at " << distance;
    }
    EXPECT_EQ(g->snapshots().size(), 1u) << "bRecordMove off: no new snapshots, old ones still draw";
}

// Guards against a wrong fade (alpha 0.5 half-way through the lifetime) and the draw not carrying it.
TEST_F(GhostTest, LinearFade) {
    RegisterGhostShader();
    MoveGhostEffect* g = MakeGhost();
    g->drawNearDistance = 0;
    g->SetEnable(true);
    MoveBy(1);
    Frame(0.05);
    Frame(0.05);
    Frame(0.05);
    ASSERT_EQ(g->snapshots().size(), 1u);
    vessa::Material* m = g->snapshots()[0].material.Get();
    EXPECT_FLOAT_EQ(m->GetFloat("_Alpha"), 0.5f);
    const vessa::CameraRenderRecord* rec = RecordOf(main);
    ASSERT_NE(rec, nullptr);
    ASSERT_EQ(rec->immediateDraws.size(), 1u);
    EXPECT_EQ(rec->immediateDraws[0].materialId, m->GetInstanceID());
    EXPECT_EQ(rec->immediateDraws[0].material->values.at(vessa::Shader::PropertyToID("_Alpha")),
              vessa::ShaderValue(0.5f));
}

// Guards against a still character keeping the effect on, and against SetEnable(true) on a running
// effect dropping its snapshots.
TEST_F(GhostTest, SwitchesItselfOffAndSetEnableTwice) {
    RegisterGhostShader();
    MoveGhostEffect* g = MakeGhost();
    g->SetEnable(true);
    for (int f = 1; f <= 3; ++f) Frame(0.125);
    EXPECT_TRUE(g->enabled());
    Frame(0.125);
    EXPECT_FALSE(g->enabled()) << "no snapshot for 0.5 s";

    g->SetEnable(true);
    MoveBy(1);
    Frame(0.05);
    ASSERT_EQ(g->snapshots().size(), 1u);
    g->SetEnable(true);
    EXPECT_EQ(g->snapshots().size(), 1u) << "the second call only resets the timers and lastPos";
    Frame(0.05);
    EXPECT_EQ(g->snapshots().size(), 1u) << "lastPos is the current position: no new snapshot";
    g->SetEnable(false);
    g->SetEnable(false);
    EXPECT_FALSE(g->enabled());
}

// Guards against building shader-less materials on every dash frame while the ghost shader's bundle
// is not loaded, and against switching the effect off at once (it still ends on its timer).
TEST_F(GhostTest, MissingShaderSkipsSnapshots) {
    MoveGhostEffect* g = MakeGhost();
    ASSERT_EQ(g->shader.Get(), nullptr);
    g->SetEnable(true);
    for (int f = 1; f <= 3; ++f) {
        MoveBy(1);
        Frame(0.125);
        EXPECT_TRUE(g->enabled());
        EXPECT_TRUE(g->snapshots().empty());
        EXPECT_EQ(GhostDraws(), 0);
    }
    MoveBy(1);
    Frame(0.125);
    EXPECT_FALSE(g->enabled());
    EXPECT_EQ(Made(RenderResourceKind::Material), 0);
    EXPECT_EQ(Made(RenderResourceKind::Mesh), 0);
}

// Guards against a destroyed source renderer keeping its snapshots (or breaking the others').
TEST_F(GhostTest, DestroyedRendererDropsItsSnapshots) {
    RegisterGhostShader();
    MoveGhostEffect* g = MakeGhost();
    vessa::SkinnedMeshRenderer* cape = AddBody("Cape");
    g->keepTime = 10;
    g->SetEnable(true);
    ASSERT_EQ(g->skins.size(), 2u);
    MoveBy(1);
    Frame(0.05);
    ASSERT_EQ(g->snapshots().size(), 2u);
    Object::DestroyImmediate(cape->gameObject());
    Frame(0.05);
    ASSERT_EQ(g->snapshots().size(), 1u);
    EXPECT_EQ(g->snapshots()[0].target->gameObject()->name(), "Body");
    EXPECT_EQ(Made(RenderResourceKind::Mesh), 1);
}

// Guards against the model variant using the renderer's pose when a target is set, hiding near
// snapshots, or collecting again over a list it was given.
TEST_F(GhostTest, ModelVariantPlacement) {
    MakeShader("Custom/Character/zt_character_ghost2", {"_Color"}, {"_Alpha", "_Multiple"});
    vessa::SkinnedMeshRenderer* body = AddBody("Body");
    AddBody("Extra");
    GameObject* anchor = GameObject::Create("Anchor");
    anchor->transform()->set_position(Vector3(0, 3, 0));
    hero->SetActive(false);
    auto* g = hero->AddComponent<ModelGhostEffect>();
    g->skins = {body};
    g->target = anchor->transform();
    hero->SetActive(true);
    EXPECT_TRUE(g->enabled());
    EXPECT_EQ(g->skins.size(), 1u) << "a set list is kept";
    MoveBy(1);
    Frame(0.05);
    Frame(0.05);
    const vessa::CameraRenderRecord* rec = RecordOf(main);
    ASSERT_NE(rec, nullptr);
    ASSERT_EQ(rec->immediateDraws.size(), 1u);
    EXPECT_EQ(rec->immediateDraws[0].shader, "Custom/Character/zt_character_ghost2");
    EXPECT_EQ(rec->immediateDraws[0].matrices.at(0), anchor->transform()->localToWorldMatrix());
}

class SpringBoneTest : public ShadowTestFixture {
protected:
    void TearDown() override {
        DynamicBoneSetting::canUpdate = true;
        ShadowTestFixture::TearDown();
    }
};

// Guards against filling slots that hold a collider, slots of unresolved paths, and a dead base.
TEST_F(SpringBoneTest, ColliderPathLinking) {
    GameObject* base = GameObject::Create("Model");
    GameObject* a = GameObject::Create("a");
    a->transform()->SetParent(base->transform());
    GameObject* b = GameObject::Create("b");
    b->transform()->SetParent(a->transform());
    auto* hand = b->AddComponent<SpringBoneCollider>();
    GameObject* c = GameObject::Create("c");
    c->transform()->SetParent(base->transform());
    auto* preset = GameObject::Create("Preset")->AddComponent<SpringBoneCollider>();

    auto* bone = GameObject::Create("Hair")->AddComponent<SpringBone>();
    bone->m_Colliders = {nullptr, nullptr, preset, nullptr, nullptr};
    bone->m_CollidersPath = {"a/b", "missing", "a/b", "", "c"};
    auto* setting = GameObject::Create("Setting")->AddComponent<DynamicBoneSetting>();
    setting->bones = {bone, nullptr};

    setting->UpdateBoneColliders(nullptr);
    EXPECT_EQ(bone->m_Colliders[0].Get(), nullptr);
    setting->UpdateBoneColliders(base);
    EXPECT_EQ(bone->m_Colliders[0].Get(), hand);
    EXPECT_EQ(bone->m_Colliders[1].Get(), nullptr) << "unresolved path";
    EXPECT_EQ(bone->m_Colliders[2].Get(), preset) << "a filled slot is left alone";
    EXPECT_EQ(bone->m_Colliders[3].Get(), nullptr) << "no path";
    EXPECT_EQ(bone->m_Colliders[4].Get(), nullptr) << "the object has no collider";
}

// Guards against ShowBone not setting forceUpdate, and the gate letting updates through while both
// the global switch and the bone's flag are off.
TEST_F(SpringBoneTest, ShowBoneAndTheUpdateGate) {
    auto* bone = GameObject::Create("Hair")->AddComponent<SpringBone>();
    auto* setting = GameObject::Create("Setting")->AddComponent<DynamicBoneSetting>();
    setting->bones = {bone};
    Frame();
    const int onSteps = bone->updateSteps();
    EXPECT_GE(onSteps, 2) << "frame and after-update steps";

    DynamicBoneSetting::canUpdate = false;
    Frame();
    EXPECT_EQ(bone->updateSteps(), onSteps);
    setting->ShowBone(true);
    EXPECT_TRUE(bone->forceUpdate);
    EXPECT_TRUE(bone->enabled());
    Frame();
    EXPECT_GT(bone->updateSteps(), onSteps) << "forced bones update with the global switch off";
    setting->ShowBone(false);
    EXPECT_FALSE(bone->forceUpdate);
    EXPECT_FALSE(bone->enabled());
}

// Guards against the wind blowing while off, and the gravity left set when the wind is disabled.
TEST_F(SpringBoneTest, RandomWind) {
    GameObject* model = GameObject::Create("Model");
    GameObject* hairGo = GameObject::Create("Hair");
    hairGo->transform()->SetParent(model->transform());
    auto* hair = hairGo->AddComponent<SpringBone>();
    GameObject* capeGo = GameObject::Create("Cape");
    capeGo->transform()->SetParent(model->transform());
    auto* cape = capeGo->AddComponent<SpringBone>();
    capeGo->SetActive(false);
    auto* wind = model->AddComponent<DynamicRandomWind>();
    wind->MoveSpeed = 2;
    Frame(0.3);
    Frame(0.3);
    ASSERT_EQ(wind->springBones.size(), 2u) << "inactive bones included";
    const float n = vessa::Mathf::PerlinNoise(vessa::Time::time(), 0);
    EXPECT_FLOAT_EQ(hair->m_Gravity.x, n * 0.005f * 2);
    EXPECT_FLOAT_EQ(cape->m_Gravity.x, n * 0.005f * 2);

    wind->isWindActive = false;
    for (int f = 0; f < 3; ++f) {
        hair->m_Gravity = Vector3(1, 1, 1);
        Frame(0.3);
        EXPECT_EQ(hair->m_Gravity, Vector3(0, 0, 0));
    }
    wind->isWindActive = true;
    Frame(0.3);
    wind->set_enabled(false);
    EXPECT_EQ(hair->m_Gravity, Vector3(0, 0, 0));
}

}  // namespace
