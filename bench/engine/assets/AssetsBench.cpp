// bench_assets: bundle load throughput against reading the same file's bytes, and against LZ4's
// own decompression of the same payload, measured in the same run. Reads report file bytes per
// second, decompression and loads bytes of asset payload per second. The LZ4 loads also report `vs_budget`:
// their time divided by (plain read of the same file + LZ4_decompress_safe of its payload); the target is at
// most 2.
#include <benchmark/benchmark.h>
#include <lz4.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/BundleReader.h"
#include "engine/assets/BundleWriter.h"
#include "engine/log/Logger.h"
#include "engine/player/Player.h"

namespace vessa {
namespace {

namespace fs = std::filesystem;
constexpr size_t kPayload = 24u << 20;

// Script-like text with numbers: LZ4 makes it about half its size.
std::vector<uint8_t> Payload() {
    static const char* const words[] = {"local ", "function ", "return ", "end\n", "self.",  "value ",
                                        "= ",     "nil ",      "if ",     "then ", "table.", "insert("};
    std::mt19937 rng(5);
    std::vector<uint8_t> out;
    out.reserve(kPayload + 16);
    while (out.size() < kPayload) {
        const char* w = words[rng() % std::size(words)];
        out.insert(out.end(), w, w + std::strlen(w));
        if (rng() % 4 == 0) {
            std::string n = std::to_string(rng() % 100000) + " ";
            out.insert(out.end(), n.begin(), n.end());
        }
    }
    out.resize(kPayload);
    return out;
}

struct Fixture {
    Player player{std::make_unique<ManualClock>()};
    fs::path dir = fs::temp_directory_path() / ("vessa_bench_assets_" + std::to_string(::getpid()));
    std::string files[3];
    std::vector<uint8_t> runtimeBytes, wholeBytes;

    Fixture() {
        Logger::SetStderrEnabled(false);
        fs::create_directories(dir);
        std::vector<BundleSource> src;
        auto payload = Payload();
        for (int i = 0; i < 32; ++i)
            src.push_back({"Lua/Module" + std::to_string(i), AssetKind::Text,
                           std::vector<uint8_t>(payload.begin() + i * (kPayload / 32),
                                                payload.begin() + (i + 1) * (kPayload / 32))});
        const BundleCompression forms[3] = {BundleCompression::Uncompressed, BundleCompression::LZ4Runtime,
                                            BundleCompression::LZ4};
        for (int f = 0; f < 3; ++f) {
            auto bytes = BundleWriter::Write(src, forms[f]);
            files[f] = (dir / (std::string(BundleCompressionName(forms[f])) + ".bundle")).string();
            std::FILE* out = std::fopen(files[f].c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), out);
            std::fclose(out);
            if (f == 1) runtimeBytes = bytes;
            if (f == 2) wholeBytes = bytes;
        }
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Fixture& F() {
    static Fixture f;
    return f;
}

std::vector<uint8_t> ReadWhole(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    std::vector<uint8_t> bytes(size_t(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    bytes.resize(n);
    return bytes;
}

uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// LZ4_decompress_safe over the blocks (or the single block) of an LZ4 bundle image.
void Decompress(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& out) {
    namespace bf = bundle_format;
    uint32_t table = U32(&bytes[bf::kOffTableSize]);
    uint32_t blockSize = U32(&bytes[bf::kOffBlockSize]);
    uint32_t blocks = U32(&bytes[bf::kOffBlockCount]);
    const uint8_t* src = bytes.data() + bf::kHeaderSize + table + blocks * 4;
    out.resize(kPayload);
    if (blocks == 0) {
        LZ4_decompress_safe(reinterpret_cast<const char*>(src), reinterpret_cast<char*>(out.data()),
                            int(bytes.size() - (src - bytes.data())), int(kPayload));
        return;
    }
    size_t done = 0;
    for (uint32_t i = 0; i < blocks; ++i) {
        uint32_t e = U32(bytes.data() + bf::kHeaderSize + table + 4 * i);
        uint32_t stored = e & ~bf::kBlockStoredFlag;
        size_t raw = std::min<size_t>(blockSize, kPayload - done);
        if (e & bf::kBlockStoredFlag)
            std::memcpy(out.data() + done, src, raw);
        else
            LZ4_decompress_safe(reinterpret_cast<const char*>(src),
                                reinterpret_cast<char*>(out.data() + done), int(stored), int(raw));
        src += stored;
        done += raw;
    }
}

template <class Fn>
double MedianSeconds(Fn&& fn) {
    std::vector<double> t;
    for (int i = 0; i < 7; ++i) {
        auto a = std::chrono::steady_clock::now();
        fn();
        t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

void BM_RawFileRead(benchmark::State& state) {
    const std::string& file = F().files[state.range(0)];
    for (auto _ : state) benchmark::DoNotOptimize(ReadWhole(file));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(file)));
    state.SetLabel(fs::path(file).filename().string());
    state.counters["file_MB"] = double(fs::file_size(file)) / (1 << 20);
}
BENCHMARK(BM_RawFileRead)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_LZ4Decompress(benchmark::State& state) {
    const auto& bytes = state.range(0) == 1 ? F().runtimeBytes : F().wholeBytes;
    std::vector<uint8_t> out;
    for (auto _ : state) {
        Decompress(bytes, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPayload));
    state.SetLabel(state.range(0) == 1 ? "lz4-runtime blocks" : "lz4 whole");
}
BENCHMARK(BM_LZ4Decompress)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_BundleLoad(benchmark::State& state) {
    const std::string& file = F().files[state.range(0)];
    for (auto _ : state) {
        AssetBundle* b = AssetBundle::LoadFromFile(file);
        if (!b) {
            state.SkipWithError("bundle did not load");
            return;
        }
        b->Unload(false);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPayload));
    state.SetLabel(fs::path(file).filename().string());
    if (state.range(0) != 0) {
        // The budget, measured now in this process: plain read of the same file plus LZ4's own
        // decompression of its payload.
        const auto& bytes = state.range(0) == 1 ? F().runtimeBytes : F().wholeBytes;
        std::vector<uint8_t> out;
        double read = MedianSeconds([&] { benchmark::DoNotOptimize(ReadWhole(file)); });
        double lz4 = MedianSeconds([&] { Decompress(bytes, out); });
        double load = MedianSeconds([&] { AssetBundle::LoadFromFile(file)->Unload(false); });
        state.counters["vs_budget"] = load / (read + lz4);
    }
}
BENCHMARK(BM_BundleLoad)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vessa
