#include "script_runtime/CrashReportAgent.h"

#include "engine/log/Debug.h"

CrashReportAgent& CrashReportAgent::Instance() {
    static CrashReportAgent* agent = new CrashReportAgent();  // lines may come during teardown
    return *agent;
}

void CrashReportAgent::SetDebugMode(bool on) {
    calls_.push_back("SetDebugMode");
    debugMode_ = on;
}

void CrashReportAgent::Start(const std::string& appId) {
    calls_.push_back("Start");
    appId_ = appId;
    started_ = true;
}

void CrashReportAgent::EnableExceptionCapture(bool on) {
    calls_.push_back("EnableExceptionCapture");
    exceptionCapture_ = on;
}

void CrashReportAgent::SetAutoReportLevel(int level) {
    calls_.push_back("SetAutoReportLevel");
    autoReportLevel_ = level;
}

void CrashReportAgent::Log(int level, std::string_view text) {
    calls_.push_back("Log");
    lines_.push_back({level, std::string(text)});
    std::string line = "[CrashReport] ";
    line.append(text);
    vessa::Debug::Log(line);
}

void CrashReportAgent::ResetForTests() {
    *this = CrashReportAgent();
}
