// The engine log: one sink (standard error, optionally a file) and two kinds of message callbacks.
// The output switch silences the whole sink (standard error and the file) and nothing else: the
// callbacks keep seeing every message, so error capture (load-error entries, recovery marks, the
// error views) works with logging off. There is no master switch that drops messages entirely.
// Main-thread callbacks see only messages logged on the main thread; threaded callbacks see every
// message, on the thread that logged it. A callback may log again: nested messages still reach the
// sink, but callbacks are only re-entered up to a small depth, so a callback that logs from inside
// its own delivery cannot recurse without end. An exception escaping a callback is logged as an
// Exception message (with the callback depth guard in force) and never reaches the logger's caller.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/log/LogType.h"

namespace vessa {

class Logger {
public:
    using Callback = std::function<void(const std::string& condition, const std::string& stackTrace, LogType)>;

    // Deepest nesting at which callbacks are still called for a message logged by a callback.
    static constexpr int kMaxCallbackDepth = 2;

    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

    // Callbacks; the returned id removes them. Safe to call from inside a callback.
    static int AddMainThreadCallback(Callback cb);
    static int AddThreadedCallback(Callback cb);
    static void RemoveCallback(int id);
    static void RemoveAllCallbacks();

    // Output switch: while off the sink writes nothing (neither standard error nor the file);
    // callbacks are still called. Independent of the standard-error setting below.
    static void SetOutputEnabled(bool on);
    static bool IsOutputEnabled();
    // Sink settings.
    static void SetStderrEnabled(bool on);
    static void SetLogFile(const std::string& path);  // empty closes the file
    static void SetMinimumType(LogType lowestShown);  // sink filter by severity; callbacks see all
    static bool IsStderrEnabled();

    // The thread whose messages reach main-thread callbacks (set by the Player).
    static void SetMainThread(std::thread::id id);
    static bool OnMainThread();

    // Formats an exception caught from a callback into a stack text naming where it escaped.
    static std::string DescribeException(std::string_view where);
};

}  // namespace vessa
