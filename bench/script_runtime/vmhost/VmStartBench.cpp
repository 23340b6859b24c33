// The cost of starting the script VM: process CPU time (all threads, so the packaged read and the
// bundle decode on workers count) from the main component's first frame to the return of
// "LuaCoreMain", on the fixture device of the VM host tests, with the manual clock advancing 1/30 s a
// frame and 1 ms of real time between frames for the worker threads. The reported time is that CPU
// time. Counters: resident memory growth over the same span
// (from /proc/self/statm) and the growth of the peak resident size (getrusage) in the first start,
// both in MB and excluding what the process had before.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <thread>

#include "tests/script_runtime/vmhost/VmHostTestSupport.h"

namespace {

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double ResidentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double MaxRssMb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_VmStart(benchmark::State& state) {
    double rssGrowth = 0, peakGrowth = 0, frames = 0;
    int64_t runs = 0;
    bool first = true;
    for (auto _ : state) {
        auto world = std::make_unique<vmhosttest::HostWorld>();
        double cpuAtReturn = 0, rssAtReturn = 0;
        bool returned = false;
        vmhosttest::Probe::onMainReturned = [&] {
            cpuAtReturn = ProcessCpuSeconds();
            rssAtReturn = ResidentMb();
            returned = true;
        };
        const double peak0 = MaxRssMb();
        const double rss0 = ResidentMb();
        world->StartClient();
        const double cpu0 = ProcessCpuSeconds();
        int n = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!returned && std::chrono::steady_clock::now() < deadline) {
            world->Step(1.0 / 30);
            ++n;
            // Real time for the loader's worker, as a phone's frame would give it; sleeping costs no CPU.
            if (!returned) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!returned) {
            state.SkipWithError("LuaCoreMain never returned");
            break;
        }
        state.SetIterationTime(cpuAtReturn - cpu0);
        rssGrowth += rssAtReturn - rss0;
        if (first) peakGrowth = MaxRssMb() - peak0;
        first = false;
        frames += n;
        ++runs;
        world.reset();
    }
    if (runs > 0) {
        state.counters["rss_growth_MB"] = rssGrowth / static_cast<double>(runs);
        state.counters["first_peak_growth_MB"] = peakGrowth;
        state.counters["frames"] = frames / static_cast<double>(runs);
    }
}

BENCHMARK(BM_VmStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
