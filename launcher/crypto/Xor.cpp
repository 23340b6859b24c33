#include "launcher/crypto/Xor.h"

#include <algorithm>
#include <cstring>

namespace Game::Crypto {

namespace {

// Below this size setting up the block path costs more than it saves.
constexpr std::size_t kSmallBytes = 128;
constexpr std::size_t kBlock = 64;
constexpr std::size_t kPatternBytes = 8192;

// d[0..64) ^= p[0..64) in four 16-byte vector operations (GCC and Clang vector extension; plain SSE2
// on x86-64, NEON on ARM). memcpy keeps it defined for unaligned and overlapping buffers.
using Vec16 = std::uint8_t __attribute__((vector_size(16)));

inline void XorBlock(std::uint8_t* d, const std::uint8_t* p) {
    for (std::size_t i = 0; i < kBlock; i += sizeof(Vec16)) {
        Vec16 a;
        Vec16 b;
        std::memcpy(&a, d + i, sizeof(Vec16));
        std::memcpy(&b, p + i, sizeof(Vec16));
        a ^= b;
        std::memcpy(d + i, &a, sizeof(Vec16));
    }
}

// d[j] ^= p[j] for j < n.
void XorInto(std::uint8_t* d, const std::uint8_t* p, std::size_t n) {
    std::size_t j = 0;
    for (; j + kBlock <= n; j += kBlock) XorBlock(d + j, p + j);
    for (; j < n; ++j) d[j] ^= p[j];
}

std::size_t Lcm64(std::size_t n) {
    std::size_t a = n;
    std::size_t b = kBlock;
    while (b != 0) {
        const std::size_t t = a % b;
        a = b;
        b = t;
    }
    return n / a * kBlock;
}

// The key from index k on, repeated to `length` bytes (length a multiple of the key size).
void FillPattern(std::uint8_t* pattern, std::size_t length, ByteView key, std::size_t k) {
    const std::size_t n = key.size();
    std::memcpy(pattern, key.data() + k, n - k);
    std::memcpy(pattern + (n - k), key.data(), k);
    for (std::size_t filled = n; filled < length;) {
        const std::size_t copy = std::min(filled, length - filled);
        std::memcpy(pattern + filled, pattern, copy);
        filled += copy;
    }
}

}  // namespace

void Xor::ApplyAt(MutableByteView data, ByteView key, std::uint64_t keyOffset) {
    if (data.empty() || key.empty()) return;
    const std::size_t n = key.size();
    std::size_t k = static_cast<std::size_t>(keyOffset % n);
    std::uint8_t* d = data.data();
    std::size_t left = data.size();

    if (left < kSmallBytes) {
        for (std::size_t i = 0; i < left; ++i) {
            d[i] ^= key[k];
            if (++k == n) k = 0;
        }
        return;
    }
    alignas(64) std::uint8_t pattern[kPatternBytes];
    const std::size_t cycle = Lcm64(n);
    if (cycle <= kPatternBytes) {
        // A pattern a whole number of key periods and of blocks long: the blocks cycle through it
        // (64 bytes for the usual 32-byte key), so building it is cheap even for small chunks.
        FillPattern(pattern, cycle, key, k);
        std::size_t p = 0;
        for (; left >= kBlock; left -= kBlock, d += kBlock) {
            XorBlock(d, pattern + p);
            p += kBlock;
            if (p == cycle) p = 0;
        }
        for (std::size_t j = 0; j < left; ++j) d[j] ^= pattern[p + j];
        return;
    }
    if (n > kPatternBytes / 2) {
        // A long key already gives long contiguous runs.
        while (left > 0) {
            const std::size_t run = std::min(left, n - k);
            XorInto(d, key.data() + k, run);
            d += run;
            left -= run;
            k = 0;
        }
        return;
    }
    // Other key sizes: passes over a pattern of whole key periods, each starting again at key index k.
    const std::size_t period = std::min(kPatternBytes / n, (left + n - 1) / n) * n;
    FillPattern(pattern, period, key, k);
    while (left > 0) {
        const std::size_t run = std::min(left, period);
        XorInto(d, pattern, run);
        d += run;
        left -= run;
    }
}

void Xor::ApplyRange(MutableByteView data, ByteView key, std::int64_t byteStart, std::int64_t byteEnd,
                     std::int64_t keyStart) {
    if (data.empty() || key.empty()) return;
    if (byteStart < 0 || keyStart < 0 || byteStart >= byteEnd) return;
    const auto size = static_cast<std::uint64_t>(data.size());
    const auto start = static_cast<std::uint64_t>(byteStart);
    if (start >= size) return;
    const std::uint64_t end = std::min(static_cast<std::uint64_t>(byteEnd), size);
    ApplyAt(data.subspan(start, end - start), key, static_cast<std::uint64_t>(keyStart));
}

}  // namespace Game::Crypto
