// Where the network code writes its lines: error lines to the script debugger log (written
// whatever the log switches say), engine-log lines straight to the engine log.
#pragma once

#include <string>

namespace Game::Vek {

struct NetLog {
    static void DebuggerError(const std::string& line);
    static void EngineError(const std::string& line);
};

}  // namespace Game::Vek
