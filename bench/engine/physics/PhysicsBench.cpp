// Rays per second against 1,000 box colliders: the bounds-tree query next to a brute-force loop
// over the same boxes (the floor the broad phase has to beat), plus the cost of a scene in which
// one box moves before every ray (a refit each query) and of the ground-probe form.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/player/Player.h"

namespace vessa {
namespace {

struct Scene {
    std::unique_ptr<Player> player = std::make_unique<Player>(std::make_unique<ManualClock>());
    std::vector<BoxCollider*> boxes;
    std::vector<Ray> rays;

    Scene() {
        std::mt19937 rng(42);
        auto u = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
        for (int i = 0; i < 1000; ++i) {
            GameObject* go = GameObject::Create("Box");
            go->transform()->set_position({u(-100, 100), u(-100, 100), u(-100, 100)});
            go->transform()->set_rotation(Quaternion::Euler(u(0, 360), u(0, 360), u(0, 360)));
            auto* b = go->AddComponent<BoxCollider>();
            b->set_size({u(1, 6), u(1, 6), u(1, 6)});
            boxes.push_back(b);
        }
        for (int i = 0; i < 4096; ++i)
            rays.emplace_back(Vector3(u(-120, 120), u(-120, 120), u(-120, 120)),
                              Vector3(u(-1, 1), u(-1, 1), u(-1, 1)));
    }
    static Scene& Get() {
        static Scene scene;
        return scene;
    }
};

void BM_RaycastBroadPhase(benchmark::State& state) {
    Scene& s = Scene::Get();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += Physics::Raycast(s.rays[i++ & 4095], hit);
        benchmark::DoNotOptimize(hit.distance);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_rate"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_RaycastBroadPhase);

// Every box's exact test for every ray (each also checks its pose, as the world does per query).
void BM_RaycastBruteForce(benchmark::State& state) {
    Scene& s = Scene::Get();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& ray = s.rays[i++ & 4095];
        float best = Mathf::Infinity;
        for (BoxCollider* b : s.boxes) {
            RaycastHit h;
            if (b->Raycast(ray, h, best)) best = h.distance;
        }
        hits += best < Mathf::Infinity;
        benchmark::DoNotOptimize(best);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_rate"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_RaycastBruteForce);

// One box moves before each ray: the world refits the tree (and rebuilds it every 64 refits).
void BM_RaycastOneBoxMoving(benchmark::State& state) {
    Scene& s = Scene::Get();
    size_t i = 0;
    Transform* t = s.boxes[0]->transform();
    Vector3 home = t->position();
    for (auto _ : state) {
        t->set_position(home + Vector3(float(i & 7), 0, 0));
        RaycastHit hit;
        benchmark::DoNotOptimize(Physics::Raycast(s.rays[i++ & 4095], hit));
    }
    t->set_position(home);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastOneBoxMoving);

// The ground-probe form: a vertical ray from high above into a ten-slot buffer.
void BM_GroundProbeNonAlloc(benchmark::State& state) {
    Scene& s = Scene::Get();
    std::vector<RaycastHit> buffer(10);
    size_t i = 0;
    for (auto _ : state) {
        const Ray& r = s.rays[i++ & 4095];
        benchmark::DoNotOptimize(
            Physics::RaycastNonAlloc({r.origin.x, 99999, r.origin.z}, Vector3::down(), buffer, 1000000));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GroundProbeNonAlloc);

// What every query pays before the tree walk: checking 1,000 poses for movement.
void BM_WorldSyncOnly(benchmark::State& state) {
    Scene::Get();
    for (auto _ : state) PhysicsWorld::Instance().Sync();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WorldSyncOnly);

}  // namespace
}  // namespace vessa
