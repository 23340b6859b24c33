// CustomLog: the log switchboard every launcher subsystem writes through. Four switches (all on
// until Init) decide which lines are written: normal lines (Log to the engine log, Loger to the
// script debugger log) and error lines (LogError, LogerError). Init decides from the review-build
// rules whether logging is on at all: always outside review builds; in a review build only when the
// preference IOS_SHENHE_LOG_OPEN is 1 or the packaged marker file "DebugLog.txt" exists (which then
// sets that preference, so later starts need no marker). The switches are atomics because packet
// decoders and pool threads read them. The script debugger log belongs to the script binding; until
// the binding installs its writer (SetDebuggerLog) lines go to the engine log with a "[LuaDebugger] "
// prefix, behind a switch of their own.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "engine/log/LogType.h"

class CustomLog {
public:
    static inline std::atomic<bool> bEnableLog{true};
    static inline std::atomic<bool> bEnableLuaDebugLog{true};
    static inline std::atomic<bool> bLogNormal{true};
    static inline std::atomic<bool> bLogError{true};

    static void Init();
    static void Log(std::string_view msg);
    static void LogError(std::string_view msg);
    static void Loger(std::string_view msg);
    static void LogerError(std::string_view msg);
    // An error line to the script debugger log whatever bLogError and bLogNormal say (the packet
    // buffer's and the transport's error lines).
    static void LogerErrorAlways(std::string_view msg);
    static void EnableLogNormal(bool bEnable) { bLogNormal = bEnable; }
    static void EnableLogError(bool bEnable) { bLogError = bEnable; }
    static void EnableDebugLog(bool bEnable);
    static void EnableDebuggerLog(bool bEnable);
    // Engine log type filter: 0 error, 1 assertion, 2 warning, 3 plain log, 4 exception. Other
    // values change nothing.
    static void FilterLog(int type);
    static bool isNoDebugLog() { return false; }

    // ---- wiring ----
    // The script debugger log's writer and switch, installed by the script binding.
    struct DebuggerLog {
        std::function<void(vessa::LogType, std::string_view)> write;
        std::function<void(bool)> setEnabled;
    };
    static void SetDebuggerLog(DebuggerLog log);
    // Whether a packaged file exists, by its full packaged path (the platform tools' IsApkFileExist).
    // Without a probe the review marker counts as absent.
    static void SetApkFileExistsProbe(std::function<bool(const std::string&)> probe);

    // All switches on, the fallback debugger log, no probe (tests).
    static void ResetForTests();
};
