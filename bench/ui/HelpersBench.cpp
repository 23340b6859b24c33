// The UI helpers' per-event and per-frame costs: a particle clip mask's refresh over 500 materials
// for one scroll event, a frame with 1,000 engine tweens ticking against the same frame with none,
// and a frame with 1,000 tween components running against the same components idle (disabled).
// The two ratios are paired runs (bench/common/Paired.h); each run is 100 frames, and the tweens'
// run includes making its 1,000 tweens (a few percent of it).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/common/Paired.h"
#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/player/Player.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/TweenPosition.h"
#include "ui/UIParticleClipMask.h"

using namespace vessa;

namespace {

constexpr int kFrames = 100;
constexpr int kCount = 1000;

void Frames(Player& p) {
    for (int i = 0; i < kFrames; ++i) p.Step(1.0 / 60);
}

void BM_ClipMaskRefresh500Materials(benchmark::State& st) {
    Player player(std::make_unique<ManualClock>());
    auto* view = GameObject::Create("view")->AddComponent<RectTransform>();
    view->set_sizeDelta({400, 300});
    auto* sr = view->gameObject()->AddComponent<ScrollRect>();
    auto* mask = GameObject::Create("effect")->AddComponent<Game::Vek::UIParticleClipMask>();
    for (int i = 0; i < 500; ++i) {
        auto* m = Object::New<Material>();
        m->SetVector("_ClipRect", {});
        mask->AddClipMaterial(m);
    }
    mask->SetScrollRect(sr);
    float y = 0;
    for (auto _ : st) {
        y = y > 0.5f ? 0.1f : y + 0.01f;
        sr->onValueChanged().Invoke({0, y});  // one scroll event
    }
    st.counters["materials"] = 500;
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_ClipMaskRefresh500Materials);

void BM_EngineTweens1000VsNone(benchmark::State& st) {
    Player player(std::make_unique<ManualClock>());
    std::vector<Transform*> targets;
    for (int i = 0; i < kCount; ++i) targets.push_back(GameObject::Create("t")->transform());
    auto with = [&] {
        for (Transform* t : targets) Tweens::DOScale(t, {2, 2, 2}, 1e6f);
        Frames(player);
        Tweens::KillAll();
    };
    auto without = [&] { Frames(player); };
    vessa_bench::PairedResult r;
    for (auto _ : st) r = vessa_bench::Paired(vessa_bench::Pairs(20), with, without);
    vessa_bench::Report(st, r, kFrames, "", 0);
}
BENCHMARK(BM_EngineTweens1000VsNone)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TweenComponents1000VsIdle(benchmark::State& st) {
    Player player(std::make_unique<ManualClock>());
    std::vector<TweenPosition*> tweens;
    for (int i = 0; i < kCount; ++i) {
        auto* t = GameObject::Create("t")->AddComponent<TweenPosition>();
        t->to = {10, 0, 0};
        t->tweenStyle = TweenStyle::PingPhone;
        tweens.push_back(t);
    }
    player.Step(1.0 / 60);  // Start ran: all enabled and running
    auto set = [&](bool on) {
        for (auto* t : tweens) t->set_enabled(on);
    };
    auto running = [&] {
        set(true);
        Frames(player);
    };
    auto idle = [&] {
        set(false);
        Frames(player);
    };
    vessa_bench::PairedResult r;
    for (auto _ : st) r = vessa_bench::Paired(vessa_bench::Pairs(20), running, idle);
    vessa_bench::Report(st, r, kFrames, "", 0);
}
BENCHMARK(BM_TweenComponents1000VsIdle)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
