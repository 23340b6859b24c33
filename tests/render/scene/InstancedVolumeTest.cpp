// The instanced grass and splash volumes: the level/frustum state table, the start check and its
// two error lines, what one frame draws (block values, keywords, shadow mode) and the chunking of
// volumes with more instances than one instanced draw takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/RenderErrors.h"
#include "engine/assets/Texture2D.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/GeometryUtility.h"
#include "render/scene/GrassInstanceVolume.h"
#include "render/scene/LodMaterial.h"
#include "render/scene/SplashInstanceVolume.h"
#include "tests/lua/binding/BindingFixture.h"
#include "tests/render/scene/SceneLodTestUtil.h"

namespace {

using vessa::GameObject;
using vessa::Vector3;
using vessa::Vector4;

class InstancedVolumeTest : public lodtest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        vessa::SystemInfo::ResetForTests();
        cam = GameObject::Create("Cam")->AddComponent<vessa::Camera>();
        mesh = vessa::Mesh::CreateQuad();
        material = lodtest::NewMaterial("Grass");
        lightmap = vessa::Object::New<vessa::Texture2D>();
        mask = vessa::Object::New<vessa::Texture2D>();
    }
    void TearDown() override {
        vessa::SystemInfo::ResetForTests();
        PlayerTest::TearDown();
    }
    GrassInstanceVolume* NewGrass(const std::string& name, size_t instances) {
        auto* g = GameObject::Create(name)->AddComponent<GrassInstanceVolume>();
        g->grassMesh = mesh;
        g->grassMaterial = material;
        g->lightMapIndex = 0;
        g->lightmapColor = lightmap;
        g->shadowMask = mask;
        for (size_t i = 0; i < instances; ++i) {
            g->matrices.push_back(vessa::Matrix4x4::Translate({float(i), 0, 10}));
            g->lightMapScaleOffset.push_back({1, 1, float(i), 0});
        }
        g->bounds = vessa::Bounds({0, 0, 10}, {4, 4, 4});
        return g;
    }
    std::vector<vessa::QueuedDraw> Drawn() {
        for (auto& rec : vessa::Camera::renderLog())
            if (rec.camera.Get() == cam) return rec.instancedDraws;
        return {};
    }
    vessa::Camera* cam = nullptr;
    vessa::Mesh* mesh = nullptr;
    vessa::Material* material = nullptr;
    vessa::Texture2D* lightmap = nullptr;
    vessa::Texture2D* mask = nullptr;
};

// Guards against each way SetLODS can get the state wrong: instancing off never draws; a new level
// of 0 or 1 draws unless planes say the box is wholly outside (then it records 2); an unchanged level
// with planes stops a drawing volume that left the view; without planes position never matters.
TEST_F(InstancedVolumeTest, SetLodsStateTable) {
    cam->transform()->set_position({0, 0, 0});
    const auto planes =
        vessa::GeometryUtility::CalculateFrustumPlanes(cam->projectionMatrix() * cam->worldToCameraMatrix());
    enum Where { Inside, Crossing, Outside };
    const vessa::Bounds boxes[] = {vessa::Bounds({0, 0, 20}, {2, 2, 2}), vessa::Bounds({0, 0, 0}, {2, 2, 2}),
                                   vessa::Bounds({0, 0, -20}, {2, 2, 2})};
    struct Row {
        bool instancing;
        int lastLod;
        bool drawing;
        int lod;
        bool withPlanes;
        Where where;
        bool drawAfter;
        int lastAfter;
    } rows[] = {
        // instancing off: nothing draws, the level is not recorded
        {false, 2, false, 0, false, Inside, false, 2},
        {false, 1, true, 1, true, Inside, false, 1},
        // a different level, no planes: 0 and 1 draw wherever the box is
        {true, 2, false, 1, false, Outside, true, 1},
        {true, 2, false, 0, false, Inside, true, 0},
        {true, 1, true, 2, false, Inside, false, 2},
        // a different level with planes
        {true, 2, false, 1, true, Inside, true, 1},
        {true, 2, false, 1, true, Crossing, true, 1},
        {true, 2, false, 0, true, Outside, false, 2},
        {true, 0, true, 2, true, Inside, false, 2},
        // the same level
        {true, 1, true, 1, false, Outside, true, 1},
        {true, 1, true, 1, true, Inside, true, 1},
        {true, 1, true, 1, true, Crossing, true, 1},
        {true, 1, true, 1, true, Outside, false, 2},
        {true, 2, false, 2, true, Outside, false, 2},
    };
    auto* g = NewGrass("G", 1);
    int i = 0;
    for (const Row& r : rows) {
        auto v = vessa::SystemInfo::values();
        v.supportsInstancing = r.instancing;
        vessa::SystemInfo::Configure(v);
        g->lastLod = r.lastLod;
        g->drawInstanced = r.drawing;
        g->bounds = boxes[r.where];
        g->SetLODS(r.lod, r.withPlanes ? &planes : nullptr);
        EXPECT_EQ(g->drawInstanced, r.drawAfter) << "row " << i;
        EXPECT_EQ(g->lastLod, r.lastAfter) << "row " << i;
        ++i;
    }
}

// Guards against unchecked scene data: a missing lightmap or shadow mask, fewer scale-offsets than
// instances (an out-of-range per-instance read) or a missing LodMaterial entry logs its line with
// the object's name, and the volume switches itself off at its first late step, drawing nothing.
TEST_F(InstancedVolumeTest, GrassStartCheck) {
    bindingtest::LogCapture logs;
    auto* noLightmap = NewGrass("NoLightmap", 2);
    noLightmap->lightmapColor = nullptr;
    auto* noMask = NewGrass("NoMask", 2);
    noMask->shadowMask = nullptr;
    auto* shortST = NewGrass("ShortST", 3);
    shortST->lightMapScaleOffset.pop_back();
    auto* badEntry = NewGrass("BadEntry", 2);
    badEntry->lodMaterials.emplace_back(nullptr);
    auto* good = NewGrass("Good", 2);
    good->lodMaterials.emplace_back(GameObject::Create("E")->AddComponent<LodMaterial>());
    for (auto* g : {noLightmap, noMask, shortST, badEntry, good}) g->SetLODS(0, nullptr);
    Frames(1);
    for (const char* n : {"NoLightmap", "NoMask", "ShortST"})
        EXPECT_TRUE(logs.Contains(std::string("GrassInstanceVolume has data error:") + n)) << n;
    EXPECT_TRUE(logs.Contains("GrassInstanceVolume lodMaterials has data error:BadEntry"));
    EXPECT_FALSE(logs.Contains("Good"));
    for (auto* g : {noLightmap, noMask, shortST, badEntry}) EXPECT_FALSE(g->enabled());
    EXPECT_TRUE(good->enabled());
    auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].matrices.size(), 2u);
    EXPECT_TRUE(vessa::RenderErrors::empty()) << vessa::RenderErrors::Text();
}

// Guards against a wrong draw: one instanced draw of submesh 0 in layer 0 with the block's
// lightmap, shadow mask and scale-offsets, the shadow mode, the lightmap keywords and instancing on
// the shared material; a volume without a lightmap index (negative) never draws.
TEST_F(InstancedVolumeTest, GrassDrawsOnceWithItsBlock) {
    auto* g = NewGrass("G", 3);
    g->mode = vessa::ShadowCastingMode::TwoSided;
    auto* unlit = NewGrass("Unlit", 3);
    unlit->lightMapIndex = -1;
    unlit->grassMaterial = lodtest::NewMaterial("Unlit");
    g->SetLODS(1, nullptr);
    unlit->SetLODS(0, nullptr);
    Frames(2);
    auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    const auto& d = drawn[0];
    EXPECT_EQ(d.subMesh, 0);
    EXPECT_EQ(d.layer, 0);
    EXPECT_EQ(d.cameraId, 0);
    EXPECT_EQ(d.materialId, material->GetInstanceID());
    EXPECT_EQ(d.castShadows, vessa::ShadowCastingMode::TwoSided);
    EXPECT_TRUE(d.receiveShadows);
    ASSERT_TRUE(g->block.has_value());
    EXPECT_EQ(g->block->GetTexture("vessa_Lightmap"), lightmap);
    EXPECT_EQ(g->block->GetTexture("vessa_ShadowMask"), mask);
    auto st =
        std::get<std::vector<Vector4>>(d.propertyBlock.at(vessa::Shader::PropertyToID("vessa_LightmapST")));
    EXPECT_EQ(st.size(), 3u);
    EXPECT_TRUE(material->IsKeywordEnabled("LIGHTMAP_ON"));
    EXPECT_TRUE(material->IsKeywordEnabled("SHADOWS_SHADOWMASK"));
    EXPECT_TRUE(material->enableInstancing());
    EXPECT_FALSE(unlit->grassMaterial->IsKeywordEnabled("LIGHTMAP_ON"));
    // Level 2 stops drawing.
    g->SetLODS(2, nullptr);
    Frames(1);
    EXPECT_TRUE(Drawn().empty());
}

// Guards against volumes past the instancing limit drawing nothing (the queue refuses them): they
// draw in chunks of the limit, each with the matching slice of the per-instance arrays.
TEST_F(InstancedVolumeTest, LargeVolumesDrawInChunks) {
    const size_t n = 2 * vessa::DrawQueue::kMaxInstances + 454;
    auto* g = NewGrass("Big", n);
    auto* s = GameObject::Create("Splash")->AddComponent<SplashInstanceVolume>();
    s->splashMesh = mesh;
    s->splashMaterial = lodtest::NewMaterial("Splash");
    for (size_t i = 0; i < n; ++i) {
        s->matrices.push_back(vessa::Matrix4x4::Translate({float(i), 0, 10}));
        s->randoms.push_back(float(i));
    }
    g->SetLODS(0, nullptr);
    s->SetLODS(0, nullptr);
    Frames(2);
    auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 6u);
    const int st = vessa::Shader::PropertyToID("vessa_LightmapST");
    const int rnd = vessa::Shader::PropertyToID("_Random");
    size_t grassSeen = 0, splashSeen = 0;
    for (const auto& d : drawn) {
        if (d.materialId == material->GetInstanceID()) {
            auto v = std::get<std::vector<Vector4>>(d.propertyBlock.at(st));
            ASSERT_EQ(v.size(), d.matrices.size());
            EXPECT_EQ(v.front().z, float(grassSeen));  // the slice starts where the chunk starts
            grassSeen += d.matrices.size();
        } else {
            auto v = std::get<std::vector<float>>(d.propertyBlock.at(rnd));
            ASSERT_EQ(v.size(), d.matrices.size());
            EXPECT_EQ(v.front(), float(splashSeen));
            EXPECT_EQ(d.castShadows, vessa::ShadowCastingMode::On);
            splashSeen += d.matrices.size();
        }
        EXPECT_LE(d.matrices.size(), size_t(vessa::DrawQueue::kMaxInstances));
    }
    EXPECT_EQ(grassSeen, n);
    EXPECT_EQ(splashSeen, n);
    EXPECT_TRUE(vessa::RenderErrors::empty()) << vessa::RenderErrors::Text();
}

// Guards against a splash volume reading past its random values: with fewer randoms than instances
// it draws nothing and logs nothing.
TEST_F(InstancedVolumeTest, SplashWithShortRandomsDrawsNothing) {
    bindingtest::LogCapture logs;
    auto* s = GameObject::Create("Splash")->AddComponent<SplashInstanceVolume>();
    s->splashMesh = mesh;
    s->splashMaterial = lodtest::NewMaterial("Splash");
    s->matrices = {vessa::Matrix4x4::Translate({0, 0, 10}), vessa::Matrix4x4::Translate({1, 0, 10})};
    s->randoms = {0.5f};
    s->SetLODS(0, nullptr);
    Frames(2);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_TRUE(logs.lines.empty());
}

}  // namespace
