// Cost of one frame with 10,000 behaviours that have an empty Update, and with 10,000 routines
// waiting one frame, against a plain loop calling the same 10,000 virtual functions.
#include <benchmark/benchmark.h>

#include "bench/common/Paired.h"
#include "engine/player/Player.h"

using namespace vessa;

namespace {

constexpr int kCount = 10000;

struct Empty : Behaviour {
    VESSA_OBJECT(Empty, Behaviour)
public:
    void Update() override { benchmark::ClobberMemory(); }
};

// Floor: the same 10,000 components, their Update called directly through a vector of pointers.
void BM_PlainVirtualLoop(benchmark::State& state) {
    Player player(std::make_unique<ManualClock>());
    std::vector<Component*> ptrs;
    for (int i = 0; i < kCount; ++i) ptrs.push_back(GameObject::Create("b")->AddComponent<Empty>());
    for (auto _ : state) {
        for (Component* p : ptrs) p->Update();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainVirtualLoop);

void BM_FrameWithBehaviours(benchmark::State& state) {
    Player player(std::make_unique<ManualClock>());
    Time::set_fixedDeltaTime(1000.0f);  // no fixed steps in the measured frames
    for (int i = 0; i < kCount; ++i) GameObject::Create("b")->AddComponent<Empty>();
    player.Step(0.016);  // Start
    for (auto _ : state) player.Step(0.016);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FrameWithBehaviours);

struct Host : Behaviour {
    VESSA_OBJECT(Host, Behaviour)
};

struct Raw {
    struct promise_type {
        Raw get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> h;
};
Raw RawForever() {
    for (;;) co_await std::suspend_always{};
}

// Floor for routines: resuming 10,000 bare coroutine handles in a loop.
void BM_PlainCoroutineLoop(benchmark::State& state) {
    std::vector<Raw> items;
    for (int i = 0; i < kCount; ++i) items.push_back(RawForever());
    for (auto _ : state) {
        for (auto& r : items) r.h.resume();
    }
    for (auto& r : items) r.h.destroy();
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainCoroutineLoop);

Routine Forever() {
    for (;;) co_await WaitForNextFrame();
}

void BM_FrameWithRoutines(benchmark::State& state) {
    Player player(std::make_unique<ManualClock>());
    Time::set_fixedDeltaTime(1000.0f);
    Host* host = GameObject::Create("h")->AddComponent<Host>();
    for (int i = 0; i < kCount; ++i) host->StartCoroutine(Forever());
    player.Step(0.016);
    for (auto _ : state) player.Step(0.016);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FrameWithRoutines);

// A frame with N routines waiting one frame against N bare coroutine resumes, paired. The goal is
// at 10,000; 1,000 (whose frames and states stay in the core's cache) shows what the size costs.
void BM_Paired_RoutineFrameVsBareResume(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Player player(std::make_unique<ManualClock>());
    Time::set_fixedDeltaTime(1000.0f);
    Host* host = GameObject::Create("h")->AddComponent<Host>();
    for (int i = 0; i < count; ++i) host->StartCoroutine(Forever());
    player.Step(0.016);
    std::vector<Raw> items;
    for (int i = 0; i < count; ++i) items.push_back(RawForever());
    vessa_bench::PairedResult r;
    for (auto _ : state)
        r = vessa_bench::Paired(vessa_bench::Pairs(300), [&] { player.Step(0.016); },
                                [&] {
                                    for (auto& raw : items) raw.h.resume();
                                });
    for (auto& raw : items) raw.h.destroy();
    vessa_bench::Report(state, r, count, "waiting routine per frame / bare C++20 coroutine resume",
                        count == kCount ? 3.0 : 0);
}
BENCHMARK(BM_Paired_RoutineFrameVsBareResume)
    ->Arg(kCount)
    ->Arg(kCount / 10)
    ->ArgNames({"routines"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
