// Process-wide pool of byte arrays in nine power-of-two size classes (1 KiB to 256 KiB). Packet
// buffers, frame headers and received bodies take arrays from it and give them back, so steady
// traffic reuses a bounded set of arrays. A cap per class bounds both how many arrays the class
// creates and how many its first-in first-out queue keeps. An array handed out may be longer than
// asked for; takers keep their own count of bytes in use. Unlocked mode is for one thread; locked
// mode (switched on while a threaded connection exists) serialises every get and push.
#pragma once

#include <array>
#include <mutex>

#include "engine/core/ByteArray.h"

namespace Game::Vek {

class ByteMemoryCache {
public:
    static constexpr int kClassCount = 9;
    static constexpr int size1k = 1024, size2k = 2048, size4k = 4096, size8k = 8192, size16k = 16384,
                         size32k = 32768, size64k = 65536, size128k = 131072, size256k = 262144;
    static constexpr std::array<int, kClassCount> kSizes = {size1k,  size2k,  size4k,   size8k,  size16k,
                                                            size32k, size64k, size128k, size256k};

    static vessa::ByteArray GetBytes(int size);
    static void PushBytes(const vessa::ByteArray& bytes);
    // A larger copy (twice the old length when needSize is 0); the old array is handed back.
    static vessa::ByteArray ReAllocBytes(const vessa::ByteArray& oldBytes, int needSize);
    static void InitCache(bool bCreate);
    static void ResetCacheSize(int k1, int k2, int k4, int k8, int k16, int k32, int k64, int k128, int k256);

    static bool useCache();
    static void set_useCache(bool on);
    static bool useLock();
    static void set_useLock(bool on);

    // Introspection for tests and benchmarks.
    static int Cap(int cls);
    static int Created(int cls);
    static int Queued(int cls);
    static size_t HeapAllocations();  // arrays created so far (pooled or not), since start-up

    static vessa::ByteArray GetLockBytes(int size);
    static vessa::ByteArray GetNoLockBytes(int size);
    static void PushLockBytes(const vessa::ByteArray& bytes, int size);
    static void PushNoLockBytes(const vessa::ByteArray& bytes, int size);
};

}  // namespace Game::Vek
