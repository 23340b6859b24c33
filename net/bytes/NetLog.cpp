#include "net/bytes/NetLog.h"

#include "engine/log/Debug.h"

namespace Game::Vek {

void NetLog::DebuggerError(const std::string& line) { vessa::Debug::LogError(line); }
void NetLog::EngineError(const std::string& line) { vessa::Debug::LogError(line); }

}  // namespace Game::Vek
