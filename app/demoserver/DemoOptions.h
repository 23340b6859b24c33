// The demo server's command line: the mode (normal, or one of the two broken connections), the file
// that receives the game port once the server listens, and the deadline after which the server gives
// up. Parse reports bad usage as text instead of exiting, so tests can call it.
#pragma once

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vessa::demo {

enum class DemoMode { Normal, Drop, Corrupt };

struct DemoOptions {
    DemoMode mode = DemoMode::Normal;
    std::string portFile;  // empty: none written
    std::chrono::milliseconds deadline{60000};
    bool help = false;

    // Parses the arguments after the program name; none with `error` set on bad usage.
    static std::optional<DemoOptions> Parse(const std::vector<std::string>& args, std::string* error);
    static void Usage(std::ostream& out);
    static const char* ModeName(DemoMode mode);
};

}  // namespace vessa::demo
