// How every ratio of the benchmarks is measured and reported. A case and its reference run
// alternately in one process, A B then B A, so drift of a shared machine (other builds, frequency
// changes) falls on both alike, each run timed in the thread's CPU time; the figure is the median of the
// pairwise time ratios, and the spread is their interquartile range. Goals go to the summary that `./build.sh
// bench` prints at the end: one line per goal, appended to the file named by VESSA_BENCH_GOALS (nothing when
// it is unset). VESSA_BENCH_PAIRS overrides the number of pairs (a handful is enough under callgrind, whose
// instruction counts are the steady second figure on a loaded machine).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace vessa_bench {

struct PairedResult {
    double ratio = 0;  // median of time(A) / time(B) over the pairs
    double q1 = 0;     // first quartile of the ratios
    double q3 = 0;     // third quartile
    double aNs = 0;    // median time of one A run, ns
    double bNs = 0;    // median time of one B run, ns
    int pairs = 0;
};

inline double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    double at = q * static_cast<double>(v.size() - 1);
    size_t lo = static_cast<size_t>(at);
    size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

inline int Pairs(int standard) {
    const char* e = std::getenv("VESSA_BENCH_PAIRS");
    int n = e ? std::atoi(e) : 0;
    return n > 0 ? n : standard;
}

// The calling thread's CPU time in ns: on a shared machine, time spent preempted by other processes
// is not the case's own (wall-clock figures there swing by several times).
inline double ThreadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

// The monotonic wall clock in ns, for cases whose work is spread over processes, threads and the
// device (downloads): there the thread's CPU time does not see the work.
inline double WallNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

// Runs a() and b() alternately `pairs` times (A B, B A, ...) after one untimed warm-up of each;
// each run is timed by `clock` (ns).
template <class Clock, class A, class B>
PairedResult PairedOn(Clock&& clock, int pairs, A&& a, B&& b) {
    auto time = [&clock](auto& f) {
        double t0 = clock();
        f();
        return clock() - t0;
    };
    a();
    b();
    std::vector<double> ratios, as, bs;
    for (int i = 0; i < pairs; ++i) {
        double ta, tb;
        if (i % 2 == 0) {
            ta = time(a);
            tb = time(b);
        } else {
            tb = time(b);
            ta = time(a);
        }
        ratios.push_back(ta / tb);
        as.push_back(ta);
        bs.push_back(tb);
    }
    PairedResult r;
    r.ratio = Quantile(ratios, 0.5);
    r.q1 = Quantile(ratios, 0.25);
    r.q3 = Quantile(ratios, 0.75);
    r.aNs = Quantile(as, 0.5);
    r.bNs = Quantile(bs, 0.5);
    r.pairs = pairs;
    return r;
}

// The standard form: each run timed in the thread's CPU time.
template <class A, class B>
PairedResult Paired(int pairs, A&& a, B&& b) {
    return PairedOn(ThreadCpuNs, pairs, a, b);
}

// One line of the summary: the goal, the figure (with its spread when it is a paired ratio), the
// target and whether it is met (figure <= target).
inline void Goal(const std::string& goal, const std::string& figure, double value, double target) {
    const char* path = std::getenv("VESSA_BENCH_GOALS");
    if (!path || !*path) return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\t%s\t<= %.3g\t%s\n", goal.c_str(), figure.c_str(), target,
                     value <= target ? "met" : "NOT met");
        std::fclose(f);
    }
}

// Puts a paired result on the benchmark's counters (ratio, q1, q3, a_ns, b_ns per unit of work) and,
// when `target` > 0, into the summary under `goal`.
inline void Report(benchmark::State& st, const PairedResult& r, double unitsPerRun, const std::string& goal,
                   double target) {
    st.counters["ratio"] = r.ratio;
    st.counters["ratio_q1"] = r.q1;
    st.counters["ratio_q3"] = r.q3;
    st.counters["a_ns"] = r.aNs / unitsPerRun;
    st.counters["b_ns"] = r.bNs / unitsPerRun;
    if (target > 0) {
        char text[96];
        std::snprintf(text, sizeof text, "%.3fx (IQR %.3f-%.3f, %d pairs)", r.ratio, r.q1, r.q3, r.pairs);
        Goal(goal, text, r.ratio, target);
    }
}

}  // namespace vessa_bench
