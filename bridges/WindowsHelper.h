// Game.Vek.WindowsHelper: desktop helpers: how many running processes carry a name (the current
// one's, or a given one; names compared exactly, unreadable processes skipped), the process's
// command line and the value following a "-name" argument, and screen-recording calls that do
// nothing. Process names are the executables' file names as the operating system's process list
// gives them. Thread-safe (no state).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Game::Vek {

class WindowsHelper {
public:
    using Args = std::optional<std::vector<std::string>>;

    static std::int32_t GetMultiOpenGameCount();
    static std::int32_t GetMultiOpenProcessCount(const std::string& name);
    // The arguments of this process, program path first.
    static std::vector<std::string> GetCmdLineString();
    // The argument after the first one equal to "-" + name (backslashes turned into "/"); the empty
    // text when that is the last argument or no argument equals it. None: this process's arguments.
    static std::string GetCmdArgs(const std::string& name, const Args& CommandLineArgs);
    // That value read as a boolean ("true"/"false" in any letter case, surrounding white space
    // allowed); the empty text gives false; anything else raises ScriptError.
    static bool GetBoolCmdArgs(const std::string& name, const Args& CommandLineArgs);
    static void StartRecordMP4Screen() {}
    static std::string StopRecordMP4Screen() { return std::string(); }

    // The name of a running process by id; none when it cannot be read.
    static std::optional<std::string> ProcessName(const std::string& pid);
};

}  // namespace Game::Vek
