// A script error seen from C++. Calls that C++ makes into the VM (handles, DoFile, DoString, Require)
// run in protected mode; when the script fails, the Lua error becomes this exception, carrying the
// error text and the script traceback taken where the error was raised. what() gives both.
#pragma once

#include <stdexcept>
#include <string>

namespace lua {

class Exception : public std::runtime_error {
public:
    explicit Exception(std::string message, std::string traceback = {});

    const std::string& message() const { return message_; }
    // "stack traceback:\n\t..." as Lua prints it; empty when the error had no script frames.
    const std::string& traceback() const { return traceback_; }

private:
    std::string message_;
    std::string traceback_;
};

}  // namespace lua
