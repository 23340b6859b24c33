#include "net/bytes/ByteMemoryCache.h"

#include <atomic>
#include <cstdint>
#include <stdexcept>

#include "net/bytes/NetLog.h"

namespace Game::Vek {

namespace {

// First-in first-out queue on a growable ring, so steady get/push cycles allocate nothing.
class Ring {
public:
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    void push_back(vessa::ByteArray a) {
        if (count_ == slots_.size()) Grow();
        slots_[(head_ + count_) % slots_.size()] = std::move(a);
        ++count_;
    }
    vessa::ByteArray pop_front() {
        vessa::ByteArray a = std::move(slots_[head_]);
        head_ = (head_ + 1) % slots_.size();
        --count_;
        return a;
    }
    void clear() {
        slots_.clear();
        head_ = count_ = 0;
    }

private:
    void Grow() {
        std::vector<vessa::ByteArray> bigger(slots_.empty() ? 16 : slots_.size() * 2);
        for (size_t i = 0; i < count_; ++i) bigger[i] = std::move(slots_[(head_ + i) % slots_.size()]);
        slots_.swap(bigger);
        head_ = 0;
    }
    std::vector<vessa::ByteArray> slots_;
    size_t head_ = 0, count_ = 0;
};

// The addresses of the queued arrays: open addressing with linear probing and backward-shift
// deletion, so steady get/push cycles allocate nothing here either.
class AddressSet {
public:
    bool insert(const void* p) {  // false when already present
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        size_t mask = slots_.size() - 1;
        for (size_t i = Hash(p) & mask;; i = (i + 1) & mask) {
            if (slots_[i] == p) return false;
            if (!slots_[i]) {
                slots_[i] = p;
                ++count_;
                return true;
            }
        }
    }
    void erase(const void* p) {
        if (slots_.empty()) return;
        size_t mask = slots_.size() - 1;
        size_t i = Hash(p) & mask;
        while (slots_[i] != p) {
            if (!slots_[i]) return;
            i = (i + 1) & mask;
        }
        // Moves later entries of the probe run back into the hole, so no lookup stops early.
        for (size_t j = (i + 1) & mask; slots_[j]; j = (j + 1) & mask) {
            size_t home = Hash(slots_[j]) & mask;
            bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (stays) continue;
            slots_[i] = slots_[j];
            i = j;
        }
        slots_[i] = nullptr;
        --count_;
    }
    void clear() {
        slots_.clear();
        count_ = 0;
    }

private:
    static size_t Hash(const void* p) {
        uint64_t x = reinterpret_cast<uintptr_t>(p);
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        return static_cast<size_t>(x);
    }
    void Grow() {
        std::vector<const void*> old(slots_.empty() ? 64 : slots_.size() * 2, nullptr);
        old.swap(slots_);
        count_ = 0;
        for (const void* p : old)
            if (p) insert(p);
    }
    std::vector<const void*> slots_;
    size_t count_ = 0;
};

struct Pool {
    std::array<Ring, ByteMemoryCache::kClassCount> queues;
    // Every array now in a queue, so a second push of one cannot hand it to two takers.
    AddressSet queued;
    std::array<int, ByteMemoryCache::kClassCount> caps = {4096, 2048, 1024, 256, 256, 128, 64, 16, 8};
    std::array<int, ByteMemoryCache::kClassCount> created = {};
    std::atomic<bool> useCache{true};
    std::atomic<bool> useLock{false};
    std::mutex lockObj;
    std::atomic<size_t> allocations{0};
};

Pool& P() {
    static Pool* p = new Pool();  // lives for the whole process, as the arrays it hands out may
    return *p;
}

vessa::ByteArray NewArray(size_t n) {
    P().allocations.fetch_add(1, std::memory_order_relaxed);
    return vessa::MakeByteArray(n);
}

int StartClass(int size) {
    for (int c = 0; c < ByteMemoryCache::kClassCount; ++c)
        if (size <= ByteMemoryCache::kSizes[c]) return c;
    return ByteMemoryCache::kClassCount;
}

int ClassOfLength(size_t len) {
    for (int c = 0; c < ByteMemoryCache::kClassCount; ++c)
        if (len == static_cast<size_t>(ByteMemoryCache::kSizes[c])) return c;
    return -1;
}

}  // namespace

vessa::ByteArray ByteMemoryCache::GetNoLockBytes(int size) {
    Pool& p = P();
    if (size > size256k) return NewArray(static_cast<size_t>(size));
    for (int c = StartClass(size); c < kClassCount; ++c) {
        auto& q = p.queues[c];
        if (!q.empty()) {
            vessa::ByteArray a = q.pop_front();
            p.queued.erase(a.get());
            return a;
        }
        if (p.created[c] < p.caps[c]) {
            ++p.created[c];
            return NewArray(static_cast<size_t>(kSizes[c]));
        }
    }
    return NewArray(size > 0 ? static_cast<size_t>(size) : 0);
}

vessa::ByteArray ByteMemoryCache::GetLockBytes(int size) {
    std::lock_guard lock(P().lockObj);
    return GetNoLockBytes(size);
}

vessa::ByteArray ByteMemoryCache::GetBytes(int size) {
    Pool& p = P();
    if (!p.useCache.load(std::memory_order_relaxed)) {
        if (size < 0) throw std::invalid_argument("ByteMemoryCache.GetBytes: negative size");
        return NewArray(static_cast<size_t>(size));
    }
    return p.useLock.load(std::memory_order_relaxed) ? GetLockBytes(size) : GetNoLockBytes(size);
}

void ByteMemoryCache::PushNoLockBytes(const vessa::ByteArray& bytes, int size) {
    Pool& p = P();
    int c = ClassOfLength(static_cast<size_t>(size));
    if (c < 0) return;
    auto& q = p.queues[c];
    if (static_cast<int>(q.size()) >= p.caps[c]) return;
    if (!p.queued.insert(bytes.get())) {
        NetLog::EngineError("ByteMemoryCache.PushBytes: the array is already in the pool");
        return;
    }
    q.push_back(bytes);
}

void ByteMemoryCache::PushLockBytes(const vessa::ByteArray& bytes, int size) {
    std::lock_guard lock(P().lockObj);
    PushNoLockBytes(bytes, size);
}

void ByteMemoryCache::PushBytes(const vessa::ByteArray& bytes) {
    if (!bytes || bytes->empty() || bytes->size() > static_cast<size_t>(size256k) || (bytes->size() & 1)) return;
    int size = static_cast<int>(bytes->size());
    if (P().useLock.load(std::memory_order_relaxed)) {
        PushLockBytes(bytes, size);
    } else {
        PushNoLockBytes(bytes, size);
    }
}

vessa::ByteArray ByteMemoryCache::ReAllocBytes(const vessa::ByteArray& oldBytes, int needSize) {
    if (!oldBytes || oldBytes->empty()) return nullptr;
    size_t oldLen = oldBytes->size();
    size_t want = needSize == 0 ? oldLen * 2 : static_cast<size_t>(needSize > 0 ? needSize : 0);
    if (want < oldLen) want = oldLen;  // a smaller size would lose bytes; keep them all
    if (want > static_cast<size_t>(INT32_MAX)) throw std::length_error("ByteMemoryCache.ReAllocBytes: too large");
    vessa::ByteArray fresh;
    if (P().useCache.load(std::memory_order_relaxed)) {
        fresh = GetBytes(static_cast<int>(want));
        std::copy(oldBytes->begin(), oldBytes->end(), fresh->begin());
        PushBytes(oldBytes);
    } else {
        fresh = NewArray(want);
        std::copy(oldBytes->begin(), oldBytes->end(), fresh->begin());
    }
    return fresh;
}

void ByteMemoryCache::InitCache(bool bCreate) {
    Pool& p = P();
    p.queued.clear();
    for (int c = 0; c < kClassCount; ++c) {
        p.created[c] = 0;
        p.queues[c].clear();
        if (bCreate) {
            for (int i = 0; i < p.caps[c]; ++i) {
                vessa::ByteArray a = NewArray(static_cast<size_t>(kSizes[c]));
                p.queued.insert(a.get());
                p.queues[c].push_back(std::move(a));
            }
            p.created[c] = p.caps[c];
        }
    }
}

void ByteMemoryCache::ResetCacheSize(int k1, int k2, int k4, int k8, int k16, int k32, int k64, int k128,
                                     int k256) {
    P().caps = {k1, k2, k4, k8, k16, k32, k64, k128, k256};
}

bool ByteMemoryCache::useCache() { return P().useCache; }
void ByteMemoryCache::set_useCache(bool on) { P().useCache = on; }
bool ByteMemoryCache::useLock() { return P().useLock; }
void ByteMemoryCache::set_useLock(bool on) { P().useLock = on; }

int ByteMemoryCache::Cap(int cls) { return cls >= 0 && cls < kClassCount ? P().caps[cls] : 0; }
int ByteMemoryCache::Created(int cls) { return cls >= 0 && cls < kClassCount ? P().created[cls] : 0; }
int ByteMemoryCache::Queued(int cls) {
    return cls >= 0 && cls < kClassCount ? static_cast<int>(P().queues[cls].size()) : 0;
}
size_t ByteMemoryCache::HeapAllocations() { return P().allocations.load(); }

}  // namespace Game::Vek
