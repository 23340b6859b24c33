#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "net/bytes/ByteArrayHelper.h"
#include "net/bytes/ByteMemoryCache.h"

using Game::Vek::ByteMemoryCache;

namespace {

struct PoolTest : ::testing::Test {
    void SetUp() override {
        ByteMemoryCache::set_useCache(true);
        ByteMemoryCache::set_useLock(false);
        ByteMemoryCache::ResetCacheSize(4096, 2048, 1024, 256, 256, 128, 64, 16, 8);
        ByteMemoryCache::InitCache(false);
    }
};

// Size classes: which array length a request gets.
TEST_F(PoolTest, SizeClasses) {
    struct Case {
        int ask;
        size_t got;
    } cases[] = {{1, 1024},      {0, 1024},       {-5, 1024},      {1024, 1024},   {1025, 2048},
                 {4096, 4096},   {4097, 8192},    {65536, 65536},  {262144, 262144}, {262145, 262145}};
    for (auto c : cases) EXPECT_EQ(ByteMemoryCache::GetBytes(c.ask)->size(), c.got) << c.ask;
    ByteMemoryCache::set_useCache(false);
    EXPECT_EQ(ByteMemoryCache::GetBytes(0)->size(), 0u);
    EXPECT_EQ(ByteMemoryCache::GetBytes(100)->size(), 100u);
    EXPECT_THROW(ByteMemoryCache::GetBytes(-1), std::invalid_argument);
}

// An exhausted class falls through to the next one; with all classes exhausted, exact arrays
// outside the pool, which a push then drops.
TEST_F(PoolTest, ExhaustionAndCaps) {
    ByteMemoryCache::ResetCacheSize(2, 1, 0, 0, 0, 0, 0, 0, 0);
    auto a = ByteMemoryCache::GetBytes(100), b = ByteMemoryCache::GetBytes(100);
    EXPECT_EQ(a->size(), 1024u);
    EXPECT_EQ(ByteMemoryCache::GetBytes(100)->size(), 2048u);
    auto outside = ByteMemoryCache::GetBytes(100000);
    EXPECT_EQ(outside->size(), 100000u);
    EXPECT_EQ(ByteMemoryCache::GetBytes(100)->size(), 100u);
    ByteMemoryCache::PushBytes(a);
    ByteMemoryCache::PushBytes(b);
    ByteMemoryCache::PushBytes(vessa::MakeByteArray(1024));  // queue full at its cap: dropped
    ByteMemoryCache::PushBytes(vessa::MakeByteArray(3000));  // not a class size: dropped
    ByteMemoryCache::PushBytes(vessa::MakeByteArray(1023));  // odd length: ignored
    ByteMemoryCache::PushBytes(nullptr);
    EXPECT_EQ(ByteMemoryCache::Queued(0), 2);
    EXPECT_EQ(ByteMemoryCache::GetBytes(1), a);  // first in, first out
    EXPECT_EQ(ByteMemoryCache::Created(0), 2);
}

// A second push of an array already in the pool is refused, so two takers never share it; once
// taken again, the same array may come back.
TEST_F(PoolTest, SecondPushOfTheSameArrayRefused) {
    for (bool locked : {false, true}) {
        ByteMemoryCache::set_useLock(locked);
        ByteMemoryCache::InitCache(false);
        auto a = ByteMemoryCache::GetBytes(10);
        ByteMemoryCache::PushBytes(a);
        ByteMemoryCache::PushBytes(a);
        EXPECT_EQ(ByteMemoryCache::Queued(0), 1) << locked;
        auto first = ByteMemoryCache::GetBytes(10), second = ByteMemoryCache::GetBytes(10);
        EXPECT_EQ(first, a) << locked;
        EXPECT_NE(second, a) << locked;
        ByteMemoryCache::PushBytes(first);
        EXPECT_EQ(ByteMemoryCache::Queued(0), 1) << locked;
        ByteMemoryCache::InitCache(true);  // pre-filled arrays count as queued too
        ByteMemoryCache::ResetCacheSize(4097, 2048, 1024, 256, 256, 128, 64, 16, 8);
        auto taken = ByteMemoryCache::GetBytes(10);
        ByteMemoryCache::PushBytes(taken);
        ByteMemoryCache::PushBytes(taken);
        EXPECT_EQ(ByteMemoryCache::Queued(0), 4096) << locked;
        ByteMemoryCache::ResetCacheSize(4096, 2048, 1024, 256, 256, 128, 64, 16, 8);
        // Many arrays in and out, each pushed twice: every one comes back once.
        ByteMemoryCache::InitCache(false);
        for (int round = 0; round < 3; ++round) {
            std::vector<vessa::ByteArray> taken;
            for (int i = 0; i < 700; ++i) taken.push_back(ByteMemoryCache::GetBytes(10));
            for (auto& t : taken) ByteMemoryCache::PushBytes(t);
            for (size_t i = taken.size(); i-- > 0;) ByteMemoryCache::PushBytes(taken[i]);
            EXPECT_EQ(ByteMemoryCache::Queued(0), 700) << locked;
            std::set<const void*> back;
            for (int i = 0; i < 700; ++i) back.insert(ByteMemoryCache::GetBytes(10).get());
            EXPECT_EQ(back.size(), 700u) << locked;
            for (auto& t : taken) ByteMemoryCache::PushBytes(t);
        }
    }
    ByteMemoryCache::set_useLock(false);
    ByteMemoryCache::InitCache(false);
}

// ReAllocBytes doubles, copies and hands the old array back.
TEST_F(PoolTest, ReAlloc) {
    auto a = ByteMemoryCache::GetBytes(1024);
    (*a)[0] = 7;
    (*a)[1023] = 9;
    auto b = ByteMemoryCache::ReAllocBytes(a, 0);
    ASSERT_EQ(b->size(), 2048u);
    EXPECT_EQ((*b)[0], 7);
    EXPECT_EQ((*b)[1023], 9);
    EXPECT_EQ(ByteMemoryCache::Queued(0), 1);
    EXPECT_EQ(ByteMemoryCache::ReAllocBytes(nullptr, 0), nullptr);
    ByteMemoryCache::InitCache(true);
    EXPECT_EQ(ByteMemoryCache::Queued(8), 8);
    EXPECT_EQ(ByteMemoryCache::Created(8), 8);
}

// Steady get/push cycles allocate nothing once warm.
TEST_F(PoolTest, SteadyStateAllocatesNothing) {
    for (int i = 0; i < 64; ++i) ByteMemoryCache::PushBytes(ByteMemoryCache::GetBytes(500));
    size_t before = ByteMemoryCache::HeapAllocations();
    for (int i = 0; i < 10000; ++i) {
        auto x = ByteMemoryCache::GetBytes(500);
        auto y = ByteMemoryCache::GetBytes(3000);
        ByteMemoryCache::PushBytes(x);
        ByteMemoryCache::PushBytes(y);
    }
    EXPECT_EQ(ByteMemoryCache::HeapAllocations(), before + 1);  // the first 4 KiB array only
}

// The big-endian codec's golden values and its bounds test.
TEST(ByteArrayHelperTest, Codec) {
    auto a = vessa::MakeByteArray(8);
    ByteArrayHelper::write(a, int16_t{258});
    EXPECT_EQ((*a)[0], 1);
    EXPECT_EQ((*a)[1], 2);
    *a = {255, 254, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ByteArrayHelper::toShort(a, 0), -2);
    EXPECT_EQ(ByteArrayHelper::toUShort(a, 0), 65534);
    *a = {128, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(ByteArrayHelper::toInt(a, 0), INT32_MIN);
    EXPECT_TRUE(ByteArrayHelper::toBool(a, 4));
    ByteArrayHelper::write(a, uint64_t{0x0102030405060708});
    EXPECT_EQ(ByteArrayHelper::toULong(a, 0), 0x0102030405060708u);
    EXPECT_EQ(ByteArrayHelper::toLong(a, 0), 0x0102030405060708);
    EXPECT_THROW(ByteArrayHelper::toInt(a, 5), std::out_of_range);
    EXPECT_THROW(ByteArrayHelper::toInt(a, 0xFFFFFFFFu), std::out_of_range);
    auto small = vessa::MakeByteArray(3);
    EXPECT_THROW(ByteArrayHelper::write(small, int32_t{1}), std::out_of_range);
    EXPECT_EQ(*small, (vessa::Bytes{0, 0, 0}));  // a failing write writes nothing
    EXPECT_THROW(ByteArrayHelper::toByte(nullptr, 0), std::out_of_range);
    auto h = vessa::MakeByteArray(2);
    *h = {10, 255};
    EXPECT_EQ(ByteArrayHelper::ByteToString(h), "0A FF ");
    EXPECT_EQ(ByteArrayHelper::ByteToString(vessa::MakeByteArray()), "");
}

}  // namespace
