// The tutorial-step click registry.
#include "script_api/events/ZtNewBieEventListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Guards the registry: a handler per guide and step, replaced by a later one, removed by an empty
// one or Remove; a step without one reports false; a handler may change the registry while it runs.
TEST(ZtNewBieEventListenerTest, ClicksByGuideAndStep) {
    std::vector<std::string> clicks;
    ZtNewBieEventListener::Register(1, 1, [&] { clicks.push_back("1.1"); });
    ZtNewBieEventListener::Register(1, 2, [&] { clicks.push_back("1.2 old"); });
    ZtNewBieEventListener::Register(1, 2, [&] { clicks.push_back("1.2"); });
    ZtNewBieEventListener::Register(2, 1, [&] {
        clicks.push_back("2.1");
        ZtNewBieEventListener::Remove(2, 1);
    });
    EXPECT_TRUE(ZtNewBieEventListener::Click(1, 2));
    EXPECT_TRUE(ZtNewBieEventListener::Click(1, 1));
    EXPECT_FALSE(ZtNewBieEventListener::Click(2, 2));
    EXPECT_TRUE(ZtNewBieEventListener::Click(2, 1));
    EXPECT_FALSE(ZtNewBieEventListener::Click(2, 1));
    ZtNewBieEventListener::Register(1, 1, nullptr);
    EXPECT_FALSE(ZtNewBieEventListener::Click(1, 1));
    ZtNewBieEventListener::Clear();
    EXPECT_FALSE(ZtNewBieEventListener::Click(1, 2));
    EXPECT_EQ(clicks, (std::vector<std::string>{"1.2", "1.1", "2.1"}));
}

}  // namespace
