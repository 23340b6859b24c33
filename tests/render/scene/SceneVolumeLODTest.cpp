// The scene LOD driver and its volumes, frame by frame on the manual clock: the pass budget and the
// still-camera rule, the cross-fade sequence and its end, the instant switch at maximum shader level
// 200, the pool of cross-fade copies (reuse, copies lent at disable, copies of destroyed entries) and
// the role going away in the middle of a pass.
#include "render/scene/SceneVolumeLOD.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/RenderLedger.h"
#include "engine/assets/Shader.h"
#include "render/scene/GrassInstanceVolume.h"
#include "render/scene/LodMaterial.h"
#include "render/scene/LodVolume.h"
#include "render/scene/SceneVolumeChild.h"
#include "render/scene/SplashInstanceVolume.h"
#include "tests/render/scene/SceneLodTestUtil.h"

namespace {

using vessa::GameObject;
using vessa::Material;
using vessa::RenderLedger;
using vessa::RenderResourceKind;
using vessa::Vector3;

struct Entry {
    LodVolume* volume;
    LodMaterial* material;
    vessa::MeshRenderer* renderer;
};

class SceneVolumeLODTest : public lodtest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        near_ = lodtest::NewMaterial("Near");
        far_ = lodtest::NewMaterial("Far");
        auto* cam = GameObject::Create("SceneCamera");
        camera = cam->AddComponent<vessa::Camera>();
        driver = cam->AddComponent<SceneVolumeLOD>();
    }
    void TearDown() override {
        vessa::Shader::set_globalMaximumLOD(savedMaxLod_);
        PlayerTest::TearDown();
    }
    // A volume of size 20 at (0, 0, z) with one entry; 100 units away it is below every threshold.
    Entry AddVolume(float z, bool crossFade = false) {
        auto* go = GameObject::Create("Volume" + std::to_string(driver->lodVolumes.size()));
        go->transform()->set_position({0, 0, z});
        auto* v = go->AddComponent<LodVolume>();
        v->size = 20;
        v->crossFade = crossFade;
        vessa::MeshRenderer* r = lodtest::NewRenderer("Part", go->transform());
        r->set_sharedMaterial(near_);
        auto* m = r->gameObject()->AddComponent<LodMaterial>();
        m->meshRenderer = r;
        m->lodMat1 = near_;
        m->lodMat2 = far_;
        v->lodMaterials.emplace_back(m);
        driver->lodVolumes.emplace_back(v);
        return {v, m, r};
    }
    static int Off(const std::vector<Entry>& es) {
        int n = 0;
        for (auto& e : es) n += e.renderer->enabled() ? 0 : 1;
        return n;
    }
    // Frames until the first pass has begun (the routine waits 1 s first).
    void UntilFirstPass(const std::vector<Entry>& es) {
        for (int i = 0; i < 60 && Off(es) == 0; ++i) Frames(1);
        ASSERT_GT(Off(es), 0);
    }
    float Fade(const Entry& e) { return e.material->crossMaterial->GetFloat(LodMaterial::LodFadeId()); }

    vessa::Camera* camera = nullptr;
    SceneVolumeLOD* driver = nullptr;
    Material* near_ = nullptr;
    Material* far_ = nullptr;
    int savedMaxLod_ = vessa::Shader::globalMaximumLOD();
};

// Guards against a pass taking more (or fewer) than step + 1 indexes a frame, and against passes
// running while the camera stands still: moving volumes alone changes nothing until the camera moves.
TEST_F(SceneVolumeLODTest, PassBudgetAndStillCamera) {
    std::vector<Entry> es;
    for (int i = 0; i < 20; ++i) es.push_back(AddVolume(100));
    UntilFirstPass(es);
    EXPECT_EQ(Off(es), 6);
    Frames(1);
    EXPECT_EQ(Off(es), 12);
    Frames(1);
    EXPECT_EQ(Off(es), 18);
    Frames(1);
    EXPECT_EQ(Off(es), 20);

    // Still camera: a volume brought next to it keeps its level.
    es[0].volume->transform()->set_position({0, 0, 1});
    Frames(30);
    EXPECT_FALSE(es[0].renderer->enabled());
    EXPECT_EQ(es[0].volume->lastLod, 2);
    // A turn of the camera starts a pass; the volume comes back to level 0.
    camera->transform()->set_rotation(vessa::Quaternion::Euler(0, 10, 0));
    Frames(2);
    EXPECT_TRUE(es[0].renderer->enabled());
    EXPECT_EQ(es[0].volume->lastLod, 0);
    EXPECT_EQ(es[0].renderer->sharedMaterial(), near_);
}

// Guards against a fade that jumps, rounds halves up (0.25 must show 0.2), or keeps the copy past
// 1.0 s; and against the first change fading (it is applied at once and clears isFirst).
TEST_F(SceneVolumeLODTest, CrossFadeSequenceAtThirtyFramesASecond) {
    Entry e = AddVolume(5, true);  // level 0 at first: nothing changes, isFirst stays
    Frames(45);
    EXPECT_TRUE(e.volume->isFirst);
    EXPECT_EQ(e.renderer->sharedMaterial(), near_);

    // First change (to 2) is applied at once.
    e.volume->transform()->set_position({0, 0, 100});
    camera->transform()->set_position({0, 0.01f, 0});
    Frames(2);
    EXPECT_FALSE(e.volume->isFirst);
    EXPECT_FALSE(e.renderer->enabled());
    EXPECT_FALSE(e.material->crossMaterial);

    // Back to 0: a fade in from 0 towards 0.9 over 0.4 s; the renderer is switched on for it.
    e.volume->transform()->set_position({0, 0, 5});
    camera->transform()->set_position({0, 0.02f, 0});
    Frames(1);
    ASSERT_EQ(e.volume->crossMode, LodVolume::CrossMode::FadeIn);
    std::vector<float> in;
    for (int i = 0; i < 14; ++i) {
        Frames(1);
        in.push_back(Fade(e));
    }
    EXPECT_TRUE(e.renderer->enabled());
    EXPECT_EQ(e.renderer->sharedMaterial(), e.material->crossMaterial.Get());
    EXPECT_TRUE(e.material->crossMaterial->IsKeywordEnabled("LOD_FADE_CROSSFADE"));
    std::vector<float> expectIn = {0.1f, 0.2f, 0.2f, 0.3f, 0.4f, 0.4f, 0.5f,
                                   0.6f, 0.7f, 0.8f, 0.8f, 0.9f, 0.9f, 0.9f};
    EXPECT_EQ(in, expectIn);
    // 1.0 s after the start the level's own look replaces the copy, which goes back to the pool.
    Frames(17);
    EXPECT_EQ(e.volume->crossMode, LodVolume::CrossMode::None);
    EXPECT_EQ(e.renderer->sharedMaterial(), near_);
    EXPECT_FALSE(e.material->crossMaterial);
    EXPECT_EQ(driver->pooledCount(), 1u);

    // Out to 2: 1.0 down to 0; n = 9 frames gives exactly 0.25, shown as 0.2 (halves to even).
    e.volume->transform()->set_position({0, 0, 100});
    camera->transform()->set_position({0, 0.03f, 0});
    Frames(1);
    ASSERT_EQ(e.volume->crossMode, LodVolume::CrossMode::FadeOut);
    std::vector<float> out;
    for (int i = 0; i < 13; ++i) {
        Frames(1);
        out.push_back(Fade(e));
    }
    std::vector<float> expectOut = {0.9f, 0.8f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f,
                                    0.3f, 0.2f, 0.2f, 0.1f, 0.0f, 0.0f};
    EXPECT_EQ(out, expectOut);
    EXPECT_EQ(driver->pooledCount(), 0u);  // the pooled copy was lent again
    Frames(18);
    EXPECT_FALSE(e.renderer->enabled());
    EXPECT_EQ(driver->pooledCount(), 1u);
    EXPECT_EQ(RenderLedger::Count(RenderResourceKind::Material, "SceneVolumeLOD"), 1);
}

// Guards against fades on low-end devices: at global maximum shader level 200 every change is
// applied at once, with no copy made.
TEST_F(SceneVolumeLODTest, MaximumShaderLevel200SwitchesAtOnce) {
    vessa::Shader::set_globalMaximumLOD(200);
    Entry e = AddVolume(100, true);
    Frames(45);
    ASSERT_FALSE(e.renderer->enabled());
    e.volume->transform()->set_position({0, 0, 5});
    camera->transform()->set_position({0, 0.01f, 0});
    Frames(2);
    EXPECT_EQ(e.volume->crossMode, LodVolume::CrossMode::None);
    EXPECT_TRUE(e.renderer->enabled());
    EXPECT_EQ(e.renderer->sharedMaterial(), near_);
    EXPECT_EQ(RenderLedger::Count(RenderResourceKind::Material, "SceneVolumeLOD"), 0);
}

// Guards against leaks of the pool: copies are reused, a disable destroys the pooled ones but not
// those lent out (they stay on their renderers and start a new pool when they come back), an entry
// destroyed with a copy gives it back (or destroys it once the driver is gone), and in the end the
// ledger holds no copy.
TEST_F(SceneVolumeLODTest, PoolReuseDisableAndDestroyedEntries) {
    auto copies = [] { return RenderLedger::Count(RenderResourceKind::Material, "SceneVolumeLOD"); };
    Material* a = driver->SpawnMaterial(far_);
    Material* b = driver->SpawnMaterial(far_);
    EXPECT_NE(a, b);
    driver->DespawnMaterial(far_, a);
    driver->DespawnMaterial(far_, a);  // twice: still listed once
    EXPECT_EQ(driver->pooledCount(), 1u);
    EXPECT_EQ(driver->SpawnMaterial(far_), a);
    EXPECT_EQ(copies(), 2);
    driver->DespawnMaterial(far_, a);
    driver->DespawnMaterial(far_, b);

    // Two entries mid-fade when the driver is disabled.
    Entry e1 = AddVolume(100, true), e2 = AddVolume(100, true);
    Frames(45);
    for (Entry* e : {&e1, &e2}) e->volume->transform()->set_position({0, 0, 5});
    camera->transform()->set_position({0, 0.01f, 0});
    Frames(3);
    ASSERT_TRUE(e1.material->crossMaterial && e2.material->crossMaterial);
    EXPECT_EQ(driver->pooledCount(), 0u);  // both pooled copies were lent again
    EXPECT_EQ(copies(), 2);
    driver->set_enabled(false);
    EXPECT_EQ(copies(), 2);  // lent: they stay with their entries
    EXPECT_EQ(e1.renderer->sharedMaterial(), e1.material->crossMaterial.Get());

    // e2's entry is destroyed while it holds its copy: the copy goes back to the (disabled) driver.
    GameObject* e2Part = e2.material->gameObject();
    vessa::Object::Destroy(e2Part);
    Frames(1);
    EXPECT_EQ(driver->pooledCount(), 1u);
    // e1's fade ends: its copy comes back too.
    Frames(40);
    EXPECT_FALSE(e1.material->crossMaterial);
    EXPECT_EQ(driver->pooledCount(), 2u);
    driver->set_enabled(true);
    driver->set_enabled(false);
    EXPECT_EQ(copies(), 0);

    // With the driver gone, an entry's copy is destroyed with the entry.
    driver->set_enabled(true);
    e1.volume->transform()->set_position({0, 0, 100});
    camera->transform()->set_position({0, 0.02f, 0});
    Frames(50);
    e1.volume->transform()->set_position({0, 0, 5});
    camera->transform()->set_position({0, 0.03f, 0});
    Frames(3);
    ASSERT_TRUE(e1.material->crossMaterial);
    vessa::Object::Destroy(driver);
    Frames(1);
    EXPECT_EQ(copies(), 1);
    vessa::Object::Destroy(e1.material);
    Frames(2);  // the entry goes at the end of one frame, the copy it destroys at the end of the next
    EXPECT_EQ(copies(), 0);
}

// Guards against a pass that goes on measuring from a destroyed role: the pass ends, the camera
// pose is stored, and the remaining volumes wait for the next camera move, which measures from the
// camera's own object.
TEST_F(SceneVolumeLODTest, RoleDestroyedMidPass) {
    std::vector<Entry> es;
    for (int i = 0; i < 12; ++i) es.push_back(AddVolume(5));  // near the camera: level 0
    auto* role = GameObject::Create("Role");
    role->transform()->set_position({0, 0, 500});  // seen from the role every volume is far
    driver->SetRole(role);
    UntilFirstPass(es);
    EXPECT_EQ(Off(es), 6);
    vessa::Object::DestroyImmediate(role);
    Frames(5);
    EXPECT_EQ(Off(es), 6);
    EXPECT_FALSE(driver->roleRef);
    camera->transform()->set_position({0, 0.01f, 0});
    Frames(3);
    EXPECT_EQ(Off(es), 0);  // from the camera every volume is near
}

// Guards against losing the driver's own entries or the children's order when merging, and against
// merging inactive children; a second merge appends the children again (kept as it always was).
TEST_F(SceneVolumeLODTest, UpdateChildDataMerges) {
    Entry own = AddVolume(5);
    auto* piece = GameObject::Create("Piece");
    auto* child = piece->AddComponent<SceneVolumeChild>();
    auto* other = GameObject::Create("Other")->AddComponent<LodVolume>();
    child->lodVolumes.emplace_back(other);
    auto* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<SceneVolumeChild>()->lodVolumes.emplace_back(other);
    hidden->SetActive(false);
    driver->UpdateChildData();
    ASSERT_EQ(driver->lodVolumes.size(), 2u);
    EXPECT_EQ(driver->lodVolumes[0].Get(), own.volume);
    EXPECT_EQ(driver->lodVolumes[1].Get(), other);
    driver->UpdateChildData();
    EXPECT_EQ(driver->lodVolumes.size(), 3u);
}

// Guards against the grass sets and splashes being evaluated the wrong way: dense grass gets the
// frustum (out of view it records level 2 and draws nothing), low grass and splashes get no planes
// and draw out of view too; UpdateGrassRoot switches the sets by their parent objects and forces a
// pass; splashes switched on wait for the next camera move.
TEST_F(SceneVolumeLODTest, GrassSetsAndSplashes) {
    camera->transform()->set_position({0, 1, 0});
    auto grass = [](const char* parent, float z) {
        auto* root = vessa::GameObject::Find(parent);
        if (!root) root = GameObject::Create(parent);
        auto* go = GameObject::Create("G");
        go->transform()->SetParent(root->transform(), false);
        go->transform()->set_position({0, 1, z});
        auto* g = go->AddComponent<GrassInstanceVolume>();
        g->size = 20;
        g->bounds = vessa::Bounds({0, 1, z}, {2, 2, 2});
        return g;
    };
    auto* inView = grass("Dense", 10);
    auto* behind = grass("Dense", -10);
    auto* low = grass("Low", -10);
    driver->grassInstanceVolumes = {inView, behind};
    driver->grassInstanceLowVolumes = {low};
    auto* splash = GameObject::Create("S")->AddComponent<SplashInstanceVolume>();
    splash->transform()->set_position({0, 1, -10});
    splash->size = 20;
    driver->splashInstanceVolumes = {splash};
    driver->UpdateGrassRoot();
    EXPECT_FALSE(GameObject::Find("Low"));  // deactivated: Find sees active objects only
    Frames(45);
    EXPECT_TRUE(inView->drawInstanced);
    EXPECT_EQ(inView->lastLod, 0);
    EXPECT_FALSE(behind->drawInstanced);
    EXPECT_EQ(behind->lastLod, 2);
    EXPECT_FALSE(splash->drawInstanced);  // splashes are off

    driver->UpdateSplashShow(true);
    Frames(5);
    EXPECT_FALSE(splash->drawInstanced);  // the camera stood still

    driver->showGrass = false;
    driver->UpdateGrassRoot();  // forces a pass: the low set is evaluated without planes
    EXPECT_FALSE(inView->drawInstanced);
    EXPECT_TRUE(low->gameObject()->activeInHierarchy());
    EXPECT_FALSE(inView->gameObject()->activeInHierarchy());
    Frames(2);
    EXPECT_TRUE(low->drawInstanced);
    EXPECT_EQ(low->lastLod, 0);
    EXPECT_TRUE(splash->drawInstanced);  // this pass evaluated the splashes too
}

// Guards against a fade that resumes from where the last one was: going to level 2 and back before
// 1.0 s restarts as a fade in from 0; a change between levels 0 and 1 during a fade applies the level
// at once and gives the copy back.
TEST_F(SceneVolumeLODTest, FadesRestartAndStopOnZeroOneChanges) {
    Entry e = AddVolume(5, true);
    driver->lodVolumes.clear();  // driven by hand here, not by the pass
    e.volume->sceneLod = driver;
    e.volume->isFirst = false;
    e.volume->SetLODS(2);
    Frames(6);
    ASSERT_TRUE(e.material->crossMaterial);
    EXPECT_FLOAT_EQ(Fade(e), 0.5f);
    e.volume->SetLODS(0);
    EXPECT_EQ(e.volume->crossMode, LodVolume::CrossMode::FadeIn);
    Frames(1);
    EXPECT_FLOAT_EQ(Fade(e), 0.1f);  // from 0 again
    e.volume->SetLODS(1);
    EXPECT_EQ(e.volume->crossMode, LodVolume::CrossMode::None);
    EXPECT_FALSE(e.material->crossMaterial);
    EXPECT_EQ(e.renderer->sharedMaterial(), far_);
    EXPECT_EQ(driver->pooledCount(), 1u);
}

}  // namespace
