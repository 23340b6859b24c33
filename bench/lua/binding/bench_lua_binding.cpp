// The binding's call costs against raw Lua C API code doing the same work, in one run:
//  - a registered instance method with two numeric arguments, called from a script loop, against a
//    hand-written lua_CFunction method on a plain userdata (luaL_checkudata, luaL_checknumber);
//  - the same through an engine component (weak Ref, destroyed-object check);
//  - a script callback called from C++ through FunctionHandle::Invoke against a bare lua_pcall.
// BM_MethodRatio reports binding time / raw time directly (target: at most 1.5). The Paired cases
// measure as bench/common/Paired.h describes and carry the goals of the summary.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/player/Player.h"
#include "bench/common/Paired.h"
#include "lua/Binding.h"

namespace {

struct Accumulator {
    double total = 0;
    double Add(double a, double b) { return total += a * b; }
};

// The same with a property: its instances' __index is the binding's lookup function, not a table.
struct PropertyAccumulator : Accumulator {};

class Counter : public vessa::Behaviour {
    VESSA_OBJECT(Counter, vessa::Behaviour)
public:
    double total = 0;
    double Add(double a, double b) { return total += a * b; }
};

int RawAdd(lua_State* L) {
    auto* acc = *static_cast<Accumulator**>(luaL_checkudata(L, 1, "RawAccumulator"));
    double a = luaL_checknumber(L, 2);
    double b = luaL_checknumber(L, 3);
    lua_pushnumber(L, acc->Add(a, b));
    return 1;
}

constexpr int kCallsPerLoop = 1000;
constexpr const char* kLoop = "local o = ... for i = 1, 1000 do o:Add(i, 0.5) end";

struct Fixture {
    Fixture() {
        lua::Registry reg(state);
        reg.Class<Accumulator>("Bench.Accumulator").Method("Add", &Accumulator::Add);
        reg.Class<PropertyAccumulator>("Bench.PropertyAccumulator")
            .Method("Add", [](PropertyAccumulator& a, double x, double y) { return a.Add(x, y); })
            .Field("total", &PropertyAccumulator::total);
        reg.Class<vessa::Object>("VessaEngine.Object");
        reg.Class<vessa::Component>("VessaEngine.Component");
        reg.Class<vessa::Behaviour>("VessaEngine.Behaviour");
        reg.Class<Counter>("Bench.Counter").Method("Add", &Counter::Add);
        go = vessa::GameObject::Create("bench");
        counter = go->AddComponent<Counter>();

        lua_State* L = state.L();
        auto** raw = static_cast<Accumulator**>(lua_newuserdata(L, sizeof(Accumulator*)));
        *raw = &rawAcc;
        luaL_newmetatable(L, "RawAccumulator");
        lua_newtable(L);
        lua_pushcfunction(L, RawAdd);
        lua_setfield(L, -2, "Add");
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
        rawObject = lua::Handle(L, -1);
        lua_pop(L, 1);

        lua::Push(L, std::shared_ptr<Accumulator>(&boundAcc, [](Accumulator*) {}));
        boundObject = lua::Handle(L, -1);
        lua_pop(L, 1);
        lua::Push(L, std::shared_ptr<PropertyAccumulator>(&propertyAcc, [](PropertyAccumulator*) {}));
        propertyObject = lua::Handle(L, -1);
        lua_pop(L, 1);
        lua::Push(L, counter);
        engineObject = lua::Handle(L, -1);
        lua_pop(L, 1);

        luaL_loadstring(L, kLoop);
        loop = lua::FunctionHandle(L, -1);
        lua_pop(L, 1);
        luaL_loadstring(L, "return function(a, b) return a + b end");
        lua_call(L, 0, 1);
        callback = lua::FunctionHandle(L, -1);
        lua_pop(L, 1);
    }
    void RunLoop(const lua::Handle& object) { loop.Call(object); }

    vessa::Player player{std::make_unique<vessa::ManualClock>()};
    lua::State state;
    Accumulator rawAcc, boundAcc;
    PropertyAccumulator propertyAcc;
    vessa::GameObject* go = nullptr;
    Counter* counter = nullptr;
    lua::Handle rawObject, boundObject, propertyObject, engineObject;
    lua::FunctionHandle loop, callback;
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void BM_RawMethod(benchmark::State& st) {
    auto& f = Shared();
    for (auto _ : st) f.RunLoop(f.rawObject);
    st.SetItemsProcessed(st.iterations() * kCallsPerLoop);
}
BENCHMARK(BM_RawMethod);

void BM_BoundMethod(benchmark::State& st) {
    auto& f = Shared();
    for (auto _ : st) f.RunLoop(f.boundObject);
    st.SetItemsProcessed(st.iterations() * kCallsPerLoop);
}
BENCHMARK(BM_BoundMethod);

void BM_BoundMethodWithProperty(benchmark::State& st) {
    auto& f = Shared();
    for (auto _ : st) f.RunLoop(f.propertyObject);
    st.SetItemsProcessed(st.iterations() * kCallsPerLoop);
}
BENCHMARK(BM_BoundMethodWithProperty);

void BM_BoundEngineMethod(benchmark::State& st) {
    auto& f = Shared();
    for (auto _ : st) f.RunLoop(f.engineObject);
    st.SetItemsProcessed(st.iterations() * kCallsPerLoop);
}
BENCHMARK(BM_BoundEngineMethod);

// Alternates the two loops and reports the ratio of their total times, so the comparison does not
// depend on two separate benchmark runs.
void BM_MethodRatio(benchmark::State& st) {
    auto& f = Shared();
    using clock = std::chrono::steady_clock;
    clock::duration raw{}, bound{};
    for (auto _ : st) {
        auto t0 = clock::now();
        f.RunLoop(f.rawObject);
        auto t1 = clock::now();
        f.RunLoop(f.boundObject);
        auto t2 = clock::now();
        raw += t1 - t0;
        bound += t2 - t1;
    }
    st.counters["bound_over_raw"] = raw.count() ? static_cast<double>(bound.count()) / raw.count() : 0;
}
BENCHMARK(BM_MethodRatio);

void BM_RawPcall(benchmark::State& st) {
    auto& f = Shared();
    lua_State* L = f.state.L();
    f.callback.Push(L);
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    double sum = 0;
    for (auto _ : st) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        lua_pushnumber(L, 1.0);
        lua_pushnumber(L, 2.0);
        if (lua_pcall(L, 2, 1, 0) == LUA_OK) sum += lua_tonumber(L, -1);
        lua_pop(L, 1);
    }
    benchmark::DoNotOptimize(sum);
    luaL_unref(L, LUA_REGISTRYINDEX, ref);
}
BENCHMARK(BM_RawPcall);

void BM_CallbackFromCpp(benchmark::State& st) {
    auto& f = Shared();
    double sum = 0;
    for (auto _ : st) sum += f.callback.Invoke<double>(1.0, 2.0);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_CallbackFromCpp);

// ---- paired figures (goals) ---------------------------------------------------------------------

constexpr int kCallbacksPerRun = 1000;

// FunctionHandle::Invoke<double>(1.0, 2.0) against lua_rawgeti + two pushes + lua_pcall +
// lua_tonumber + pop of the same function: the checks Invoke keeps (live handle, VM thread,
// traceback handler, stack top, result type) are what the ratio prices.
void BM_Paired_InvokeVsPcall(benchmark::State& st) {
    auto& f = Shared();
    lua_State* L = f.state.L();
    f.callback.Push(L);
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    double sum = 0;
    auto invoke = [&] {
        for (int i = 0; i < kCallbacksPerRun; ++i) sum += f.callback.Invoke<double>(1.0, 2.0);
    };
    auto raw = [&] {
        for (int i = 0; i < kCallbacksPerRun; ++i) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
            lua_pushnumber(L, 1.0);
            lua_pushnumber(L, 2.0);
            if (lua_pcall(L, 2, 1, 0) == LUA_OK) sum += lua_tonumber(L, -1);
            lua_pop(L, 1);
        }
    };
    vessa_bench::PairedResult r;
    for (auto _ : st) r = vessa_bench::Paired(vessa_bench::Pairs(400), invoke, raw);
    benchmark::DoNotOptimize(sum);
    luaL_unref(L, LUA_REGISTRYINDEX, ref);
    vessa_bench::Report(st, r, kCallbacksPerRun, "C->Lua callback: FunctionHandle::Invoke / raw lua_pcall", 1.3);
}
BENCHMARK(BM_Paired_InvokeVsPcall)->Iterations(1)->Unit(benchmark::kMillisecond);

// A script loop calling a method of a class with a property against the same loop on a plain class.
void BM_Paired_PropertyClassVsPlainMethod(benchmark::State& st) {
    auto& f = Shared();
    vessa_bench::PairedResult r;
    for (auto _ : st)
        r = vessa_bench::Paired(vessa_bench::Pairs(400), [&] { f.RunLoop(f.propertyObject); },
                                [&] { f.RunLoop(f.boundObject); });
    vessa_bench::Report(st, r, kCallsPerLoop, "Lua->C method: class with properties / plain class", 1.2);
}
BENCHMARK(BM_Paired_PropertyClassVsPlainMethod)->Iterations(1)->Unit(benchmark::kMillisecond);

// The plain class's method against the hand-written lua_CFunction (for reference, no goal).
void BM_Paired_PlainMethodVsRaw(benchmark::State& st) {
    auto& f = Shared();
    vessa_bench::PairedResult r;
    for (auto _ : st)
        r = vessa_bench::Paired(vessa_bench::Pairs(400), [&] { f.RunLoop(f.boundObject); },
                                [&] { f.RunLoop(f.rawObject); });
    vessa_bench::Report(st, r, kCallsPerLoop, "", 0);
}
BENCHMARK(BM_Paired_PlainMethodVsRaw)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
