// ProtocTool: runs Debian's protoc for the pb tests — compiling .proto files into descriptor sets and
// turning text-format messages into wire bytes and back — so the module is checked against the
// reference implementation. Each run has a deadline and is killed when it passes it; no shell is
// involved, arguments go straight to the process.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace pbtest {

class ProtocTool {
public:
    struct Result {
        bool started = false;
        bool timedOut = false;
        int exitCode = -1;
        std::string out;
        std::string err;
    };

    // The protoc found on PATH, or an empty string.
    static std::string find();

    ProtocTool(std::string exe, std::string workDir) : exe_(std::move(exe)), workDir_(std::move(workDir)) {}

    Result run(const std::vector<std::string>& args, std::string_view input,
               std::chrono::milliseconds deadline = std::chrono::seconds(30)) const;

private:
    std::string exe_;
    std::string workDir_;  // scratch files for the child's standard streams
};

}  // namespace pbtest
