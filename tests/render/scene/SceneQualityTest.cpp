// The scene quality switchboard and static batching: what each switch touches, the god rays only in
// a scene that has them, and a batching list with a destroyed entry batching nothing.
#include <gtest/gtest.h>

#include "engine/assets/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "render/scene/SceneQualitySetting.h"
#include "render/scene/StaticBatching.h"
#include "tests/engine/assets/AssetTestUtil.h"
#include "tests/engine/render/RenderFixture.h"

namespace vessa {
namespace {

class SceneQualityTest : public test::RenderFixture {};

// Guards against ShowAll reaching the volumetric light, the god rays switching in a scene without
// them, the god-ray record's own `enabled` undoing the switch, and missing entries crashing.
TEST_F(SceneQualityTest, Switchboard) {
    Camera* cam = MakeCamera("Main");
    auto* q = cam->gameObject()->AddComponent<SceneQualitySetting>();
    q->post = cam->gameObject()->AddComponent<PostProcessingBehaviour>();
    q->volumeLight = cam->gameObject()->AddComponent<VolumetricLightRenderer>();
    auto* water = GameObject::Create("Water")->AddComponent<Game::Plugin::Water>();
    GameObject* fx = GameObject::Create("Fx");
    q->water = {water, nullptr};
    q->sceneObject = {fx, nullptr};

    q->post->m_godRaySettings.enabled = false;
    q->ShowGodRay(true);  // no god rays in this scene
    EXPECT_FALSE(q->post->m_godRaySettings.enabled);

    q->hasGodRay = true;
    q->ShowAll(false);
    EXPECT_FALSE(water->enabled());
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_FALSE(q->post->m_godRaySettings.enabled);
    EXPECT_TRUE(q->volumeLight->enabled());
    q->ShowAll(true);
    EXPECT_TRUE(water->enabled());
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_TRUE(q->post->m_godRaySettings.enabled);
    q->ShowVolumeLight(false);
    EXPECT_FALSE(q->volumeLight->enabled());
}

// Guards against a list with a destroyed entry being batched anyway, the error line missing, and a
// good list not batched one frame later.
TEST_F(SceneQualityTest, StaticBatchingList) {
    Ref<Mesh> quad = Mesh::CreateQuad();
    Material* mat = Object::New<Material>(MakeShader("Test/Opaque", 1, {}));
    auto part = [&](const char* name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<MeshFilter>()->set_sharedMesh(quad.Get());
        go->AddComponent<MeshRenderer>()->set_sharedMaterial(mat);
        return go;
    };
    GameObject* root = GameObject::Create("Root");
    GameObject* a = part("A");
    GameObject* b = part("B");
    GameObject* gone = part("Gone");

    auto* bad = GameObject::Create("Bad")->AddComponent<StaticBatching>();
    bad->root = root;
    bad->gos = {a, gone};
    Object::DestroyImmediate(gone);
    {
        test::LogCapture log;
        player->Step(0.016);
        player->Step(0.016);
        EXPECT_TRUE(log.Has("该场景要重新合批"));
    }
    EXPECT_EQ(bad->batches(), 0);
    EXPECT_FALSE(a->GetComponent<MeshRenderer>()->isPartOfStaticBatch());

    auto* good = GameObject::Create("Good")->AddComponent<StaticBatching>();
    good->root = root;
    good->gos = {a, b};
    player->Step(0.016);  // Start, then the routine waits a frame
    EXPECT_FALSE(a->GetComponent<MeshRenderer>()->isPartOfStaticBatch());
    player->Step(0.016);
    EXPECT_EQ(good->batches(), 1);
    EXPECT_TRUE(a->GetComponent<MeshRenderer>()->isPartOfStaticBatch());
    EXPECT_TRUE(b->GetComponent<MeshRenderer>()->isPartOfStaticBatch());

    auto* empty = GameObject::Create("Empty")->AddComponent<StaticBatching>();
    test::LogCapture log;
    player->Step(0.016);
    EXPECT_TRUE(log.Has("该场景要重新合批"));
    EXPECT_EQ(empty->batches(), 0);
}

}  // namespace
}  // namespace vessa
