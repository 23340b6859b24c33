#include "net/bytes/NetLog.h"

#include "engine/log/Debug.h"
#include "launcher/log/CustomLog.h"

namespace Game::Vek {

void NetLog::DebuggerError(const std::string& line) { CustomLog::LogerErrorAlways(line); }
void NetLog::EngineError(const std::string& line) { vessa::Debug::LogError(line); }

}  // namespace Game::Vek
