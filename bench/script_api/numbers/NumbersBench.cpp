// Costs of the number helpers that scripts call in loops: exact 64-bit division.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "script_api/numbers/Int64Helper.h"

namespace {

using namespace Game::Vek;

void BM_Int64DivValue2(benchmark::State& state) {
    std::int64_t a = 9007199254740993;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Int64Helper::GetInt64DivValue2(a, 7));
        ++a;
    }
}
BENCHMARK(BM_Int64DivValue2);

void BM_Int64DivDouble(benchmark::State& state) {
    std::int64_t a = 123456789012345;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Int64Helper::GetInt64Div(a, 0.3));
        ++a;
    }
}
BENCHMARK(BM_Int64DivDouble);

}  // namespace
