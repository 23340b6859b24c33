// Frames per second of 200 models driven by the clip player: 8 looping states with cross-fades
// started every frame (each model every sixth frame, staggered, so fades always run) against 1
// state playing alone; each clip poses three transform curves. The counter allocs/frame counts the
// heap allocations of a frame in steady state; BM_EmptyFrame gives the frame loop's own share, so
// the clip player's is the difference (the target is none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/player/Player.h"
#include "ui/AnimationRegistration.h"
#include "ui/SimpleAnimation.h"

namespace {

using namespace vessa;

constexpr int kModels = 200;

struct Crowd {
    std::unique_ptr<Player> player = std::make_unique<Player>(std::make_unique<ManualClock>());
    std::vector<SimpleAnimation*> models;
    std::vector<std::string> names;
    int frame = 0;

    explicit Crowd(int states) {
        RegisterUiAnimationTypes();
        std::vector<AnimationClip*> clips;
        for (int s = 0; s < states; ++s) {
            auto* c = Object::New<AnimationClip>();
            c->set_name("s" + std::to_string(s));
            c->set_wrapMode(WrapMode::Loop);
            c->SetCurve("Arm", "Transform", "localPosition.y", AnimationCurve::Linear(0, 0, 1, float(s)));
            c->SetCurve("Arm", "Transform", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 1, 90));
            c->SetCurve("", "Transform", "localScale.x", AnimationCurve::Linear(0, 1, 1, 2));
            clips.push_back(c);
            names.push_back(c->name());
        }
        for (int i = 0; i < kModels; ++i) {
            GameObject* go = GameObject::Create("Model");
            GameObject::Create("Arm")->transform()->SetParent(go->transform(), false);
            auto* anim = go->AddComponent<SimpleAnimation>();
            for (auto* c : clips) anim->AddClip(c, c->name());
            anim->Play(names[i % states]);
            models.push_back(anim);
        }
        for (int i = 0; i < 60; ++i) Frame();  // warm up: every capacity reached
    }
    void Frame() {
        ++frame;
        if (names.size() > 1) {
            for (int i = 0; i < kModels; ++i)
                if ((frame + i) % 6 == 0) models[i]->CrossFade(names[(frame / 6 + i) % names.size()], 0.1f);
        }
        player->Step(1.0 / 30);
    }
};

void Run(benchmark::State& state, int states) {
    Crowd crowd(states);
    long allocs = 0, frames = 0;
    for (auto _ : state) {
        long before = vessa_bench::AllocationCount();
        crowd.Frame();
        allocs += vessa_bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = frames ? double(allocs) / double(frames) : 0;
    state.counters["models"] = kModels;
    state.SetItemsProcessed(frames * kModels);
}

void BM_Models8StatesCrossfading(benchmark::State& state) {
    Run(state, 8);
}
void BM_Models1State(benchmark::State& state) {
    Run(state, 1);
}
// The frame loop alone: its own allocations are the floor the two above are read against.
void BM_EmptyFrame(benchmark::State& state) {
    Player player(std::make_unique<ManualClock>());
    for (int i = 0; i < 60; ++i) player.Step(1.0 / 30);
    long allocs = 0, frames = 0;
    for (auto _ : state) {
        long before = vessa_bench::AllocationCount();
        player.Step(1.0 / 30);
        allocs += vessa_bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = frames ? double(allocs) / double(frames) : 0;
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Models8StatesCrossfading)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Models1State)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
