// Log message kinds of the engine log, in the engine's own order and values.
#pragma once

namespace vessa {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// "Error", "Assert", "Warning", "Log", "Exception".
const char* LogTypeName(LogType type);

}  // namespace vessa
