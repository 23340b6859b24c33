// The model LOD manager and volumes: the renderer walk per part (with the fallback to renderer 0
// only when the part's own level renderer is missing), UI-layer and forced levels, the budget that
// counts recomputations only, one pass after a disable and enable, and the manager kept across a
// scene load.
#include "render/scene/ModelLodManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/LayerMask.h"
#include "engine/render/RenderSettings.h"
#include "render/scene/ModelLodVolume.h"
#include "tests/render/scene/SceneLodTestUtil.h"

namespace {

using vessa::GameObject;
using vessa::Renderer;

class ModelLodTest : public lodtest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        vessa::LayerMask::ResetForTests();
        vessa::LayerMask::SetLayerName(8, "UI3D");
        auto* cam = GameObject::Create("Main");
        cam->set_tag("MainCamera");
        camera = cam->AddComponent<vessa::Camera>();
    }
    void TearDown() override {
        vessa::LayerMask::ResetForTests();
        PlayerTest::TearDown();
    }
    // A model with one part of `renderers` renderers, at distance z from the camera.
    ModelLodVolume* NewModel(const std::string& name, float z, int renderers = 3) {
        auto* go = GameObject::Create(name);
        go->transform()->set_position({0, 0, z});
        ModelLodMesh part;
        for (int i = 0; i < renderers; ++i)
            part.renders.emplace_back(lodtest::NewRenderer(name + std::to_string(i), go->transform()));
        auto* v = go->AddComponent<ModelLodVolume>();
        v->lodList.push_back(part);
        v->Size = 2;
        v->MaxLod = 2;
        v->lastLod = -1;  // so that the start's SetLODS(0) switches the renderers to level 0
        return v;
    }
    static std::string Shown(const ModelLodVolume* v) {
        std::string s;
        for (auto& part : v->lodList) {
            for (auto& r : part.renders) s += !r ? '-' : r->enabled() ? '1' : '0';
            s += ' ';
        }
        return s;
    }
    vessa::Camera* camera = nullptr;
};

// Guards against the old walk, which fell back to renderer 0 at the first missing index and left
// later renderers alone (parts [r0, r1, -, r3] at level 2 drew r0 and r1): now only the part's own
// level renderer is on, renderer 0 stands in only when that one is missing, and the others are off.
TEST_F(ModelLodTest, RendererWalkTable) {
    struct Row {
        std::vector<bool> present;  // which renderers of the part exist
        int lod;
        std::string shown;
    } rows[] = {
        {{true, true, true}, 1, "010 "},
        {{true, true, true}, 2, "001 "},
        {{true, true, true}, 5, "001 "},  // fewer renderers than the level: the last one
        {{true, true, false, true}, 2, "10-0 "},
        {{true, true, false, true}, 3, "00-1 "},
        {{true, true, false, true}, 1, "01-0 "},
        {{false, true, true}, 0, "-00 "},  // level renderer and renderer 0 missing: nothing drawn
        {{false, true, true}, 2, "-01 "},
        {{true}, 2, "1 "},
    };
    int i = 0;
    for (const Row& r : rows) {
        auto* v = NewModel("M" + std::to_string(i), 100, 0);
        ModelLodMesh part;
        for (size_t j = 0; j < r.present.size(); ++j) {
            Renderer* rend = lodtest::NewRenderer("R", v->transform());
            rend->set_enabled(true);
            part.renders.emplace_back(r.present[j] ? rend : nullptr);
        }
        v->lodList = {part};
        v->lastLod = -1;
        v->SetLODS(r.lod);
        EXPECT_EQ(Shown(v), r.shown) << "row " << i;
        ++i;
    }
}

// Guards against UI models taking distance levels, forced levels not reaching every model, a
// volume's own ForceLod being overridden, and SetForceLod(-1) snapping levels back before a move.
TEST_F(ModelLodTest, UiLayersAndForcedLevels) {
    auto* near = NewModel("Near", 5);
    auto* ui = NewModel("Ui", 500);
    ui->gameObject()->set_layer(5);  // "UI"
    auto* ui3d = NewModel("Ui3d", 500);
    ui3d->gameObject()->set_layer(8);
    auto* held = NewModel("Held", 5);
    auto* mgr = ModelLodManager::Instance();
    EXPECT_EQ(mgr->ignoreMask, (1 << 5) | (1 << 8));
    Frames(40);
    EXPECT_EQ(near->lastLod, 0);  // h = 5 * 2 / 5 = 2
    EXPECT_EQ(Shown(ui), "100 ");
    EXPECT_EQ(Shown(ui3d), "100 ");

    held->ForceLod(2);
    mgr->SetForceLod(1);
    Frames(2);
    EXPECT_EQ(Shown(near), "010 ");
    EXPECT_EQ(Shown(ui), "100 ");
    EXPECT_EQ(Shown(held), "001 ");
    held->DisableForceLod();
    EXPECT_EQ(Shown(held), "001 ");

    mgr->SetForceLod(-1);
    Frames(3);
    EXPECT_EQ(Shown(near), "010 ");  // nothing moved: still 1
    near->transform()->set_position({0, 0, 5.2f});
    Frames(2);
    EXPECT_EQ(Shown(near), "100 ");
    EXPECT_EQ(Shown(held), "001 ");  // it did not move and the camera stood still
    camera->transform()->set_position({0, 0.01f, 0});
    Frames(2);
    EXPECT_EQ(Shown(held), "100 ");
}

// Guards against a missing layer name becoming layer 31: without "UI3D" defined, a model on layer
// 31 takes distance levels like any other.
TEST_F(ModelLodTest, UndefinedLayerNameAddsNothing) {
    vessa::LayerMask::ResetForTests();
    auto* v = NewModel("Far", 500);
    v->gameObject()->set_layer(31);
    EXPECT_EQ(ModelLodManager::Instance()->ignoreMask, 1 << 5);
    Frames(40);
    EXPECT_EQ(Shown(v), "001 ");
}

// Guards against the budget counting forced or skipped volumes, and against a disable and enable
// starting a second routine (two passes a frame): 20 moved volumes take 6, 6, 6, 2 a frame.
TEST_F(ModelLodTest, BudgetAndOneRoutineAfterDisableEnable) {
    std::vector<ModelLodVolume*> vs;
    for (int i = 0; i < 20; ++i) vs.push_back(NewModel("V" + std::to_string(i), 500));
    auto* mgr = ModelLodManager::Instance();
    Frames(40);
    auto far = [&] {
        int n = 0;
        for (auto* v : vs) n += v->lastLod == 2;
        return n;
    };
    ASSERT_EQ(far(), 20);
    mgr->set_enabled(false);
    mgr->set_enabled(true);
    Frames(40);  // past a second routine's first wait, were there one
    for (auto* v : vs) v->transform()->set_position({0, 0, 5});
    Frames(1);
    const int first = 20 - far();
    EXPECT_EQ(first, 6);
    Frames(1);
    EXPECT_EQ(20 - far(), 12);
    Frames(1);
    EXPECT_EQ(20 - far(), 18);
    // Deactivating the object stops the routine; activating starts a new one.
    mgr->gameObject()->SetActive(false);
    EXPECT_TRUE(mgr->routine().IsDone());
    mgr->gameObject()->SetActive(true);
    EXPECT_FALSE(mgr->routine().IsDone());
}

// Guards against the manager being lost (and its list with it) when a scene loads, and a volume
// registered twice.
TEST_F(ModelLodTest, SceneLoadKeepsTheManager) {
    vessa::SceneManager::RegisterScene("Next", [] { GameObject::Create("NextCam"); });
    auto* v = NewModel("Kept", 5);
    vessa::Object::DontDestroyOnLoad(v->gameObject());
    auto* mgr = ModelLodManager::Instance();
    mgr->AddVolume(v);
    EXPECT_EQ(mgr->lodVolumes.size(), 1u);
    vessa::SceneManager::LoadScene("Next");
    Frames(2);
    EXPECT_EQ(ModelLodManager::Instance(), mgr);
    EXPECT_EQ(GameObject::Find("ModelLodManager"), mgr->gameObject());
    EXPECT_EQ(mgr->lodVolumes.size(), 1u);
    EXPECT_FALSE(mgr->mCamera);  // the old camera went with its scene
}

}  // namespace
