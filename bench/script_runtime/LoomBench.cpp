// The dispatcher's per-frame cost: an idle drain (the common case, one atomic read) and the drain
// of a burst of queued actions, and queueing itself.
#include <benchmark/benchmark.h>

#include "engine/player/Player.h"
#include "script_runtime/Loom.h"

using Game::Vek::Loom;

namespace {

struct Fixture {
    vessa::Player player{std::make_unique<vessa::ManualClock>()};
    Loom* loom = nullptr;
    Fixture() {
        Loom::Clear();
        loom = Loom::Create();
    }
    ~Fixture() {
        Loom::Destroy();
        Loom::Clear();
    }
};

void BM_IdleDrain(benchmark::State& st) {
    Fixture f;
    for (auto _ : st) f.loom->Update();
}
BENCHMARK(BM_IdleDrain);

void BM_DrainBurst(benchmark::State& st) {
    Fixture f;
    const int n = static_cast<int>(st.range(0));
    int sink = 0;
    for (auto _ : st) {
        st.PauseTiming();
        for (int i = 0; i < n; ++i) Loom::RunOnMainThread([&sink](const std::any&) { ++sink; }, {});
        st.ResumeTiming();
        f.loom->Update();
    }
    benchmark::DoNotOptimize(sink);
    st.SetItemsProcessed(st.iterations() * n);
}
BENCHMARK(BM_DrainBurst)->Arg(1000);

void BM_QueueFromMain(benchmark::State& st) {
    Fixture f;
    for (auto _ : st) {
        Loom::RunOnMainThread([](const std::any&) {}, {});
        if (Loom::QueuedCount() >= 4096) Loom::Clear();
    }
}
BENCHMARK(BM_QueueFromMain);

}  // namespace
