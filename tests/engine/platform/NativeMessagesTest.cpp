#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/NativeMessages.h"
#include "tests/engine/platform/PlatformFixture.h"
#include "tests/support/FrameWait.h"
#include "tests/support/LogCapture.h"

namespace vessa {
namespace {

// Records what reaches it, and on which thread.
class NativeReceiver : public Behaviour {
    VESSA_OBJECT(NativeReceiver, Behaviour)
public:
    void OnNative(const std::string& text) {
        if (text == "throw") throw std::runtime_error("receiver failed");
        texts.push_back(text);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> texts;
    std::vector<std::thread::id> threads;
};

class NativeMessagesTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        TypeRegistry::Register<NativeReceiver>();
        TypeRegistry::RegisterMessage<NativeReceiver>("OnNative", &NativeReceiver::OnNative);
        receiver = GameObject::Create("PhoneToolsObj")->AddComponent<NativeReceiver>();
        NativeMessages::Attach();
    }
    NativeReceiver* receiver = nullptr;
};

// Guards against messages from platform threads running on those threads, or out of order.
TEST_F(NativeMessagesTest, WorkerPostsArriveOnTheMainThreadInOrder) {
    constexpr int kCount = 200;
    std::thread worker([] {
        for (int i = 0; i < kCount; ++i) NativeMessages::Post("PhoneToolsObj", "OnNative", std::to_string(i));
    });
    worker.join();
    EXPECT_TRUE(receiver->texts.empty());  // nothing is delivered outside a frame
    ASSERT_TRUE(test::StepUntil(*player, [&] { return receiver->texts.size() == kCount; }));
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(receiver->texts[i], std::to_string(i));
    for (auto id : receiver->threads) EXPECT_EQ(id, std::this_thread::get_id());
}

// Guards against a bad target or a throwing receiver stopping the messages behind it.
TEST_F(NativeMessagesTest, FailuresAreLoggedAndDeliveryGoesOn) {
    test::LogCapture log;
    NativeMessages::Post("Nobody", "OnNative", "lost");
    NativeMessages::Post("PhoneToolsObj", "OnMissing", "lost");
    NativeMessages::Post("PhoneToolsObj", "OnNative", "throw");
    NativeMessages::Post("PhoneToolsObj", "OnNative", "after");
    player->Step(1.0 / 60);
    EXPECT_TRUE(log.Has(LogType::Error, "SendMessage: object Nobody not found!"));
    EXPECT_TRUE(log.Has(LogType::Error, "SendMessage OnMissing has no receiver!"));
    EXPECT_TRUE(log.Has(LogType::Exception, "receiver failed"));
    EXPECT_EQ(receiver->texts, std::vector<std::string>{"after"});
}

// Guards against messages posted before any Player listens being dropped, and against an inactive
// object receiving them (the engine finds active objects only).
TEST_F(NativeMessagesTest, WaitingMessagesReachTheNextPlayer) {
    player.reset();
    std::thread([] { NativeMessages::Post("Late", "OnNative", "hello"); }).join();
    EXPECT_EQ(NativeMessages::pendingCount(), 1u);
    player = std::make_unique<Player>(std::make_unique<ManualClock>());
    auto* late = GameObject::Create("Late")->AddComponent<NativeReceiver>();
    NativeMessages::Attach();
    player->Step(1.0 / 60);
    EXPECT_EQ(late->texts, std::vector<std::string>{"hello"});

    late->gameObject()->SetActive(false);
    test::LogCapture log;
    NativeMessages::Post("Late", "OnNative", "hidden");
    player->Step(1.0 / 60);
    EXPECT_EQ(late->texts.size(), 1u);
    EXPECT_TRUE(log.Has(LogType::Error, "object Late not found"));
}

}  // namespace
}  // namespace vessa
