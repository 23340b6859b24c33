// Costs of the packaged-file paths: the APK read itself, the same read through the game
// activity's interop call, and through a web request (worker hand-off and frame stepping).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/io/WebRequest.h"
#include "engine/platform/AndroidInterop.h"
#include "engine/platform/ApkArchive.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/NativeMessages.h"
#include "engine/player/Player.h"
#include "tests/support/TestDevice.h"

namespace vessa {
namespace {

struct Env {
    Env(size_t size) {
        std::string content(size, '\0');
        for (size_t i = 0; i < size; ++i) content[i] = static_cast<char>((i * 131) >> 3);
        device.AddPackagedFile("bundle.bin", content);
        device.Write();
        Device::Mount(device.folder());
    }
    ~Env() { Device::Unmount(); }
    Player player{std::make_unique<ManualClock>()};
    test::TestDevice device;
};

void BM_ApkArchiveRead(benchmark::State& state) {
    Env env(static_cast<size_t>(state.range(0)));
    auto apk = Device::CurrentApk();
    for (auto _ : state) benchmark::DoNotOptimize(apk->Read("assets/bundle.bin"));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ApkArchiveRead)->Arg(4 << 10)->Arg(1 << 20);

void BM_ActivityReadApkFileBytes(benchmark::State& state) {
    Env env(static_cast<size_t>(state.range(0)));
    AndroidJavaObject activity = AndroidInterop::currentActivity();
    for (auto _ : state)
        benchmark::DoNotOptimize(activity.Call<std::vector<uint8_t>>("ReadApkFileBytes", "bundle.bin"));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ActivityReadApkFileBytes)->Arg(4 << 10)->Arg(1 << 20);

void BM_WebRequestPackaged(benchmark::State& state) {
    Env env(static_cast<size_t>(state.range(0)));
    std::string url = Application::streamingAssetsPath() + "/bundle.bin";
    for (auto _ : state) {
        auto rq = WebRequest::Get(url);
        rq->SendWebRequest();
        while (!rq->isDone()) env.player.Step(1.0 / 60);
        benchmark::DoNotOptimize(rq->data().size());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WebRequestPackaged)->Arg(4 << 10)->Arg(1 << 20);

void BM_NativeMessagesPost(benchmark::State& state) {
    Env env(16);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) NativeMessages::Post("Nobody", "Method", "text");
        NativeMessages::Clear();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_NativeMessagesPost);

}  // namespace
}  // namespace vessa
