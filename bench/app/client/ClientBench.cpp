// One whole demo run of the client with the manual clock: the package is made and the demo game
// server started once per run (outside the measurement); the client runs as a child process and its
// own CPU time (user + system) and peak resident set come from wait4. The counters are per run.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

}  // namespace
