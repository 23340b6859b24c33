// The client's command line: every option in both spellings, and every kind of bad usage reported
// as text (the program turns it into exit status 2) instead of being half-applied.
#include <gtest/gtest.h>

#include <sstream>

#include "app/client/ClientOptions.h"

namespace {

using vessa::LogType;
using vessa::client::ClientOptions;

// Guards option parsing: values given apart or with '=', defaults, and help without a device.
TEST(ClientOptions, ParsesEveryOption) {
    std::string error;
    auto o = ClientOptions::Parse({"--device", "dev", "--log-file=out.log", "--frames", "90", "--manual-clock",
                                   "--log-level=warning"},
                                  &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->device, "dev");
    EXPECT_EQ(o->logFile, "out.log");
    EXPECT_EQ(o->frames, 90);
    EXPECT_TRUE(o->manualClock);
    EXPECT_EQ(o->lowestShown, LogType::Warning);

    auto d = ClientOptions::Parse({"--device=dev"}, &error);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->frames, -1);
    EXPECT_FALSE(d->manualClock);
    EXPECT_EQ(d->lowestShown, LogType::Log);

    auto h = ClientOptions::Parse({"-h"}, &error);
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->help);
    std::ostringstream usage;
    ClientOptions::Usage(usage);
    EXPECT_NE(usage.str().find("Usage: vessa-client --device DIR"), std::string::npos);
}

// Guards bad usage: each is refused with a message naming the problem.
TEST(ClientOptions, RefusesBadUsage) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{}, "--device is required"},
        {{"--device"}, "--device needs a folder"},
        {{"--device", "d", "--frames", "-3"}, "--frames needs a whole number"},
        {{"--device", "d", "--frames", "12x"}, "--frames needs a whole number"},
        {{"--device", "d", "--log-level", "loud"}, "unknown log level 'loud'"},
        {{"--device", "d", "--manual-clock=yes"}, "--manual-clock takes no value"},
        {{"--device", "d", "--fast"}, "unknown option '--fast'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ClientOptions::Parse(c.args, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
