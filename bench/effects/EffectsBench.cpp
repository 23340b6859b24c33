// 1,000 effect components updating per frame, mixed as effect templates mix them (looping gradient
// colours and texture scrolls through property blocks, looping transform curves, flipbooks, Nc
// curves, rotations, delays), against the same 1,000 objects with their renderers and the
// components disabled (idle). The figure is the paired ratio of a frame's CPU time; allocs/frame
// counts the heap allocations of a steady-state frame (the goal: none beyond the idle frame's).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "bench/common/Paired.h"
#include "effects/EffectDelay.h"
#include "effects/EffectRendererAnimation.h"
#include "effects/EffectTransformAnimation.h"
#include "effects/EffectsRegistration.h"
#include "effects/NcCurveAnimation.h"
#include "effects/NcRotation.h"
#include "effects/NcSpriteAnimation.h"
#include "effects/NcUvAnimation.h"
#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/player/Player.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"

namespace {

using namespace vessa;
using namespace Game::Plugin;

constexpr int kComponents = 1000;

struct Scene {
    std::unique_ptr<Player> player = std::make_unique<Player>(std::make_unique<ManualClock>());
    std::vector<Behaviour*> effects;

    Scene() {
        RegisterRenderTypes();
        RegisterEffectTypes();
        auto* m = Object::New<Material>();
        m->SetColor("_Color", Color::white());
        m->SetTexture("_MainTex", nullptr);
        for (int i = 0; i < kComponents; ++i) {
            GameObject* go = GameObject::Create("fx" + std::to_string(i));
            go->SetActive(false);
            go->AddComponent<MeshRenderer>()->set_sharedMaterial(m);
            effects.push_back(Add(go, i % 7));
            go->SetActive(true);
        }
        for (int i = 0; i < 120; ++i) Frame();  // past every first-use allocation
    }
    static Behaviour* Add(GameObject* go, int kind) {
        switch (kind) {
            case 0: {
                auto* a = go->AddComponent<EffectRendererAnimation>();
                EffectRendererAnimation::AnimationCurveInfo e;
                e.SetGradientLoop(true);
                a->curveInfoList.push_back(e);
                return a;
            }
            case 1: {
                auto* a = go->AddComponent<EffectRendererAnimation>();
                EffectRendererAnimation::AnimationCurveInfo e;
                e.SetAnimationType(EffectRendererAnimation::AnimationType::TEXTUREUV);
                e.endVector = Vector4(1, 1, 1, 0);
                a->curveInfoList.push_back(e);
                return a;
            }
            case 2: {
                auto* a = go->AddComponent<EffectTransformAnimation>();
                EffectTransformAnimation::AnimationCurveInfo e;
                e.mAnimationType = EffectTransformAnimation::AnimationType::ROTATION;
                e.includeList = {false, true, false, false};
                e.animationCurve = AnimationCurve::Linear(0, 0, 1, 90);
                e.animationCurve.postWrapMode = WrapMode::Loop;
                a->curveInfoList.push_back(e);
                return a;
            }
            case 3:
                return go->AddComponent<NcSpriteAnimation>();
            case 4: {
                auto* a = go->AddComponent<NcCurveAnimation>();
                NcInfoCurve e;
                e.m_AniCurve.postWrapMode = WrapMode::PingPong;
                a->m_CurveInfoList.push_back(e);
                return a;
            }
            case 5:
                return go->AddComponent<NcUvAnimation>();
            default: {
                auto* a = go->AddComponent<EffectDelay>();
                a->targetList.emplace_back(nullptr, true, 0.5f, 1.0f);
                return a;
            }
        }
    }
    void Frame() { player->Step(1.0 / 60); }
    void SetEnabled(bool on) {
        if (on == enabled) return;
        enabled = on;
        for (Behaviour* b : effects) b->set_enabled(on);
    }
    bool enabled = true;
};

Scene& Shared() {
    static Scene* scene = new Scene();
    return *scene;
}

long AllocsPerFrame(Scene& s, int frames) {
    long before = vessa_bench::AllocationCount();
    for (int i = 0; i < frames; ++i) s.Frame();
    return vessa_bench::AllocationCount() - before;
}

void BM_EffectsVsIdle(benchmark::State& state) {
    Scene& s = Shared();
    constexpr int kFrames = 100;
    vessa_bench::PairedResult r;
    double busyAllocs = 0, idleAllocs = 0;
    for (auto _ : state) {
        s.SetEnabled(true);
        for (int i = 0; i < 30; ++i) s.Frame();  // an enable replays every component: settle first
        busyAllocs = double(AllocsPerFrame(s, kFrames)) / kFrames;
        s.SetEnabled(false);
        s.Frame();
        idleAllocs = double(AllocsPerFrame(s, kFrames)) / kFrames;
        // Each run switches the components to its state first (when they are not in it already), so
        // a busy run carries one replay of all 1,000 on top of its frames: the figure errs high.
        auto busy = [&] {
            s.SetEnabled(true);
            for (int i = 0; i < kFrames; ++i) s.Frame();
        };
        auto idle = [&] {
            s.SetEnabled(false);
            for (int i = 0; i < kFrames; ++i) s.Frame();
        };
        r = vessa_bench::Paired(vessa_bench::Pairs(15), busy, idle);
    }
    vessa_bench::Report(state, r, kFrames, "effects: 1,000 mixed components per frame vs idle", 0);
    char text[64];
    std::snprintf(text, sizeof text, "%.1f (idle %.1f)", busyAllocs, idleAllocs);
    vessa_bench::Goal("effects: heap allocations per steady frame beyond idle", text, busyAllocs - idleAllocs,
                      0);
    state.counters["allocs/frame"] = busyAllocs;
    state.counters["idle_allocs/frame"] = idleAllocs;
    state.counters["components"] = kComponents;
}
BENCHMARK(BM_EffectsVsIdle)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
