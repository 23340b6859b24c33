// bench_scene_water: a frame of two cameras over a scene of 300 spheres with three waters (two
// reflecting waters and one two-layer water, in reflective mode) and one mirror, against the same
// frame with the water layer out of the cameras' masks (no water drawn, so no reflection runs).
// BM_WaterFrameRatio reports the paired ratio (goal: frame cost vs no water) and renders_per_frame
// (goal: bounded, 2 cameras x (1 + 2 + 2 + 1) = 12). The record level is the client's (Summary).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/common/Paired.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/player/Player.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLog.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Clock.h"
#include "render/scene/AdvanceWaterReflection.h"
#include "render/scene/MirrorPlane.h"
#include "render/scene/Water.h"

namespace {

using vessa::Object;
using vessa::Vector3;

constexpr int kWaterLayer = 4;
constexpr int kRendersBound = 12;

struct Rig {
    std::unique_ptr<vessa::Player> player;
    vessa::Camera* cams[2] = {};
    vessa::Ref<vessa::Mesh> mesh;

    vessa::MeshRenderer* Sphere(const std::string& name, Vector3 pos, vessa::Material* m, int layer,
                                Vector3 scale) {
        vessa::GameObject* go = vessa::GameObject::Create(name);
        go->set_layer(layer);
        go->transform()->set_position(pos);
        go->transform()->set_localScale(scale);
        go->AddComponent<vessa::MeshFilter>()->set_sharedMesh(mesh.Get());
        auto* r = go->AddComponent<vessa::MeshRenderer>();
        r->set_sharedMaterial(m);
        return r;
    }
    static vessa::Material* Mat(const std::string& name, std::initializer_list<const char*> textures) {
        auto* s = Object::New<vessa::Shader>();
        s->set_name(name);
        s->passes.resize(1);
        for (const char* t : textures) {
            vessa::ShaderProperty p;
            p.name = t;
            p.type = vessa::ShaderPropertyType::Texture;
            s->properties.push_back(p);
        }
        return Object::New<vessa::Material>(s);
    }

    Rig() {
        vessa::Screen::Configure(1280, 720, 320, vessa::Rect());
        player = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
        vessa::DrawLog::set_level(vessa::RecordLevel::Summary);
        vessa::GraphicsDevice::set_supportsRenderToCubemap(true);
        mesh = vessa::Mesh::CreateSphere();
        vessa::Material* plain = Mat("Bench/Opaque", {"_MainTex"});
        for (int i = 0; i < 300; ++i)
            Sphere("S" + std::to_string(i), {float(i % 20) * 2 - 20, float(i % 7) - 2, float(i / 20) * 2},
                   plain, i % 3 == 0 ? 9 : 0, Vector3::one());
        const Vector3 at(0, 0, 10);
        for (int c = 0; c < 2; ++c) {
            vessa::GameObject* go = vessa::GameObject::Create(c ? "Second" : "Main");
            if (!c) go->set_tag("MainCamera");
            cams[c] = go->AddComponent<vessa::Camera>();
            cams[c]->set_depth(static_cast<float>(c));
            go->transform()->set_position({c * 6.0f - 3, 6, -12});
            go->transform()->LookAt(at);
        }
        for (int w = 0; w < 2; ++w) {
            vessa::Material* wm = Mat("Bench/Water", {"_ReflectionTex"});
            auto* r = Sphere("Water" + std::to_string(w), {w * 16.0f - 8, -0.5f, 10}, wm, kWaterLayer,
                             {14, 0.01f, 14});
            auto* refl = r->gameObject()->AddComponent<Game::Plugin::AdvanceWaterReflection>();
            refl->sharedMaterial = wm;
            refl->reflectionMask = 1;
        }
        vessa::Material* lakeMat = Mat("Bench/Water2", {"_AmbientReflectionTex", "_ModelReflectionTex"});
        auto* lake = Sphere("Lake", {0, -0.6f, 20}, lakeMat, kWaterLayer, {14, 0.01f, 14})
                         ->gameObject()
                         ->AddComponent<Game::Plugin::Water>();
        lake->waterMode = Game::Plugin::Water::WaterMode::Reflective;
        lake->AmbientReflectLayers = 1;
        lake->ModelReflectLayers = 1 << 9;
        vessa::Material* mirrorMat = Mat("Bench/Mirror", {"_Ref"});
        Sphere("Mirror", {0, 2, 30}, mirrorMat, kWaterLayer, {10, 10, 0.01f})
            ->gameObject()
            ->AddComponent<MirrorPlane>();
        Frame();
    }
    ~Rig() {
        player.reset();
        vessa::Screen::ResetForTests();
        Game::Plugin::AdvanceWaterReflection::allWater().clear();
        Game::Plugin::Water::allWater().clear();
    }
    void SeeWater(bool on) {
        for (vessa::Camera* c : cams) c->set_cullingMask(on ? -1 : ~(1 << kWaterLayer));
    }
    void Frame() { player->Step(1.0f / 60); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
};

void BM_WaterFrame(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) rig.Frame();
    state.counters["renders_per_frame"] = static_cast<double>(vessa::Camera::renderLog().size());
}
BENCHMARK(BM_WaterFrame);

void BM_NoWaterFrame(benchmark::State& state) {
    Rig rig;
    rig.SeeWater(false);
    for (auto _ : state) rig.Frame();
}
BENCHMARK(BM_NoWaterFrame);

void BM_WaterFrameRatio(benchmark::State& state) {
    Rig rig;
    constexpr int kFrames = 20;
    vessa_bench::PairedResult r;
    int renders = 0;
    for (auto _ : state) {
        r = vessa_bench::Paired(
            vessa_bench::Pairs(30),
            [&] {
                rig.SeeWater(true);
                rig.Frames(kFrames);
                renders = std::max(renders, static_cast<int>(vessa::Camera::renderLog().size()));
            },
            [&] {
                rig.SeeWater(false);
                rig.Frames(kFrames);
            });
    }
    state.counters["renders_per_frame"] = renders;
    vessa_bench::Goal("water: renders per frame, 2 cameras x 3 waters x 1 mirror", std::to_string(renders),
                      renders, kRendersBound);
    vessa_bench::Report(state, r, kFrames, "water: frame cost with 3 waters and a mirror vs none", 8.0);
}
BENCHMARK(BM_WaterFrameRatio)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
