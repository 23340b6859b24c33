// The client's command line: the device folder to run on, an optional log file and lowest log level,
// a frame limit, and the manual clock for reproducible runs (each frame advances time by exactly one
// frame at the target rate, without waiting). Parse reports bad usage as text instead of exiting, so
// tests and other front ends can call it.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/log/LogType.h"

namespace vessa::client {

struct ClientOptions {
    std::string device;  // required
    std::string logFile;
    LogType lowestShown = LogType::Log;
    int frames = -1;  // -1: until the scripts or a signal quit
    bool manualClock = false;
    bool help = false;

    // Parses the arguments after the program name; none with `error` set on bad usage.
    static std::optional<ClientOptions> Parse(const std::vector<std::string>& args, std::string* error);
    static void Usage(std::ostream& out);
};

}  // namespace vessa::client
