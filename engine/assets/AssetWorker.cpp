#include "engine/assets/AssetWorker.h"

#include <memory>
#include <thread>

#include "engine/log/Debug.h"
#include "engine/player/Player.h"

namespace vessa {

namespace {
struct Job {
    std::thread thread;
    std::atomic<bool> cancel{false};
    std::atomic<bool> workDone{false};
    AssetWorker::Finish finish;
    int pumpHook = 0;
    int quitHook = 0;
    bool finished = false;

    ~Job() {
        cancel.store(true);
        if (thread.joinable()) thread.join();
    }

    void Complete(Player& player, bool cancelled) {
        if (finished) return;
        finished = true;
        if (thread.joinable()) thread.join();
        player.RemoveHook(pumpHook);
        player.RemoveHook(quitHook);
        auto f = std::move(finish);
        finish = nullptr;
        if (!f) return;
        try {
            f(cancelled);
        } catch (...) {
            Debug::LogCurrentException("asset operation");
        }
    }
};

void Hook(Player& player, const std::shared_ptr<Job>& job) {
    Player* p = &player;
    // Under the manual clock the step waits for the work, so a job always finishes in the first
    // message step after it began, however busy the machine is (reproducible runs).
    job->pumpHook = p->AddHook(PlayerPhase::Messages, [job, p] {
        if (p->manualClock() || job->workDone.load(std::memory_order_acquire)) job->Complete(*p, false);
    });
    job->quitHook = p->AddHook(PlayerPhase::Quit, [job, p] {
        job->cancel.store(true);
        job->Complete(*p, true);
    });
}
}  // namespace

void AssetWorker::Run(Work work, Finish finish) {
    Player* player = Player::Current();
    if (!player) {
        std::atomic<bool> never{false};
        work(never);
        finish(false);
        return;
    }
    auto job = std::make_shared<Job>();
    job->finish = std::move(finish);
    Job* raw = job.get();
    // The job joins the thread before it dies, so the raw pointer never outlives it.
    job->thread = std::thread([raw, work = std::move(work)] {
        try {
            work(raw->cancel);
        } catch (...) {
            Debug::LogCurrentException("asset worker");
        }
        raw->workDone.store(true, std::memory_order_release);
    });
    Hook(*player, job);
}

void AssetWorker::RunNextFrame(Finish finish) {
    Player* player = Player::Current();
    if (!player) {
        finish(false);
        return;
    }
    auto job = std::make_shared<Job>();
    job->finish = std::move(finish);
    job->workDone.store(true);
    Hook(*player, job);
}

}  // namespace vessa
