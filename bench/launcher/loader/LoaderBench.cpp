// Time from request to loaded bundle through the encrypted asset loader, for a 10 MB XOR-coded
// packaged bundle: decoded in memory from the APK, decoded into a decoded copy (first load), and
// loaded from an existing decoded copy; against the floor of reading the same bytes and XORing them
// (from a plain file and from the APK) in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/io/FileUrl.h"
#include "engine/platform/Device.h"
#include "engine/player/Player.h"
#include "launcher/loader/EncryptLoadFiles.h"
#include "launcher/loader/EncryptLoadManager.h"
#include "launcher/resources/EorEncrypt.h"
#include "launcher/resources/PlatformTools.h"
#include "launcher/resources/PlatformToolsOther.h"
#include "launcher/resources/ResourcePath.h"
#include "tests/launcher/loader/LoaderTestSupport.h"
#include "tests/support/TestDevice.h"

namespace {

namespace fs = std::filesystem;
using namespace loader_test;
using Resource::EncryptLoadInfo;
using Resource::ResourcePath;

constexpr const char* kRes = "lua/big";
constexpr size_t kBundleBytes = 10u << 20;

struct BenchWorld {
    std::unique_ptr<vessa::Player> player;
    vessa::test::TestDevice device;
    Resource::EncryptLoadManager* loader = nullptr;
    std::string apkRoot, plainRoot;
    size_t packagedBytes = 0;

    BenchWorld() {
        ResetStatics();
        player = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
        Bytes plain = MakeBundle({{"Lua/LuaCore", "return 42"}}, kBundleBytes);
        UseCipher(Cipher::Xor);
        Bytes coded = Encipher(plain, kRes, ".assetbundle");
        packagedBytes = coded.size();
        device.AddApkEntry(std::string("assets/Android/") + kRes + ".assetbundle",
                           std::string(coded.begin(), coded.end()), true);
        device.Write();
        vessa::Device::Mount(device.folder());
        plainRoot = device.folder() + "/unpacked/";
        WriteFile(plainRoot + "Android/" + kRes + ".assetbundle", coded);
        ResourcePath::Init();
        apkRoot = ResourcePath::streamingRootPath;
        UseCipher(Cipher::Xor);
        loader = vessa::GameObject::Create("Launcher")->AddComponent<Resource::EncryptLoadManager>();
        UseApk(true);
    }
    void UseApk(bool apk) {
        ResourcePath::streamingRootPath = apk ? apkRoot : plainRoot;
        ResourcePath::InitEncrypt();
        if (apk)
            Game::Plugin::PlatformTools::ResetForTests();  // the activity reads the APK
        else
            Game::Plugin::PlatformTools::ResetForTests(std::make_unique<Game::Plugin::PlatformToolsOther>());
        loader->CheckIsEncrypt();
        loader->SetRuntimeDecodeSaveFile(!apk);
    }
    // One asynchronous load, frame-stepped until done; false when it failed or took over 10 s.
    bool Load() {
        auto info = EncryptLoadInfo::NewLoadBundle(kRes, std::nullopt);
        info->StartLoadAssetBundle();
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!info->isDone && std::chrono::steady_clock::now() < end) {
            player->Step(1.0 / 60.0);
            std::this_thread::yield();
        }
        bool ok = info->isDone && info->bundle;
        if (info->bundle) info->bundle->Unload(true);
        return ok;
    }
    std::string DecodedCopy() const {
        return Resource::EncryptLoadManager::GetDecodeStreamAssetPath(kRes, ".assetbundle");
    }
};

BenchWorld& W() {
    static BenchWorld* world = new BenchWorld();  // kept: the process ends right after the benchmarks
    return *world;
}

void BM_Loader_InMemoryFromApk(benchmark::State& state) {
    W().UseApk(true);
    for (auto _ : state)
        if (!W().Load()) state.SkipWithError("load failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * W().packagedBytes));
}
BENCHMARK(BM_Loader_InMemoryFromApk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Loader_DecodedCopyFirstLoad(benchmark::State& state) {
    W().UseApk(false);
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(W().DecodedCopy());
        state.ResumeTiming();
        if (!W().Load()) state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * W().packagedBytes));
}
BENCHMARK(BM_Loader_DecodedCopyFirstLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Loader_DecodedCopyReuse(benchmark::State& state) {
    W().UseApk(false);
    if (!W().Load()) state.SkipWithError("first load failed");  // writes the decoded copy
    for (auto _ : state)
        if (!W().Load()) state.SkipWithError("load failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * W().packagedBytes));
}
BENCHMARK(BM_Loader_DecodedCopyReuse)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Floor_PlainFileReadXor(benchmark::State& state) {
    const std::string file = W().plainRoot + "Android/" + kRes + ".assetbundle";
    for (auto _ : state) {
        auto bytes = Resource::EncryptLoadFiles::ReadWhole(file);
        if (!bytes) state.SkipWithError("read failed");
        Resource::EorEncrypt::Instance().EorBytes(*bytes);
        benchmark::DoNotOptimize(bytes->data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * W().packagedBytes));
}
BENCHMARK(BM_Floor_PlainFileReadXor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Floor_ApkReadXor(benchmark::State& state) {
    const std::string url = W().apkRoot + "Android/" + kRes + ".assetbundle";
    for (auto _ : state) {
        auto bytes = vessa::FileUrl::ReadAll(url);
        if (!bytes) state.SkipWithError("read failed");
        Resource::EorEncrypt::Instance().EorBytes(*bytes);
        benchmark::DoNotOptimize(bytes->data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * W().packagedBytes));
}
BENCHMARK(BM_Floor_ApkReadXor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
