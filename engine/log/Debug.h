// Script- and framework-facing logging shortcuts over the engine log.
#pragma once

#include <exception>
#include <string_view>

#include "engine/log/Logger.h"

namespace vessa {

class Debug {
public:
    static void Log(std::string_view message) { Logger::Write(LogType::Log, message); }
    static void LogWarning(std::string_view message) { Logger::Write(LogType::Warning, message); }
    static void LogError(std::string_view message) { Logger::Write(LogType::Error, message); }
    static void LogAssertion(std::string_view message) { Logger::Write(LogType::Assert, message); }
    // Logs an exception message; `where` names the code it escaped from (part of the stack text).
    static void LogException(std::string_view message, std::string_view where = {});
    static void LogException(const std::exception& e, std::string_view where = {});
    // Logs the exception currently being handled (call inside catch (...)).
    static void LogCurrentException(std::string_view where);
};

}  // namespace vessa
