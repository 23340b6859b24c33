#include "launcher/crypto/Xor.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "launcher/crypto/XorStream.h"
#include "tests/launcher/crypto/CryptoTestSupport.h"

namespace Game::Crypto {
namespace {

// The definition, byte by byte: stream byte p is XORed with key byte p mod n.
Bytes Reference(Bytes data, ByteView key, std::uint64_t offset = 0) {
    for (std::size_t i = 0; i < data.size(); ++i) data[i] ^= key[(offset + i) % key.size()];
    return data;
}

// Decodes `data` in chunks cut at `cuts` (sorted offsets) in the three ways a caller may use.
void ExpectChunkedEqualsWhole(const Bytes& data, ByteView key, const std::vector<std::size_t>& cuts) {
    Bytes whole = data;
    Xor::Apply(whole, key);

    Bytes byRange;
    Bytes byOffset = data;
    XorStream stream(key);
    Bytes byStream = data;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= cuts.size(); ++i) {
        const std::size_t to = i < cuts.size() ? cuts[i] : data.size();
        // The download handler's call: a separate chunk, byteStart 0, byteEnd = its length, keyStart = bytes
        // before.
        Bytes chunk(data.begin() + from, data.begin() + to);
        Xor::ApplyRange(chunk, key, 0, static_cast<std::int64_t>(chunk.size()),
                        static_cast<std::int64_t>(from));
        byRange.insert(byRange.end(), chunk.begin(), chunk.end());
        Xor::ApplyAt(MutableByteView(byOffset).subspan(from, to - from), key, from);
        stream.Apply(MutableByteView(byStream).subspan(from, to - from));
        from = to;
    }
    ASSERT_EQ(byRange, whole);
    ASSERT_EQ(byOffset, whole);
    ASSERT_EQ(byStream, whole);
    ASSERT_EQ(stream.Offset(), data.size());
}

// Guards the transform against an independent implementation (python, key made by `openssl dgst` as the
// resource cipher makes its key), and that applying it twice restores the input.
TEST(Xor, KnownAnswerAndSelfInverse) {
    const Bytes key = Testing::Fixture("xor-key.txt");
    ASSERT_EQ(key.size(), 32u);
    Bytes data = Testing::Fixture("plain.txt");
    Xor::Apply(data, key);
    EXPECT_EQ(data, Testing::Fixture("plain.txt.xor"));
    Xor::Apply(data, key);
    EXPECT_EQ(data, Testing::Fixture("plain.txt"));
}

// Guards the key running on across chunk boundaries: every one and every two split points of short
// buffers (small-buffer path) with several key lengths.
TEST(Xor, EverySplitOfShortBufferEqualsWhole) {
    const Bytes data = Testing::RandomBytes(70, 1);
    for (std::size_t keySize : {1u, 5u, 32u, 33u, 100u}) {
        const Bytes key = Testing::RandomBytes(keySize, 2 + keySize);
        for (std::size_t a = 0; a <= data.size(); ++a) {
            for (std::size_t b = a; b <= data.size(); ++b) {
                SCOPED_TRACE(::testing::Message() << "key " << keySize << " cuts " << a << "," << b);
                ExpectChunkedEqualsWhole(data, key, {a, b});
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }
}

// Guards the block path (rotated key pattern, long-key runs) at random chunk boundaries and lengths.
TEST(Xor, RandomSplitsOfLongBufferEqualWhole) {
    const Bytes data = Testing::RandomBytes(200000, 3);
    std::mt19937 rng(4);
    for (std::size_t keySize : {1u, 3u, 32u, 33u, 64u, 127u, 129u, 2048u, 2049u, 4096u, 4097u, 5000u}) {
        const Bytes key = Testing::RandomBytes(keySize, 5 + keySize);
        Bytes whole = data;
        Xor::Apply(whole, key);
        ASSERT_EQ(whole, Reference(data, key)) << "key " << keySize;
        for (int round = 0; round < 8; ++round) {
            std::vector<std::size_t> cuts;
            for (int i = 0; i < 20; ++i) cuts.push_back(rng() % (data.size() + 1));
            std::sort(cuts.begin(), cuts.end());
            SCOPED_TRACE(::testing::Message() << "key " << keySize << " round " << round);
            ExpectChunkedEqualsWhole(data, key, cuts);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

// Guards the in-place range form on one array: decoding its pieces with keyStart = byteStart, in any
// order, equals decoding the whole array, also from unaligned positions.
TEST(Xor, InPlaceRangesEqualWhole) {
    const Bytes data = Testing::RandomBytes(9000, 6);
    const Bytes key = Testing::RandomBytes(32, 7);
    Bytes pieces = data;
    const std::int64_t cuts[] = {0, 1, 257, 4100, 4101, 8999, 9000};
    for (int i = 5; i >= 0; --i) Xor::ApplyRange(pieces, key, cuts[i], cuts[i + 1], cuts[i]);
    EXPECT_EQ(pieces, Reference(data, key));
}

// Guards the range rules: byteEnd is an end index clipped to the array, and calls with nothing to do
// (negative, empty or out-of-range starts, no key) change nothing and never index out of bounds.
TEST(Xor, RangeEdgeCases) {
    const Bytes data = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Bytes key = {0x10, 0x20, 0x30};
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::int64_t start, end, keyStart;
        Bytes expected;
    };
    auto expect = [&](std::size_t from, std::size_t to, std::uint64_t keyAt) {
        Bytes out = data;
        for (std::size_t i = from; i < to; ++i) out[i] ^= key[(keyAt + i - from) % key.size()];
        return out;
    };
    const Case cases[] = {
        {0, 100, 0, expect(0, 10, 0)},  // end beyond the array stops at its end
        {0, 10, 0, expect(0, 10, 0)},
        {3, 7, 5, expect(3, 7, 5)},  // key index runs from keyStart
        {4, 4, 0, data},             // start == end
        {6, 2, 0, data},             // start > end
        {10, 20, 0, data},           // start at the array's end
        {kMax - 1, kMax, 0, data},
        {-1, 5, 0, data},  // negative start
        {0, 5, -1, data},  // negative key start
        {0, -3, 0, data},
        {2, kMax, kMax, expect(2, 10, static_cast<std::uint64_t>(kMax))},  // no overflow in the key index
    };
    for (const Case& c : cases) {
        Bytes out = data;
        Xor::ApplyRange(out, key, c.start, c.end, c.keyStart);
        EXPECT_EQ(out, c.expected) << c.start << " " << c.end << " " << c.keyStart;
    }
    Bytes out = data;
    Xor::Apply(out, {});
    Xor::ApplyRange(out, {}, 0, 10, 0);
    EXPECT_EQ(out, data);
    Bytes empty;
    Xor::Apply(empty, key);
    Xor::ApplyRange(empty, key, 0, 10, 0);
    EXPECT_TRUE(empty.empty());
}

// Guards XorStream as a StreamTransform: the copy it appends carries the running key position.
TEST(Xor, StreamTransformAppendsTransformedCopy) {
    const Bytes key = {1, 2, 3};
    XorStream stream(key, 1);
    Bytes out = {0xee};
    ASSERT_TRUE(stream.Update(Bytes{0, 0}, out));
    ASSERT_TRUE(stream.Update(Bytes{0, 0, 0}, out));
    ASSERT_TRUE(stream.Finish(out));
    EXPECT_EQ(out, (Bytes{0xee, 2, 3, 1, 2, 3}));
    EXPECT_EQ(stream.Offset(), 6u);
}

}  // namespace
}  // namespace Game::Crypto
