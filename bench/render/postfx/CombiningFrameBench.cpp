// bench_postfx_effects: one 1080p post-processing frame with the real effects, every combining-pass
// effect active (both gradings, vignette, sharpen, depth of field, distortion, radial blur, god rays,
// grey screen, water wave, bloom and advanced bloom), against a copy-only frame (no effect active,
// autoDisable off), both at the client's record level (Summary). BM_CombiningVsCopy reports the
// paired ratio (bench/common/Paired.h) and temporaries_per_frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/common/Paired.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/player/Player.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLog.h"
#include "engine/render/Light.h"
#include "engine/time/Clock.h"
#include "render/postfx/PostProcessingBehaviour.h"
#include "render/postfx/ShaderManager.h"

namespace {

using vessa::Object;
using vessa::RenderTexture;

// The engine world and the contract shaders (declared passes; not strict).
struct World {
    std::unique_ptr<vessa::Player> player =
        std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
    World() {
        vessa::DrawLog::set_level(vessa::RecordLevel::Summary);
        const std::pair<const char*, int> shaders[] = {
            {"Hidden/Uber", 1},         {"Hidden/BloomEffect", 6},       {"Hidden/AdvanceBloomEffect", 4},
            {"Hidden/DepthOfField", 1}, {"Hidden/RadialBlurShader", 1},  {"Hidden/ScreenGodRayEffect", 3},
            {"Hidden/GrayScreen", 1},   {"Hidden/DistortPostEffect", 1}, {"Hidden/WaterWaveEffect", 1},
        };
        for (auto [name, passes] : shaders) {
            auto* s = Object::New<vessa::Shader>();
            s->set_name(name);
            s->passes.resize(passes);
            ShaderManager::Instance().AddShader(name, s);
        }
    }
    ~World() { ShaderManager::Instance().ClearAll(); }
};

// A camera with the component, every combining effect on or none.
struct Rig {
    PostProcessingBehaviour* post = nullptr;
    RenderTexture* source = nullptr;
    RenderTexture* destination = nullptr;
    explicit Rig(bool allEffects) {
        auto* go = vessa::GameObject::Create(allEffects ? "All" : "Copy");
        go->AddComponent<vessa::Camera>()->set_enabled(false);
        post = go->AddComponent<PostProcessingBehaviour>();
        post->autoDisable = false;
        if (allEffects) {
            auto* sun = vessa::GameObject::Create("Sun")->AddComponent<vessa::Light>();
            sun->transform()->set_rotation(vessa::Quaternion::Euler(30, 180, 0));
            post->m_godRaySettings.Sun = sun;
            post->set_godRaySettings(post->m_godRaySettings);
            post->m_ScreenColorAdjustSettings.slope = {1, 0.5f, 0, 0};
            post->set_screenColorAdjustSettings(post->m_ScreenColorAdjustSettings);
#define BENCH_ON(record, show)   \
    post->record.enabled = true; \
    post->show(true);
            BENCH_ON(m_ScreenColorAdjustSettings, ShowScreenColorAdjustEffect)
            BENCH_ON(m_ScreenColorNightAdjustSettings, ShowScreenColorAdjustNightEffect)
            BENCH_ON(m_ScreenVignetteSettings, ShowScreenVignetteEffect)
            BENCH_ON(m_SharpenSettings, ShowSharpenEffect)
            BENCH_ON(m_DepthOfFiledSettings, ShowDepthOfFiledEffect)
            BENCH_ON(m_DistortSettings, ShowDistortEffect)
            BENCH_ON(m_RadialBlurSettings, ShowRadialBlurEffect)
            BENCH_ON(m_godRaySettings, ShowGodRayEffect)
            BENCH_ON(m_grayScreenSettings, ShowGrayScreenEffect)
            BENCH_ON(m_WaterWaveSettings, ShowWaterWaveEffect)
            BENCH_ON(m_BloomSettings, ShowBloomEffect)
            BENCH_ON(m_advanceBloomSettings, ShowAdvanceBloomEffect)
#undef BENCH_ON
        }
        post->set_enabled(true);
        source = Object::New<RenderTexture>(1920, 1080, 0);
        destination = Object::New<RenderTexture>(1920, 1080, 0);
    }
    void Frame() {
        vessa::DrawLog::Clear();
        post->OnRenderImage(source, destination);
    }
};

void BM_CombiningFrame(benchmark::State& state) {
    World world;
    Rig rig(true);
    for (auto _ : state) rig.Frame();
}
BENCHMARK(BM_CombiningFrame);

void BM_CopyOnlyFrame(benchmark::State& state) {
    World world;
    Rig rig(false);
    for (auto _ : state) rig.Frame();
}
BENCHMARK(BM_CopyOnlyFrame);

void BM_CombiningVsCopy(benchmark::State& state) {
    constexpr int kFrames = 100;
    World world;
    for (auto _ : state) {
        Rig all(true);
        int before = all.post->pool()->handedOut();
        all.Frame();
        state.counters["temporaries_per_frame"] = all.post->pool()->handedOut() - before;
        Rig copy(false);
        auto r = vessa_bench::Paired(
            vessa_bench::Pairs(15),
            [&] {
                for (int i = 0; i < kFrames; ++i) all.Frame();
            },
            [&] {
                for (int i = 0; i < kFrames; ++i) copy.Frame();
            });
        vessa_bench::Report(state, r, kFrames, "", 0);
    }
}
BENCHMARK(BM_CombiningVsCopy)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
