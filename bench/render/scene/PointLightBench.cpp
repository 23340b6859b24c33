// bench_scene_pointlight: one point-light selection over 1,000 lights (sort by importance and
// distance to the role, frustum test, the four slots published), the work the manager does twice a
// second. Reports ns per selection.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/player/Player.h"
#include "engine/render/Camera.h"
#include "engine/time/Clock.h"
#include "render/scene/CustomPointLight.h"

namespace {

using namespace vessa;
using Game::Plugin::CustomPointLight;
using Game::Plugin::CustomPointLightManager;

void BM_SelectLights(benchmark::State& st) {
    auto player = std::make_unique<Player>(std::make_unique<ManualClock>());
    GameObject* camGo = GameObject::Create("Main");
    camGo->set_tag("MainCamera");
    camGo->AddComponent<Camera>();
    auto* manager = camGo->AddComponent<CustomPointLightManager>();
    GameObject* role = GameObject::Create("Role");
    CustomPointLightManager::SetRole(role);
    Random::InitState(1);
    const int n = int(st.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("L");
        go->transform()->set_position({Random::Range(-100.0f, 100.0f), 0, Random::Range(-50.0f, 150.0f)});
        auto* l = go->AddComponent<CustomPointLight>();
        l->Importance = Random::Range(0, 4);
        l->Range = Random::Range(1.0f, 20.0f);
        l->set_enabled(false);
        l->set_enabled(true);
    }
    player->Step(0.016);
    for (auto _ : st) {
        // Lights move between selections, so the sort has real work each time.
        role->transform()->set_position({Random::Range(-50.0f, 50.0f), 0, Random::Range(0.0f, 100.0f)});
        manager->SelectLights();
        benchmark::DoNotOptimize(CustomPointLightManager::lightAttenSq());
    }
    st.counters["lights"] = double(n);
    st.SetItemsProcessed(st.iterations());
    player.reset();
}
BENCHMARK(BM_SelectLights)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
