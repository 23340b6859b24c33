// What a script pays for addressing an object by id: one registry lookup plus a position set from
// Lua (pool:SetPosition(id, x, y, z)) against a direct call of a registered Transform method on a
// held reference (tr:SetPosition(x, y, z)), in the same run. Both loops run inside Lua so the
// figures are per call from a script. BM_RegistryCostRatio times the two loops back to back and
// reports their ratio (the target is at most 1.5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/player/Player.h"
#include "lua/Binding.h"
#include "script_api/cstools/CsToolsRegistration.h"
#include "script_api/facade/FacadeRegistration.h"
#include "script_api/idpool/CSGameIDPool.h"
#include "script_api/idpool/IdPoolRegistration.h"
#include "tests/lua/runner/EngineBindings.h"

namespace {

constexpr int kCallsPerRun = 1000;

struct Scene {
    vessa::Player player{std::make_unique<vessa::ManualClock>()};
    lua::State state;
    lua::FunctionHandle byId, direct;
    int id = 0;

    Scene() {
        state.Start();
        lua::Registry reg(state);
        luatest::RegisterTestEngine(reg);
        reg.Class<vessa::Transform>("VessaEngine.Transform")
            .Method("SetPosition", [](vessa::Transform& t, float x, float y, float z) {
                t.set_position(vessa::Vector3(x, y, z));
            });
        Game::Vek::RegisterScriptApiIdPool(reg);
        Game::Vek::RegisterScriptApiFacade(reg);
        Game::Vek::RegisterScriptApiCsTools(reg);
        vessa::GameObject* go = vessa::GameObject::Create("Bench");
        id = Game::Vek::CSGameIDPool::Instance().AddGameObject(go);
        state.DoString(R"(
            function byId(id, n)
                local pool = Game.Vek.CSGameIDPool.Instance
                for i = 1, n do pool:SetPosition(id, i, 0, 0) end
            end
            function direct(tr, n)
                for i = 1, n do tr:SetPosition(i, 0, 0) end
            end
        )");
        byId = state.GetFunction("byId");
        direct = state.GetFunction("direct");
        tr = go->transform();
    }
    vessa::Transform* tr = nullptr;
    void RunById() const { byId.Call(id, kCallsPerRun); }
    void RunDirect() const { direct.Call(tr, kCallsPerRun); }
};

Scene& S() {
    static Scene scene;
    return scene;
}

void PerCall(benchmark::State& st) {
    st.SetItemsProcessed(st.iterations() * kCallsPerRun);
    // Seconds per script call (printed with an SI prefix: 75n is 75 ns).
    st.counters["per_call"] = benchmark::Counter(static_cast<double>(st.iterations()) * kCallsPerRun,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_IdLookupAndSetPosition(benchmark::State& st) {
    Scene& s = S();
    for (auto _ : st) s.RunById();
    PerCall(st);
}
BENCHMARK(BM_IdLookupAndSetPosition);

void BM_DirectTransformSetPosition(benchmark::State& st) {
    Scene& s = S();
    for (auto _ : st) s.RunDirect();
    PerCall(st);
}
BENCHMARK(BM_DirectTransformSetPosition);

// The C++ side alone: lookup and set, without the script call.
void BM_CppLookupAndSetPosition(benchmark::State& st) {
    Scene& s = S();
    auto& pool = Game::Vek::CSGameIDPool::Instance();
    float x = 0;
    for (auto _ : st) pool.SetPosition(s.id, x += 1, 0, 0);
}
BENCHMARK(BM_CppLookupAndSetPosition);

void BM_RegistryCostRatio(benchmark::State& st) {
    using Clock = std::chrono::steady_clock;
    Scene& s = S();
    Clock::duration byId{}, direct{};
    for (auto _ : st) {
        auto t0 = Clock::now();
        s.RunById();
        auto t1 = Clock::now();
        s.RunDirect();
        auto t2 = Clock::now();
        byId += t1 - t0;
        direct += t2 - t1;
    }
    st.counters["ratio"] = direct.count() ? static_cast<double>(byId.count()) / direct.count() : 0;
}
BENCHMARK(BM_RegistryCostRatio);

}  // namespace
