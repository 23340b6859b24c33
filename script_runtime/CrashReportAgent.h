// CrashReportAgent: the client's stand-in for the crash-reporting service's native agent. It has the
// agent's calls (debug mode, start with an application id, capture of unhandled exceptions, the
// automatic reporting level and the agent's own log) and records each call in order, so the start-up
// sequence can be checked; its log lines are kept and also written to the engine log with a
// "[CrashReport] " prefix. It reports nothing anywhere. The application id is kept but never written
// to a log. One instance for the process. Main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CrashReportAgent {
public:
    // The agent's severity scale.
    enum Level { kLog = 0, kDebug = 1, kInfo = 2, kWarning = 3, kAssert = 4, kError = 5, kException = 6 };

    struct LogLine {
        int level;
        std::string text;
    };

    static CrashReportAgent& Instance();

    void SetDebugMode(bool on);
    void Start(const std::string& appId);
    void EnableExceptionCapture(bool on);
    void SetAutoReportLevel(int level);
    // A line in the agent's own log.
    void Log(int level, std::string_view text);

    bool started() const { return started_; }
    bool debugMode() const { return debugMode_; }
    bool exceptionCapture() const { return exceptionCapture_; }
    int autoReportLevel() const { return autoReportLevel_; }
    const std::string& appId() const { return appId_; }
    // Call names in order: "SetDebugMode", "Start", "EnableExceptionCapture", "SetAutoReportLevel",
    // "Log".
    const std::vector<std::string>& calls() const { return calls_; }
    const std::vector<LogLine>& lines() const { return lines_; }

    // Back to a fresh agent (tests).
    void ResetForTests();

private:
    CrashReportAgent() = default;

    bool started_ = false;
    bool debugMode_ = false;
    bool exceptionCapture_ = false;
    int autoReportLevel_ = kLog;
    std::string appId_;
    std::vector<std::string> calls_;
    std::vector<LogLine> lines_;
};
