// Its own executable, so that the agent does not exist yet when the test starts.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "bridges/PavoSdkAgent.h"

namespace {

// Guards against the first uses racing: two agents made, or a thread seeing a half-made one (the
// thread sanitizer build reports any unsynchronised access).
TEST(PavoSdkAgentOnce, ConcurrentFirstUsesMakeOneAgent) {
    constexpr int kThreads = 8;
    std::atomic<bool> go{false};
    std::vector<PavoSdkAgent*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            while (!go.load()) std::this_thread::yield();
            PavoSdkAgent* a = PavoSdkAgent::GetInstance();
            (void)a->pavo_sdk_agent_isGetCsSDKInitInfo;  // read what the creator wrote
            seen[i] = a;
        });
    go.store(true);
    for (auto& t : threads) t.join();
    for (PavoSdkAgent* a : seen) EXPECT_EQ(a, seen.front());
    EXPECT_EQ(PavoSdkAgent::GetInstance(), seen.front());
    EXPECT_FALSE(seen.front()->pavo_sdk_agent_isGetCsSDKInitInfo);
}

}  // namespace
