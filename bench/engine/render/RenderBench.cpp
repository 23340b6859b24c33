// bench_render: the cost of recording the render model. BM_Blits draws 10,000 blits a frame (a
// material with keywords and a further texture input, into alternating targets) at each record
// level; BM_LevelRatios times the three levels in one run and reports summary_vs_off and
// full_vs_off (goal: summary within 2x of off). BM_TemporaryChurn gets and releases pooled
// temporaries; BM_PlainTargets makes and destroys a target of the same description; BM_ChurnRatio
// reports pool_vs_plain from one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/assets/Material.h"
#include "engine/assets/RenderErrors.h"
#include "engine/assets/Shader.h"
#include "engine/player/Player.h"
#include "engine/render/DrawLog.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/time/Clock.h"

namespace vessa {
namespace {

constexpr int kBlitsPerFrame = 10000;

struct Scene {
    std::unique_ptr<Player> player = std::make_unique<Player>(std::make_unique<ManualClock>());
    Material* mat = nullptr;
    RenderTexture* a = nullptr;
    RenderTexture* b = nullptr;
    Scene() {
        auto* s = Object::New<Shader>();
        s->set_name("Hidden/Uber");
        s->passes = {{"Main", {}}, {"Second", {}}};
        mat = Object::New<Material>(s);
        mat->EnableKeyword("BLOOM");
        mat->EnableKeyword("TONEMAPPING");
        mat->SetFloat("_Intensity", 0.5f);
        mat->SetTexture("_BloomTex", Object::New<RenderTexture>(640, 360, 0));
        a = Object::New<RenderTexture>(1280, 720, 0);
        b = Object::New<RenderTexture>(1280, 720, 0);
        a->set_content(RenderContent::Scene("Main", 1));
    }
    ~Scene() { DrawLog::set_level(RecordLevel::Full); }
    // One frame's worth of blits; the log is cleared first, as the frame start does.
    void Frame() {
        DrawLog::Clear();
        for (int i = 0; i < kBlitsPerFrame; i += 2) {
            Graphics::Blit(a, b, mat, 0);
            Graphics::Blit(b, a);
        }
    }
};

void BM_Blits(benchmark::State& state) {
    Scene scene;
    DrawLog::set_level(static_cast<RecordLevel>(state.range(0)));
    for (auto _ : state) scene.Frame();
    state.SetItemsProcessed(state.iterations() * kBlitsPerFrame);
    state.SetLabel(state.range(0) == 0 ? "off" : state.range(0) == 1 ? "summary" : "full");
}
BENCHMARK(BM_Blits)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

double TimeFrames(Scene& scene, RecordLevel level, int frames) {
    DrawLog::set_level(level);
    scene.Frame();  // warm
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) scene.Frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_LevelRatios(benchmark::State& state) {
    Scene scene;
    double off = 0, summary = 0, full = 0;
    for (auto _ : state) {
        off += TimeFrames(scene, RecordLevel::Off, 5);
        summary += TimeFrames(scene, RecordLevel::Summary, 5);
        full += TimeFrames(scene, RecordLevel::Full, 5);
    }
    state.counters["summary_vs_off"] = summary / off;
    state.counters["full_vs_off"] = full / off;
    state.counters["off_ns_per_blit"] = off * 1e9 / (double(state.iterations()) * 5 * kBlitsPerFrame);
}
BENCHMARK(BM_LevelRatios)->Iterations(3)->Unit(benchmark::kMillisecond);

void Churn(int n) {
    for (int i = 0; i < n; ++i) {
        RenderTexture* t = RenderTexture::GetTemporary(640, 360, 0, RenderTextureFormat::ARGBHalf);
        RenderTexture::ReleaseTemporary(t);
    }
}

void Plain(int n) {
    for (int i = 0; i < n; ++i) {
        auto* t = Object::New<RenderTexture>(640, 360, 0, RenderTextureFormat::ARGBHalf);
        t->Create();
        Object::DestroyImmediate(t);
    }
}

void BM_TemporaryChurn(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) Churn(1000);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TemporaryChurn);

void BM_PlainTargets(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) Plain(1000);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PlainTargets);

void BM_ChurnRatio(benchmark::State& state) {
    Scene scene;
    double pool = 0, plain = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Churn(20000);
        auto t1 = std::chrono::steady_clock::now();
        Plain(20000);
        auto t2 = std::chrono::steady_clock::now();
        pool += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["pool_vs_plain"] = pool / plain;
}
BENCHMARK(BM_ChurnRatio)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vessa
