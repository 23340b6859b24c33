// Pool get/push in steady state (with the heap allocations it makes counted), and frame parsing of
// plain and zlib bodies against memcpy and zlib's own inflate of the same bytes.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>

#include "net/bytes/ByteArrayHelper.h"
#include "net/bytes/ByteMemoryCache.h"
#include "net/transport/FrameReassembler.h"

using namespace Game::Vek;

namespace {

void BM_PoolGetPush(benchmark::State& state) {
    ByteMemoryCache::set_useCache(true);
    ByteMemoryCache::set_useLock(state.range(0) != 0);
    ByteMemoryCache::InitCache(false);
    for (int i = 0; i < 8; ++i) ByteMemoryCache::PushBytes(ByteMemoryCache::GetBytes(700));
    size_t before = ByteMemoryCache::HeapAllocations();
    for (auto _ : state) {
        auto a = ByteMemoryCache::GetBytes(700);
        benchmark::DoNotOptimize(a->data());
        ByteMemoryCache::PushBytes(a);
    }
    state.counters["allocations"] = static_cast<double>(ByteMemoryCache::HeapAllocations() - before);
    ByteMemoryCache::set_useLock(false);
}
BENCHMARK(BM_PoolGetPush)->Arg(0)->Arg(1)->ArgNames({"locked"});

std::vector<uint8_t> Frames(size_t body, bool zip, size_t count, std::vector<uint8_t>* raw) {
    std::vector<uint8_t> payload(body);
    for (size_t i = 0; i < body; ++i) payload[i] = static_cast<uint8_t>((i * 31) ^ (i >> 5));
    if (raw) *raw = payload;
    if (zip) {
        uLongf n = compressBound(static_cast<uLong>(body));
        std::vector<uint8_t> z(n);
        compress2(z.data(), &n, payload.data(), static_cast<uLong>(body), Z_DEFAULT_COMPRESSION);
        z.resize(n);
        payload = z;
    }
    std::vector<uint8_t> out;
    for (size_t k = 0; k < count; ++k) {
        uint8_t head[7];
        ByteArrayHelper::PutBE(head, 7 + payload.size(), 4);
        ByteArrayHelper::PutBE(head + 4, 100, 2);
        head[6] = zip ? 1 : 0;
        out.insert(out.end(), head, head + 7);
        out.insert(out.end(), payload.begin(), payload.end());
    }
    return out;
}

struct Memory : FrameReassembler::Source {
    const std::vector<uint8_t>* bytes;
    size_t pos = 0;
    int Available() override { return static_cast<int>(bytes->size() - pos); }
    bool Receive(uint8_t* out, size_t n, std::string*) override {
        std::memcpy(out, bytes->data() + pos, n);
        pos += n;
        return true;
    }
};

void Parse(benchmark::State& state, bool zip) {
    size_t body = static_cast<size_t>(state.range(0));
    auto stream = Frames(body, zip, 64, nullptr);
    FrameReassembler r;
    for (auto _ : state) {
        Memory m;
        m.bytes = &stream;
        std::shared_ptr<ByteBuffer> p;
        std::string err;
        while (r.Next(m, &p, &err) == FrameReassembler::Result::Packet) {
            benchmark::DoNotOptimize(p->ReadPointer());
            p->Release();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 64 * body));
}

void BM_ParsePlain(benchmark::State& state) { Parse(state, false); }
void BM_ParseZlib(benchmark::State& state) { Parse(state, true); }
BENCHMARK(BM_ParsePlain)->Arg(1024)->Arg(65536);
BENCHMARK(BM_ParseZlib)->Arg(1024)->Arg(65536);

// Floor for plain bodies: copying the same bytes once into a reused buffer.
void BM_MemcpySameBytes(benchmark::State& state) {
    size_t body = static_cast<size_t>(state.range(0));
    auto stream = Frames(body, false, 64, nullptr);
    std::vector<uint8_t> dst(body);
    for (auto _ : state) {
        for (size_t k = 0; k < 64; ++k) std::memcpy(dst.data(), stream.data() + k * (body + 7) + 7, body);
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 64 * body));
}
BENCHMARK(BM_MemcpySameBytes)->Arg(1024)->Arg(65536);

// Floor for zlib bodies: zlib's own uncompress of the same data.
void BM_ZlibInflateSameBytes(benchmark::State& state) {
    size_t body = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> raw;
    auto stream = Frames(body, true, 1, &raw);
    std::vector<uint8_t> z(stream.begin() + 7, stream.end());
    std::vector<uint8_t> out(body);
    for (auto _ : state) {
        for (int k = 0; k < 64; ++k) {
            uLongf n = static_cast<uLongf>(body);
            uncompress(out.data(), &n, z.data(), static_cast<uLong>(z.size()));
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 64 * body));
}
BENCHMARK(BM_ZlibInflateSameBytes)->Arg(1024)->Arg(65536);

}  // namespace
