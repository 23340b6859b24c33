// bench_scene_lod: the per-frame cost of the level-of-detail walks as the scene grows.
// - BM_ScenePassFrame/N: one frame while the scene LOD driver's pass runs over N LodVolumes (the
//   camera moves every frame, so a pass is always under way; it handles step + 1 = 6 indexes a
//   frame). BM_SceneStillFrame/N is the same frame with a still camera (no pass at all): the
//   difference is the driver's own cost, which must not grow with N. Both include the engine's
//   per-frame visit of every LodVolume (their fade step), which does grow with N.
// - BM_ModelPassFrame: one frame of the model LOD manager over 5,000 model volumes with a moving
//   camera (6 recomputations a frame).
// - BM_CollectImmediate: EnableChildCullImmediate over 10,000 children; BM_CollectSpreadFrame: one
//   frame of the spread collection of the same group (51, then 50 children a frame).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/player/Player.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLog.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Clock.h"
#include "render/scene/DynamicCullChildParent.h"
#include "render/scene/LodMaterial.h"
#include "render/scene/LodVolume.h"
#include "render/scene/ModelLodManager.h"
#include "render/scene/ModelLodVolume.h"
#include "render/scene/SceneVolumeLOD.h"

namespace {

using vessa::GameObject;

std::unique_ptr<vessa::Player> NewPlayer() {
    auto p = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
    vessa::DrawLog::set_level(vessa::RecordLevel::Off);
    return p;
}

// N volumes with one entry each, spread along z so their levels differ; the camera has no culling
// work (no renderers are drawn: the entries' renderers have no mesh).
void ScenePassFrame(benchmark::State& state, bool moving) {
    auto player = NewPlayer();
    auto* mat = vessa::Object::New<vessa::Material>();
    auto* camGo = GameObject::Create("Cam");
    auto* cam = camGo->AddComponent<vessa::Camera>();
    cam->set_enabled(false);  // the driver reads its pose; nothing needs rendering
    auto* driver = camGo->AddComponent<SceneVolumeLOD>();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* go = GameObject::Create("V");
        go->transform()->set_position({0, 0, float(i % 200)});
        auto* v = go->AddComponent<LodVolume>();
        v->size = 20;
        auto* r = go->AddComponent<vessa::MeshRenderer>();
        auto* m = go->AddComponent<LodMaterial>();
        m->meshRenderer = r;
        m->lodMat1 = mat;
        m->lodMat2 = mat;
        v->lodMaterials.emplace_back(m);
        driver->lodVolumes.emplace_back(v);
    }
    if (!moving) {  // the pose the first check sees: no pass ever runs
        driver->m_LastCameraPosition = camGo->transform()->position();
        driver->m_LastCameraRotation = camGo->transform()->rotation();
    }
    for (int i = 0; i < 40; ++i) player->Step(1.0 / 30);  // past the routine's first wait
    float y = 0;
    for (auto _ : state) {
        if (moving) camGo->transform()->set_position({0, y += 0.01f, 0});
        player->Step(1.0 / 30);
    }
    state.counters["volumes"] = n;
}

void BM_ScenePassFrame(benchmark::State& state) {
    ScenePassFrame(state, true);
}
void BM_SceneStillFrame(benchmark::State& state) {
    ScenePassFrame(state, false);
}
BENCHMARK(BM_ScenePassFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneStillFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_ModelPassFrame(benchmark::State& state) {
    auto player = NewPlayer();
    auto* camGo = GameObject::Create("Main");
    camGo->set_tag("MainCamera");
    auto* cam = camGo->AddComponent<vessa::Camera>();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* go = GameObject::Create("M");
        go->transform()->set_position({0, 0, float(i % 100)});
        ModelLodMesh part;
        for (int j = 0; j < 3; ++j) {
            auto* r = GameObject::Create("R");
            r->transform()->SetParent(go->transform(), false);
            part.renders.emplace_back(r->AddComponent<vessa::MeshRenderer>());
        }
        auto* v = go->AddComponent<ModelLodVolume>();
        v->lodList.push_back(part);
        v->Size = 2;
        v->MaxLod = 2;
    }
    for (int i = 0; i < 40; ++i) player->Step(1.0 / 30);  // the manager took Camera::main at its start
    cam->set_enabled(false);  // its pose drives the passes; nothing needs rendering
    float y = 0;
    for (auto _ : state) {
        camGo->transform()->set_position({0, y += 0.01f, 0});
        player->Step(1.0 / 30);
    }
    state.counters["volumes"] = n;
}
BENCHMARK(BM_ModelPassFrame)->Arg(5000)->Unit(benchmark::kMicrosecond);

GameObject* Group(int n) {
    auto* root = GameObject::Create("Root");
    for (int i = 0; i < n; ++i) GameObject::Create("C")->transform()->SetParent(root->transform(), false);
    return root;
}

void BM_CollectImmediate(benchmark::State& state) {
    auto player = NewPlayer();
    auto* role = GameObject::Create("Role");
    auto* root = Group(static_cast<int>(state.range(0)));
    auto* p = root->AddComponent<Game::Vek::DynamicCullChildParent>();
    p->SetRole(role);
    for (auto _ : state) p->EnableChildCullImmediate();
    state.counters["children"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_CollectImmediate)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CollectSpreadFrame(benchmark::State& state) {
    auto player = NewPlayer();
    auto* role = GameObject::Create("Role");
    const int n = static_cast<int>(state.range(0));
    auto* root = Group(n);
    auto* p = root->AddComponent<Game::Vek::DynamicCullChildParent>();
    p->SetRole(role);
    p->checkTime = 1e9f;  // frames of collection only, no periodic check
    p->EnableChildCull();
    for (auto _ : state) {
        if (p->childList.size() >= static_cast<size_t>(n)) {
            state.PauseTiming();
            p->EnableChildCull();  // start the next collection
            state.ResumeTiming();
        }
        player->Step(1.0 / 30);
    }
    state.counters["children"] = n;
}
BENCHMARK(BM_CollectSpreadFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
