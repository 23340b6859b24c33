// Throughput of the resource cipher as the launcher uses it, through Resource::EorEncrypt and
// AESEncryptScript: the whole-array XOR, the range XOR fed in 2048-byte chunks with the stream offset
// (the download and file decoders' form), AES-ECB decoding of a resource (DecodeBytes in AES mode, with
// its copy of the input) and AES-ECB encryption, next to a plain memcpy of the same buffer in the same
// run, the ceiling of any in-memory transform. Each reports MB/s (10^6 bytes per second).
#include <benchmark/benchmark.h>

#include <cstring>

#include "launcher/resources/AESEncryptScript.h"
#include "launcher/resources/EorEncrypt.h"

namespace {

using Game::Crypto::Bytes;
using Resource::EorEncrypt;

Bytes Buffer(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
    return bytes;
}

void Report(benchmark::State& state) {
    const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
}

EorEncrypt& XorMode() {
    EorEncrypt& cipher = EorEncrypt::Instance();
    cipher.ResetEncrypt();
    cipher.InitMd5Key("bench-xor-key");
    return cipher;
}

EorEncrypt& AesMode() {
    EorEncrypt& cipher = EorEncrypt::Instance();
    cipher.ResetEncrypt();
    cipher.SetAesFileHash(nlohmann::ordered_json{{"AES_Hash_Config",
                                                  {{"encryptMerge", "false"},
                                                   {"encryptBytes", "true"},
                                                   {"encryptNames", "false"},
                                                   {"encryptMethod", "aes"}}}});
    return cipher;
}

void BM_Memcpy(benchmark::State& state) {
    const Bytes src = Buffer(state.range(0));
    Bytes dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::ClobberMemory();
    }
    Report(state);
}

void BM_EorBytesWhole(benchmark::State& state) {
    const EorEncrypt& cipher = XorMode();
    Bytes data = Buffer(state.range(0));
    for (auto _ : state) {
        cipher.EorBytes(data);
        benchmark::ClobberMemory();
    }
    Report(state);
}

void BM_EorBytesRangeChunks2048(benchmark::State& state) {
    const EorEncrypt& cipher = XorMode();
    Bytes data = Buffer(state.range(0));
    constexpr std::size_t kChunk = 2048;
    for (auto _ : state) {
        for (std::size_t at = 0; at < data.size(); at += kChunk) {
            std::size_t n = std::min(kChunk, data.size() - at);
            cipher.EorBytes(Game::Crypto::MutableByteView(data.data() + at, n), 0, static_cast<int64_t>(n),
                            static_cast<int64_t>(at));
        }
        benchmark::ClobberMemory();
    }
    Report(state);
}

void BM_AesEcbDecodeBytes(benchmark::State& state) {
    const EorEncrypt& cipher = AesMode();
    const Bytes encrypted =
        *AESEncryptScript::EncryptBytes(Buffer(state.range(0)), std::string("lua/luacore"));
    for (auto _ : state) {
        auto plain = cipher.DecodeBytes(encrypted, "lua/luacore", std::nullopt);
        benchmark::DoNotOptimize(plain);
    }
    Report(state);
}

void BM_AesEcbEncryptBytes(benchmark::State& state) {
    const Bytes data = Buffer(state.range(0));
    const std::optional<std::string> key = "lua/luacore";
    for (auto _ : state) {
        auto out = AESEncryptScript::EncryptBytes(data, key);
        benchmark::DoNotOptimize(out);
    }
    Report(state);
}

constexpr int64_t kSmall = 64 << 10;
constexpr int64_t kLarge = 4 << 20;

BENCHMARK(BM_Memcpy)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_EorBytesWhole)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_EorBytesRangeChunks2048)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_AesEcbDecodeBytes)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_AesEcbEncryptBytes)->Arg(kSmall)->Arg(kLarge);

}  // namespace
