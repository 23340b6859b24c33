#include <gtest/gtest.h>

#include "engine/player/Player.h"
#include "tests/engine/core/Recorder.h"

using namespace vessa;
using vessa::test::Trace;

namespace {

struct Host : Behaviour {
    VESSA_OBJECT(Host, Behaviour)
};

struct RoutineTest : ::testing::Test {
    Player player{std::make_unique<ManualClock>()};
    Host* host = nullptr;
    void SetUp() override {
        Trace().clear();
        Time::set_fixedDeltaTime(0.05f);
        host = GameObject::Create("host")->AddComponent<Host>();
    }
};

Routine Waits(std::vector<std::string>* log) {
    log->push_back("start@" + std::to_string(Time::frameCount()));
    co_await WaitForNextFrame();
    log->push_back("frame@" + std::to_string(Time::frameCount()));
    co_await WaitForSeconds(0.25f);
    log->push_back("secs@" + std::to_string(Time::frameCount()));
    co_await WaitForFixedUpdate();
    log->push_back(std::string("fixed:") + (Time::inFixedTimeStep() ? "in" : "out"));
    co_await WaitForEndOfFrame();
    log->push_back("eof@" + std::to_string(Time::frameCount()));
    co_await WaitForSecondsRealtime(0.1f);
    log->push_back("real@" + std::to_string(Time::frameCount()));
}

// Every wait resumes where the frame order says, with the manual clock stepping 0.1 s frames.
TEST_F(RoutineTest, WaitsResumeAtTheirPoints) {
    std::vector<std::string> log;
    RoutineHandle h = host->StartCoroutine(Waits(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"start@0"}));  // runs synchronously to its first wait
    for (int i = 0; i < 8; ++i) player.Step(0.1);
    // frame 1 resumes the next-frame wait (time 0.1); 0.25 s later is time 0.4, frame 4; the
    // fixed step comes at frame 5 (inside the fixed step); end of that frame; 0.1 s real time later.
    EXPECT_EQ(log, (std::vector<std::string>{"start@0", "frame@1", "secs@4", "fixed:in", "eof@5", "real@6"}));
    EXPECT_EQ(h.status(), RoutineStatus::Succeeded);
}

Routine Child(int* n) {
    co_await WaitForNextFrame();
    co_await WaitForNextFrame();
    ++*n;
}
Routine Parent(int* n, std::vector<int>* at) {
    co_await Child(n);
    at->push_back(Time::frameCount());
    co_await Child(n);
    at->push_back(Time::frameCount());
}

// Awaiting another routine resumes when it finishes.
TEST_F(RoutineTest, NestedRoutine) {
    int n = 0;
    std::vector<int> at;
    host->StartCoroutine(Parent(&n, &at));
    for (int i = 0; i < 6; ++i) player.Step(0.1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(at, (std::vector<int>{2, 4}));
}

Routine Fails(int* reached) {
    co_await WaitForNextFrame();
    ++*reached;
    throw std::runtime_error("routine failure");
}
Routine Counts(int* n) {
    for (;;) {
        ++*n;
        co_await WaitForNextFrame();
    }
}

// An exception ends only its routine; it is logged as an Exception.
TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    int reached = 0, n = 0, exceptions = 0;
    int id = Logger::AddMainThreadCallback([&](auto& msg, auto&, LogType t) {
        if (t == LogType::Exception && msg == "routine failure") ++exceptions;
    });
    Logger::SetStderrEnabled(false);
    RoutineHandle bad = host->StartCoroutine(Fails(&reached));
    host->StartCoroutine(Counts(&n));
    for (int i = 0; i < 3; ++i) player.Step(0.1);
    Logger::SetStderrEnabled(true);
    Logger::RemoveCallback(id);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(exceptions, 1);
    EXPECT_EQ(bad.status(), RoutineStatus::Failed);
    EXPECT_EQ(n, 4);
}

// Disabling keeps routines; deactivating the object or destroying the component stops them.
TEST_F(RoutineTest, OwnershipRules) {
    int n = 0;
    RoutineHandle h = host->StartCoroutine(Counts(&n));
    host->set_enabled(false);
    player.Step(0.1);
    EXPECT_EQ(n, 2);
    host->gameObject()->SetActive(false);
    player.Step(0.1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(h.status(), RoutineStatus::Aborted);
    host->gameObject()->SetActive(true);
    // Starting on an inactive object is refused.
    host->gameObject()->SetActive(false);
    Logger::SetStderrEnabled(false);
    EXPECT_FALSE(host->StartCoroutine(Counts(&n)).valid());
    Logger::SetStderrEnabled(true);
    host->gameObject()->SetActive(true);
    RoutineHandle h2 = host->StartCoroutine(Counts(&n));
    Object::DestroyImmediate(host);
    EXPECT_EQ(h2.status(), RoutineStatus::Aborted);
}

Routine StopsItself(Behaviour* b, int* after) {
    co_await WaitForNextFrame();
    b->StopAllCoroutines();
    ++*after;  // runs to the next suspension point, then the routine ends
    co_await WaitForNextFrame();
    ++*after;
}

// A routine that stops itself from inside its own step ends cleanly.
TEST_F(RoutineTest, SelfStop) {
    int after = 0;
    RoutineHandle h = host->StartCoroutine(StopsItself(host, &after));
    player.Step(0.1);
    player.Step(0.1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(h.status(), RoutineStatus::Aborted);
}

Routine WaitsForOp(AsyncOperationPtr op, int* frame) {
    co_await op;
    *frame = Time::frameCount();
}

// Awaiting an async operation finished on a worker thread.
TEST_F(RoutineTest, AsyncOperation) {
    auto op = std::make_shared<AsyncOperation>();
    int frame = -1;
    bool completed = false;
    op->OnCompleted([&](AsyncOperation&) { completed = true; });
    host->StartCoroutine(WaitsForOp(op, &frame));
    player.Step(0.1);
    EXPECT_EQ(frame, -1);
    std::thread([op] {
        op->SetProgress(0.5f);
        op->MarkDone();
    }).join();
    player.Step(0.1);
    EXPECT_EQ(frame, 2);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
}

}  // namespace
