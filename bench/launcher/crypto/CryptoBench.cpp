// Throughput of the resource cipher's bulk transforms (XOR and AES-ECB) next to a plain memcpy of the
// same buffer, the ceiling any in-memory transform can reach. Sizes: 1 MiB and 16 MiB. The one-shot
// AES forms include allocating their result; the reused-buffer form shows the cipher alone.
#include <benchmark/benchmark.h>

#include <cstring>

#include "launcher/crypto/Aes.h"
#include "launcher/crypto/AesStream.h"
#include "launcher/crypto/Xor.h"
#include "launcher/crypto/XorStream.h"

namespace {

using namespace Game::Crypto;

Bytes Buffer(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
    return bytes;
}

const Bytes& XorKey() {
    static const Bytes key = ToBytes("0cc175b9c0f1b6a831c399e269772661");  // an MD5 hex text, as in use
    return key;
}

const Bytes& AesKey() {
    static const Bytes key = ToBytes("k32-0123456789abcdefghijklmnopqr");
    return key;
}

void BM_Memcpy(benchmark::State& state) {
    const Bytes src = Buffer(state.range(0));
    Bytes dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_XorWhole(benchmark::State& state) {
    Bytes data = Buffer(state.range(0));
    for (auto _ : state) {
        Xor::Apply(data, XorKey());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The download handler's pattern: 4 KiB chunks with a running key offset.
void BM_XorStreamChunks(benchmark::State& state) {
    Bytes data = Buffer(state.range(0));
    constexpr std::size_t kChunk = 4096;
    for (auto _ : state) {
        XorStream stream(XorKey());
        for (std::size_t at = 0; at < data.size(); at += kChunk) {
            stream.Apply(MutableByteView(data).subspan(at, std::min(kChunk, data.size() - at)));
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_AesEcbEncrypt(benchmark::State& state) {
    const Bytes data = Buffer(state.range(0));
    for (auto _ : state) {
        std::optional<Bytes> out = Aes::EncryptEcb(AesKey(), data);
        benchmark::DoNotOptimize(out->data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_AesEcbDecrypt(benchmark::State& state) {
    const Bytes cipher = *Aes::EncryptEcb(AesKey(), Buffer(state.range(0)));
    for (auto _ : state) {
        std::optional<Bytes> out = Aes::DecryptEcb(AesKey(), cipher);
        benchmark::DoNotOptimize(out->data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The cipher alone: one stream per pass into a reused buffer, so no fresh pages are touched.
void BM_AesEcbEncryptReusedBuffer(benchmark::State& state) {
    const Bytes data = Buffer(state.range(0));
    Bytes out;
    out.reserve(data.size() + Aes::kBlockBytes);
    for (auto _ : state) {
        out.clear();
        std::optional<AesStream> stream = AesStream::Create(CipherDirection::Encrypt, AesMode::Ecb, AesKey());
        stream->Update(data, out);
        stream->Finish(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

constexpr std::int64_t kMiB = 1 << 20;

BENCHMARK(BM_Memcpy)->Arg(kMiB)->Arg(16 * kMiB);
BENCHMARK(BM_XorWhole)->Arg(kMiB)->Arg(16 * kMiB);
BENCHMARK(BM_XorStreamChunks)->Arg(kMiB)->Arg(16 * kMiB);
BENCHMARK(BM_AesEcbEncrypt)->Arg(kMiB)->Arg(16 * kMiB);
BENCHMARK(BM_AesEcbEncryptReusedBuffer)->Arg(kMiB)->Arg(16 * kMiB);
BENCHMARK(BM_AesEcbDecrypt)->Arg(kMiB)->Arg(16 * kMiB);

}  // namespace
