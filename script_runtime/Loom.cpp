#include "script_runtime/Loom.h"

#include <chrono>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "launcher/log/CustomLog.h"

namespace Game::Vek {

namespace {

struct Entry {
    Loom::Action action;
    std::any param;
    int delay;
};

// Process-wide dispatcher state: queueing works from any thread even while no component is live,
// and entries survive a VM restart, as scripts expect.
struct State {
    std::recursive_mutex lock;
    std::vector<Entry> queue;
    std::atomic<size_t> count{0};  // queue length, read without the lock by the idle test
    std::atomic<int> maxPerFrameCall{-1};
    std::atomic<int> maxThreads{4};
    std::atomic<int> numThreads{0};
    std::atomic<uint64_t> clears{0};  // bumped by Clear, so a drain notices an action clearing the queue
    // Read by the log forwarder on any thread; set on the main thread.
    std::atomic<Loom*> instance{nullptr};
    std::thread::id mainThread;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex workersMu;
    std::list<Worker> workers;
};

// Set while this thread drains the queue (and holds its lock): joining workers then could wait for
// a worker that waits for the lock, so JoinWorkers leaves them for the next join.
thread_local bool tDraining = false;

struct DrainMark {
    DrainMark() { tDraining = true; }
    ~DrainMark() { tDraining = false; }
};

State& S() {
    static State* s = new State();
    return *s;
}

}  // namespace

Loom::Loom() = default;
Loom::~Loom() = default;

Loom* Loom::Create() {
    vessa::GameObject* host = vessa::GameObject::Find("CSManager");
    if (!host) {
        host = vessa::GameObject::Create("CSManager");
        vessa::Object::DontDestroyOnLoad(host);
    }
    Loom* loom = static_cast<Loom*>(host->AddComponent(StaticType()));
    S().instance = loom;
    S().mainThread = std::this_thread::get_id();
    return loom;
}

void Loom::Destroy() {
    State& s = S();
    if (Loom* l = s.instance.exchange(nullptr)) {
        Clear();
        vessa::Object::Destroy(l);
    }
    s.mainThread = {};
}

Loom* Loom::Instance() {
    return S().instance;
}
std::thread::id Loom::MainThread() {
    return S().mainThread;
}

void Loom::Awake() {
    vessa::Object::DontDestroyOnLoad(gameObject());
    unsigned cpus = std::thread::hardware_concurrency();
    S().maxThreads = cpus > 3 ? static_cast<int>(cpus) - 1 : 2;
}

void Loom::OnDestroy() {
    Loom* self = this;
    S().instance.compare_exchange_strong(self, nullptr);
    // Destroys take effect at the end of a frame, outside any drain, so no worker can be waiting
    // for the queue lock held by this thread.
    JoinWorkers();
}

void Loom::OnApplicationQuit() {
    JoinWorkers();
}

void Loom::Append(Action action, std::any param, int delay) {
    State& s = S();
    std::lock_guard lock(s.lock);
    s.queue.push_back({std::move(action), std::move(param), delay});
    s.count.store(s.queue.size(), std::memory_order_release);
}

void Loom::RunOnMainThread(Action action, std::any param) {
    Append(std::move(action), std::move(param), 0);
}

void Loom::RunOnMainThread(std::function<void()> action) {
    RunOnMainThread([a = std::move(action)](const std::any&) { a(); }, {});
}

void Loom::RunOnMainThreadDelay(Action action, int delayFrame, std::any param) {
    Append(std::move(action), std::move(param), delayFrame);
}

void Loom::LogOnMainThread(std::string msg) {
    RunOnMainThread([](const std::any& p) { CustomLog::Loger(std::any_cast<const std::string&>(p)); },
                    std::move(msg));
}

void Loom::LogErrorOnMainThread(std::string msg) {
    RunOnMainThread([](const std::any& p) { CustomLog::LogerError(std::any_cast<const std::string&>(p)); },
                    std::move(msg));
}

void Loom::SetMaxPerFrameCall(int count) {
    S().maxPerFrameCall = count;
}
void Loom::SetMaxThread(int newThread) {
    S().maxThreads = newThread;
}
int Loom::maxThreads() {
    return S().maxThreads;
}
int Loom::numThreads() {
    return S().numThreads;
}
size_t Loom::QueuedCount() {
    return S().count;
}

void Loom::Clear() {
    std::lock_guard lock(S().lock);
    S().queue.clear();
    S().count = 0;
    ++S().clears;
}

void Loom::Update() {
    if (S().instance == this) Drain();
}

void Loom::Drain() {
    State& s = S();
    if (s.count.load(std::memory_order_acquire) == 0) return;
    std::lock_guard lock(s.lock);
    DrainMark mark;
    int capSetting = s.maxPerFrameCall;
    size_t cap = capSetting >= 1 ? static_cast<size_t>(capSetting) : SIZE_MAX;
    size_t i = s.queue.size();
    size_t visited = 0;
    // Entries appended while draining sit beyond `i` and wait for the next frame. An action that
    // clears the queue ends this drain (what it queued afterwards waits for the next frame); `i` is
    // also re-clamped in case the queue shrank.
    const uint64_t clears = s.clears.load();
    while (i > 0 && visited < cap) {
        --i;
        if (i >= s.queue.size()) {
            i = s.queue.size();
            if (i == 0) break;
            continue;
        }
        ++visited;
        Entry& e = s.queue[i];
        if (--e.delay >= 0) continue;
        Action action = std::move(e.action);
        std::any param = std::move(e.param);
        s.queue.erase(s.queue.begin() + static_cast<long>(i));
        s.count = s.queue.size();
        if (action) action(param);  // a failure propagates and ends this frame's drain
        if (s.clears.load() != clears) break;
    }
}

void Loom::RunOnSubThread(std::function<void()> action) {
    State& s = S();
    std::lock_guard lock(s.workersMu);
    // Finished workers are joined here, so the list only holds running ones.
    for (auto it = s.workers.begin(); it != s.workers.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = s.workers.erase(it);
        } else {
            ++it;
        }
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread t([act = std::move(action), done] {
        State& st = S();
        for (;;) {
            int n = st.numThreads.load();
            if (n < st.maxThreads.load()) {
                if (st.numThreads.compare_exchange_weak(n, n + 1)) break;
                continue;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        try {
            act();
        } catch (const std::exception& e) {
            LogErrorOnMainThread(std::string("Loom sub thread error: ") + e.what());
        } catch (...) {
            LogErrorOnMainThread("Loom sub thread error: unknown exception");
        }
        st.numThreads.fetch_sub(1);
        done->store(true);
    });
    s.workers.push_back({std::move(t), std::move(done)});
}

void Loom::JoinWorkers() {
    if (tDraining) return;
    State& s = S();
    std::list<State::Worker> all;
    {
        std::lock_guard lock(s.workersMu);
        all.swap(s.workers);
    }
    for (auto& w : all)
        if (w.thread.joinable()) w.thread.join();
}

}  // namespace Game::Vek
