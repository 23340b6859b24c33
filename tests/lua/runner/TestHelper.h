// The script-side test helper of the Lua test runner: the global table `test` (eq, near, ok, raises,
// step, frames, waitUntil, logged, clearLogs, and the render model's drawLog and renderErrors). test.step yields the script's coroutine to the
// runner, which runs one Player frame of the given length and resumes it.
#pragma once

#include <string>
#include <vector>

namespace lua {
class Registry;
}

namespace luatest {

// Engine log lines seen while a script runs, as "Type: text".
struct LogLines {
    std::vector<std::string> lines;
};

// Installs `test` into the registry's VM; `logs` must outlive the VM.
void RegisterTestHelper(lua::Registry& reg, LogLines& logs);

}  // namespace luatest
