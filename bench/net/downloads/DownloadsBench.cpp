// A 50 MB body from the loopback HTTP server: HttpDownload (MD5 on the way, file written and flushed to
// the device) and the bundle handler path (engine web request + CustomDownloadHandler with XOR and MD5,
// as AssetDownload drives it, without recompression), against the curl command-line tool fetching the
// same URL to /dev/null in the same run. Wall-clock time per download.
// BM_Paired_DownloadVsTools (the goal): the default job against the standard tools doing the same
// work, `curl -o FILE`, then `md5sum FILE`, then `sync FILE`, alternating in one run, wall clock; the
// server runs on a CPU of its own, the client side on the others, and both MD5s are checked first.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "bench/common/Paired.h"
#include "engine/player/Player.h"
#include "launcher/crypto/Md5.h"
#include "launcher/crypto/Xor.h"
#include "launcher/resources/EorEncrypt.h"
#include "net/downloads/HttpDownload.h"
#include "net/downloads/StreamAssetRecompress.h"
#include "tests/support/LoopbackHttpServer.h"

extern char** environ;

using namespace Game::Vek;
using vessa::test::HttpRoute;
using vessa::test::LoopbackHttpServer;

namespace {

constexpr size_t kBodyBytes = 50u << 20;
const std::string kXorKeyText = "bench key";

// The server's threads run on one CPU (the last this process may use), everything else on the
// rest: the process is pinned to that CPU while the server starts (its threads inherit the mask)
// and moved off it afterwards.
struct ServerCpu {
    cpu_set_t all{}, server{}, client{};
    bool split = false;
    ServerCpu() {
        if (sched_getaffinity(0, sizeof all, &all) != 0 || CPU_COUNT(&all) < 2) return;
        client = all;
        for (int c = CPU_SETSIZE - 1; c >= 0; --c)
            if (CPU_ISSET(c, &all)) {
                CPU_SET(c, &server);
                CPU_CLR(c, &client);
                break;
            }
        split = sched_setaffinity(0, sizeof server, &server) == 0;
    }
    void ToClient() const {
        if (split) sched_setaffinity(0, sizeof client, &client);
    }
};

struct Fixture {
    ServerCpu cpus;
    LoopbackHttpServer server{LoopbackHttpServer::Options{
        .maxConnections = 1000, .lifetime = std::chrono::minutes(30), .ioTimeout = std::chrono::seconds(30)}};
    std::string body;
    std::string plainMd5;
    std::string bodyMd5;
    std::string dir;

    Fixture() {
        body.resize(kBodyBytes);
        std::mt19937_64 gen(42);
        for (size_t i = 0; i + 8 <= body.size(); i += 8) {
            uint64_t v = gen();
            std::memcpy(&body[i], &v, 8);
        }
        server.AddRoute(HttpRoute("/big", 200, body));
        server.Start();
        cpus.ToClient();
        Game::Crypto::Bytes decoded(body.begin(), body.end());
        Game::Crypto::Xor::Apply(decoded, Game::Crypto::ToBytes(Game::Crypto::Md5::HexOf(kXorKeyText)));
        plainMd5 = Game::Crypto::Md5::HexOf(Game::Crypto::ByteView(decoded));
        bodyMd5 = Game::Crypto::Md5::HexOf(std::string_view(body));
        dir = (std::filesystem::temp_directory_path() / ("vessa_bench_dl_" + std::to_string(::getpid())))
                  .string();
        std::filesystem::create_directories(dir);
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Fixture& F() {
    static Fixture f;
    return f;
}

// Arg 0: to /dev/null (the reference); 1: to a file, as the jobs must (for scale only).
void BM_CurlCommandLine(benchmark::State& state) {
    std::string url = F().server.Url("/big");
    std::string out = state.range(0) ? F().dir + "/curl.bin" : "/dev/null";
    for (auto _ : state) {
        const char* argv[] = {"curl", "-s", "-o", out.c_str(), url.c_str(), nullptr};
        pid_t pid;
        if (posix_spawnp(&pid, "curl", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            state.SkipWithError("curl not found");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBodyBytes));
}
BENCHMARK(BM_CurlCommandLine)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"toFile"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(8);

// Args: buffSize (4096 is the default the scripts get), flushToDisk, dynamicCheckMD5.
void BM_HttpDownloadMd5(benchmark::State& state) {
    int saved = HttpDownload::buffSize;
    HttpDownload::buffSize = static_cast<int>(state.range(0));
    std::string url = F().server.Url("/big");
    for (auto _ : state) {
        HttpDownload d(url, F().dir + "/http.bin");
        d.flushToDisk = state.range(1) != 0;
        d.dynamicCheckMD5 = state.range(2) != 0;
        d.SendWebRequest();
        while (!d.isDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (d.errorCode() != 0 || d.downloadSize() != static_cast<int>(kBodyBytes))
            state.SkipWithError("download failed");
    }
    HttpDownload::buffSize = saved;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBodyBytes));
}
BENCHMARK(BM_HttpDownloadMd5)
    ->Args({4096, 1, 1})
    ->Args({65536, 1, 1})
    ->Args({4096, 0, 1})
    ->Args({4096, 0, 0})
    ->ArgNames({"buff", "fsync", "md5"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(8);

void BM_BundleHandlerXorMd5(benchmark::State& state) {
    vessa::Player player(std::make_unique<vessa::ManualClock>());
    Resource::EorEncrypt::Instance().InitMd5Key(kXorKeyText);
    std::string url = F().server.Url("/big");
    for (auto _ : state) {
        // The packaged-bundle job's XOR decoding and MD5 check, over http, without the recompression.
        StreamAssetRecompress job(url, F().dir + "/bundle.bin", F().plainMd5, "big", ".ab");
        job.bRecompressAsset = false;
        job.StartRecompress();
        while (!job.isDone()) player.Step(1.0 / 60);
        if (job.errorCode() != 0) state.SkipWithError("download failed");
    }
    Resource::EorEncrypt::Instance().ResetForTests();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBodyBytes));
}
BENCHMARK(BM_BundleHandlerXorMd5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

// Runs a tool to its end (stdout to `out`, or dropped); false when it cannot start or fails.
bool RunTool(const std::vector<std::string>& args, const std::string& out = "/dev/null") {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    bool ok = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return ok && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_Paired_DownloadVsTools(benchmark::State& state) {
    const std::string url = F().server.Url("/big");
    const std::string jobFile = F().dir + "/job.bin", toolFile = F().dir + "/tools.bin",
                      sumFile = F().dir + "/md5sum.txt";
    std::string jobMd5, toolMd5;
    bool ok = true;
    auto job = [&] {
        HttpDownload d(url, jobFile);  // the defaults: MD5 on the way, temp file moved into place, fsync
        d.SendWebRequest();
        while (!d.isDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (d.errorCode() != 0 || !d.md5()) ok = false;
        jobMd5 = d.md5().value_or("");
    };
    auto tools = [&] {
        ok = ok && RunTool({"curl", "-s", "-o", toolFile, url}) && RunTool({"md5sum", toolFile}, sumFile) &&
             RunTool({"sync", toolFile});
        std::ifstream in(sumFile);
        in >> toolMd5;
    };
    job();
    tools();
    if (!ok || jobMd5 != F().bodyMd5 || toolMd5 != F().bodyMd5) {
        state.SkipWithError("a download failed or its MD5 differs from the body's");
        return;
    }
    vessa_bench::PairedResult r;
    for (auto _ : state) r = vessa_bench::PairedOn(vessa_bench::WallNs, vessa_bench::Pairs(8), job, tools);
    if (!ok) {
        state.SkipWithError("a download failed during the pairs");
        return;
    }
    vessa_bench::Report(state, r, 1, "download (fetch, MD5, fsync) / curl -o + md5sum + sync, wall", 1.3);
    state.counters["a_ms"] = r.aNs / 1e6;
    state.counters["b_ms"] = r.bNs / 1e6;
}
BENCHMARK(BM_Paired_DownloadVsTools)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
