// The demo server's command line.
#include <gtest/gtest.h>

#include "app/demoserver/DemoOptions.h"

namespace vessa::demo {
namespace {

// Guards parsing: both option spellings, the defaults, and every kind of bad usage (which main turns
// into exit status 2) reported rather than accepted.
TEST(DemoOptions, ParsesGoodUsageAndRejectsBad) {
    std::string error;
    auto o = DemoOptions::Parse({}, &error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->mode, DemoMode::Normal);
    EXPECT_EQ(o->deadline, std::chrono::seconds(60));
    EXPECT_TRUE(o->portFile.empty());

    o = DemoOptions::Parse({"--mode", "drop", "--port-file=/tmp/p", "--deadline", "2.5"}, &error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->mode, DemoMode::Drop);
    EXPECT_EQ(o->portFile, "/tmp/p");
    EXPECT_EQ(o->deadline, std::chrono::milliseconds(2500));
    EXPECT_EQ(DemoOptions::Parse({"--mode=corrupt"}, &error)->mode, DemoMode::Corrupt);
    EXPECT_TRUE(DemoOptions::Parse({"--help"}, &error)->help);

    const std::vector<std::vector<std::string>> bad = {
        {"--mode", "loud"},  {"--mode"},
        {"--deadline", "0"}, {"--deadline", "-3"},
        {"--deadline", "x"}, {"--deadline", "1e9"},
        {"--port-file"},     {"--port-file="},
        {"--verbose"},       {"stray"},
    };
    for (const auto& args : bad) {
        error.clear();
        EXPECT_FALSE(DemoOptions::Parse(args, &error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

}  // namespace
}  // namespace vessa::demo
