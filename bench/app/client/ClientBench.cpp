// One whole demo run of the client with the manual clock: the package is made and the demo game
// server started once per run (outside the measurement); the client runs as a child process and its
// own CPU time (user + system) and peak resident set come from wait4. The counters are per run.
// BM_StartupToLuaCoreMain: exec of the client on the packed demo to its first script line (the demo's
// LuaCoreMain quits at once when VESSA_DEMO_SERVER is empty), alternating with `vessa-client --help`.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/Paired.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kBin = VESSA_BINARY_DIR;

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const std::string& outFile) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envText(extraEnv);
    for (char** e = environ; *e; ++e) envText.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string WaitForPort(const fs::path& file) {
    for (int i = 0; i < 200; ++i) {
        std::ifstream in(file);
        std::string port;
        if (in >> port && !port.empty()) return port;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return {};
}

void BM_ClientDemoRun(benchmark::State& state) {
    fs::path work = fs::temp_directory_path() / ("vessa-bench-client-" + std::to_string(::getpid()));
    double cpuMs = 0, peakKiB = 0, wallMs = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(work);
        fs::create_directories(work);
        std::string pack = kBin + "/app/pack/vessa-pack device -o " + (work / "device").string() + " " +
                           VESSA_SOURCE_DIR + "/demo > /dev/null";
        if (std::system(pack.c_str()) != 0) {
            state.SkipWithError("packing the demo failed");
            break;
        }
        pid_t server = Spawn({kBin + "/app/demoserver/vessa-demo-server", "--deadline", "60", "--port-file",
                              (work / "port").string()},
                             {}, (work / "server.log").string());
        std::string port = WaitForPort(work / "port");
        if (server < 0 || port.empty()) {
            if (server > 0) ::kill(server, SIGTERM), ::waitpid(server, nullptr, 0);
            state.SkipWithError("the demo server did not start");
            break;
        }
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        pid_t client = Spawn({kBin + "/app/client/vessa-client", "--device", (work / "device").string(),
                              "--manual-clock"},
                             {"VESSA_DEMO_SERVER=127.0.0.1:" + port}, (work / "client.log").string());
        int status = 0;
        rusage usage{};
        bool ok = client > 0 && ::wait4(client, &status, 0, &usage) == client && WIFEXITED(status) &&
                  WEXITSTATUS(status) == 0;
        auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        int serverStatus = 0;
        ::waitpid(server, &serverStatus, 0);
        if (!ok || !WIFEXITED(serverStatus) || WEXITSTATUS(serverStatus) != 0) {
            state.SkipWithError("the demo run failed (see client.log and server.log)");
            break;
        }
        auto ms = [](const timeval& tv) { return tv.tv_sec * 1e3 + tv.tv_usec / 1e3; };
        cpuMs += ms(usage.ru_utime) + ms(usage.ru_stime);
        peakKiB = std::max(peakKiB, static_cast<double>(usage.ru_maxrss));
        wallMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        ++runs;
        state.ResumeTiming();
    }
    if (runs > 0) {
        state.counters["client_cpu_ms"] = cpuMs / runs;
        state.counters["client_wall_ms"] = wallMs / runs;
        state.counters["client_peak_rss_KiB"] = peakKiB;
    }
    fs::remove_all(work);
}
BENCHMARK(BM_ClientDemoRun)->Iterations(3)->Unit(benchmark::kMillisecond);

struct ChildCost {
    double cpuMs = 0;
    double peakKiB = 0;
    bool ok = false;
};

ChildCost RunChild(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::string& log) {
    ChildCost c;
    pid_t pid = Spawn(args, env, log);
    int status = 0;
    rusage usage{};
    if (pid <= 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return c;
    auto ms = [](const timeval& tv) { return tv.tv_sec * 1e3 + tv.tv_usec / 1e3; };
    c.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    c.peakKiB = static_cast<double>(usage.ru_maxrss);
    c.ok = true;
    return c;
}

bool LogHas(const fs::path& file, const std::string& text) {
    std::ifstream in(file);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.find(text) != std::string::npos;
}

void BM_StartupToLuaCoreMain(benchmark::State& state) {
    fs::path work = fs::temp_directory_path() / ("vessa-bench-startup-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    std::string pack = kBin + "/app/pack/vessa-pack device -o " + (work / "device").string() + " " +
                       VESSA_SOURCE_DIR + "/demo > /dev/null";
    if (std::system(pack.c_str()) != 0) {
        state.SkipWithError("packing the demo failed");
        return;
    }
    const std::string client = kBin + "/app/client/vessa-client";
    const std::string log = (work / "client.log").string();
    std::vector<double> startCpu, startRss, helpCpu, helpRss;
    bool ok = true;
    const int runs = vessa_bench::Pairs(10);
    for (auto _ : state) {
        for (int i = 0; i < runs && ok; ++i) {
            for (int k = 0; k < 2; ++k) {
                bool start = (i + k) % 2 == 0;  // A B, then B A
                ChildCost c = start ? RunChild({client, "--device", (work / "device").string(), "--manual-clock"},
                                               {"VESSA_DEMO_SERVER="}, log)
                                    : RunChild({client, "--help"}, {}, (work / "help.log").string());
                if (!c.ok || (start && !LogHas(log, "demo: script VM started"))) {
                    ok = false;
                    break;
                }
                (start ? startCpu : helpCpu).push_back(c.cpuMs);
                (start ? startRss : helpRss).push_back(c.peakKiB);
            }
        }
    }
    fs::remove_all(work);
    if (!ok) {
        state.SkipWithError("the client did not reach its first script line (see its log)");
        return;
    }
    auto med = [](const std::vector<double>& v) { return vessa_bench::Quantile(v, 0.5); };
    double cpu = med(startCpu), rss = med(startRss) / 1024, hcpu = med(helpCpu), hrss = med(helpRss) / 1024;
    state.counters["start_cpu_ms"] = cpu;
    state.counters["start_peak_MiB"] = rss;
    state.counters["help_cpu_ms"] = hcpu;
    state.counters["help_peak_MiB"] = hrss;
    char text[160];
    std::snprintf(text, sizeof text, "%.1f ms CPU, %.1f MiB peak (--help: %.1f ms, %.1f MiB; %d runs each)", cpu,
                  rss, hcpu, hrss, runs);
    vessa_bench::Goal("start-up: exec to LuaCoreMain, CPU ms", text, cpu, 30);
    std::snprintf(text, sizeof text, "%.1f ms CPU, %.1f MiB above --help", cpu - hcpu, rss - hrss);
    // Half of the 22.4 ms above --help measured before the start-up work (docs/benchmarks.md).
    vessa_bench::Goal("start-up above --help, CPU ms (halved)", text, cpu - hcpu, 0.5 * 22.4);
}
BENCHMARK(BM_StartupToLuaCoreMain)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
