// The loop the script-test runners share: a Lua chunk runs as a coroutine, and each yield steps the
// caller's Player by the yielded number of seconds (one thirtieth when the script gives none or an
// unusable value). A script fails by raising an error, reported as a test failure with its
// traceback; a run is bounded in frames and in simulated time. Also the folder listing and case
// names of runners that take every scripts/*.lua beside them as one case each.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct lua_State;

namespace luatest {

struct StepLimits {
    double maxSimulatedSeconds;
    int maxFrames;
};

// Runs `source` (named `chunkName` in tracebacks) on a new thread of `L`; `step(dt)` after each
// yield.
void RunSteppedScript(lua_State* L, const std::string& source, const std::string& chunkName,
                      const std::function<void(double)>& step, StepLimits limits);

// The *.lua file names directly in `dir`, sorted.
std::vector<std::string> LuaScriptsIn(const std::filesystem::path& dir);
std::string ReadTextFile(const std::filesystem::path& file);
// A test-case name from a file or path text: every character that is not a letter or digit
// becomes '_'.
std::string CaseName(std::string text);

}  // namespace luatest
