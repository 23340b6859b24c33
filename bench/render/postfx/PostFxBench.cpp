// bench_postfx: one post-processing frame with all nineteen effects active (stand-ins: the combining
// ones set a keyword, the drawing ones draw their source through their own material) against a
// copy-only frame (no effect active, autoDisable off). BM_FrameRatio reports all_vs_copy from one run
// and temporaries_per_frame (pool hand-outs in one all-effects frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/player/Player.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLog.h"
#include "engine/render/Graphics.h"
#include "engine/time/Clock.h"
#include "render/postfx/PostProcessingBehaviour.h"
#include "render/postfx/ShaderManager.h"

namespace {

using vessa::Object;
using vessa::RenderTexture;
using K = PostEffectKind;

template <class S>
class Standin : public PostEffect<S> {
public:
    explicit Standin(bool combines) : combines_(combines) { this->shaderName = "Bench/Draw"; }
    bool OnRenderImage(RenderTexture* source, RenderTexture* destination, vessa::Material* uber) override {
        if (combines_ && uber) {
            if (this->renderTextureFactory) {  // a pooled effect pre-renders into a temporary
                RenderTexture* t = this->renderTextureFactory->GetLike(*source);
                vessa::Graphics::Blit(source, t, this->_Material());
                uber->SetTexture("_BlurTex", t);
            }
            uber->EnableKeyword("K");
        } else {
            vessa::Graphics::Blit(source, destination, this->_Material());
        }
        return true;
    }
    bool OnRenderImage2(RenderTexture* source, RenderTexture* destination, RenderTexture*,
                        vessa::Material*) override {
        vessa::Graphics::Blit(source, destination, this->_Material());
        return true;
    }

private:
    bool combines_;
};

struct Rig {
    std::unique_ptr<vessa::Player> player =
        std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
    PostProcessingBehaviour* post = nullptr;
    RenderTexture* source = nullptr;
    RenderTexture* destination = nullptr;
    explicit Rig(bool allEffects) {
        for (const char* name : {"Hidden/Uber", "Bench/Draw"}) {
            auto* s = Object::New<vessa::Shader>();
            s->set_name(name);
            s->passes.resize(1);
            ShaderManager::Instance().AddShader(name, s);
        }
        PostProcessingBehaviour::effectMaker() = [](K kind) -> std::unique_ptr<PostEffectBase> {
            bool combines = kind != K::Blur && kind != K::ScreenWater && kind != K::ScreenWaterDrop &&
                            kind != K::Drunk && kind != K::FXAA && kind != K::GlobalFog &&
                            kind != K::SourceAlpha;
            switch (kind) {
#define BENCH_MAKE(kind, effect, S, ...) \
    case K::kind:                        \
        return std::make_unique<Standin<S>>(combines);
                VESSA_POSTFX_EFFECTS(BENCH_MAKE)
#undef BENCH_MAKE
            }
            return nullptr;
        };
        auto* go = vessa::GameObject::Create("Main");
        go->AddComponent<vessa::Camera>();
        post = go->AddComponent<PostProcessingBehaviour>();
        post->autoDisable = false;
        if (allEffects) {
#define BENCH_ON(kind, effect, S, record, prop, show) \
    post->record.enabled = true;                      \
    post->show(true);
            VESSA_POSTFX_EFFECTS(BENCH_ON)
#undef BENCH_ON
        }
        post->set_enabled(true);
        source = Object::New<RenderTexture>(1280, 720, 0);
        destination = Object::New<RenderTexture>(1280, 720, 0);
    }
    ~Rig() {
        PostProcessingBehaviour::effectMaker() = nullptr;
        ShaderManager::Instance().ClearAll();
    }
    void Frame() {
        vessa::DrawLog::Clear();
        post->OnRenderImage(source, destination);
    }
};

double TimeFrames(Rig& rig, int frames) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) rig.Frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_AllEffectsFrame(benchmark::State& state) {
    Rig rig(true);
    for (auto _ : state) rig.Frame();
}
BENCHMARK(BM_AllEffectsFrame);

void BM_CopyOnlyFrame(benchmark::State& state) {
    Rig rig(false);
    for (auto _ : state) rig.Frame();
}
BENCHMARK(BM_CopyOnlyFrame);

void BM_FrameRatio(benchmark::State& state) {
    double all = 0, copy = 0;
    int perFrame = 0;
    for (auto _ : state) {
        {
            Rig rig(true);
            int before = rig.post->pool()->handedOut();
            rig.Frame();
            perFrame = rig.post->pool()->handedOut() - before;
            all = TimeFrames(rig, 200);
        }
        {
            Rig rig(false);
            copy = TimeFrames(rig, 200);
        }
    }
    state.counters["all_vs_copy"] = copy > 0 ? all / copy : 0;
    state.counters["temporaries_per_frame"] = perFrame;
}
BENCHMARK(BM_FrameRatio)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
