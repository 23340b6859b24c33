#include "engine/log/Logger.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "engine/log/Debug.h"

namespace vessa {

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

namespace {

struct Entry {
    int id;
    bool threaded;
    std::shared_ptr<Logger::Callback> cb;
};

struct State {
    std::mutex mu;  // guards callbacks, sink settings and the file
    std::vector<Entry> callbacks;
    int nextId = 1;
    bool toStderr = true;
    LogType minimum = LogType::Log;
    FILE* file = nullptr;
    std::thread::id mainThread = std::this_thread::get_id();
};

State& S() {
    static State* s = new State();  // never destroyed: logging may happen during static teardown
    return *s;
}

thread_local int tDepth = 0;
std::atomic<bool> gOutput{true};

// Lower number = more severe, for the sink filter.
int Severity(LogType t) {
    switch (t) {
        case LogType::Exception: return 0;
        case LogType::Error: return 1;
        case LogType::Assert: return 1;
        case LogType::Warning: return 2;
        case LogType::Log: return 3;
    }
    return 3;
}

}  // namespace

void Logger::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    State& s = S();
    const bool output = gOutput.load(std::memory_order_relaxed);
    std::vector<std::shared_ptr<Callback>> targets;
    {
        std::lock_guard lock(s.mu);
        if (output && (s.toStderr || s.file) && Severity(type) <= Severity(s.minimum)) {
            std::string line;
            line.reserve(message.size() + 16);
            line.append("[").append(LogTypeName(type)).append("] ").append(message);
            if (!stackTrace.empty() && (type == LogType::Exception || type == LogType::Error)) {
                line.append("\n").append(stackTrace);
            }
            line.push_back('\n');
            if (s.toStderr) fwrite(line.data(), 1, line.size(), stderr);
            if (s.file) {
                fwrite(line.data(), 1, line.size(), s.file);
                fflush(s.file);
            }
        }
        if (tDepth >= kMaxCallbackDepth) return;
        bool mainThread = std::this_thread::get_id() == s.mainThread;
        for (auto& e : s.callbacks) {
            if (e.threaded || mainThread) targets.push_back(e.cb);
        }
    }
    if (targets.empty()) return;
    std::string condition(message), stack(stackTrace);
    ++tDepth;
    for (auto& cb : targets) {
        try {
            (*cb)(condition, stack, type);
        } catch (...) {
            Debug::LogCurrentException("log message callback");
        }
    }
    --tDepth;
}

int Logger::AddMainThreadCallback(Callback cb) {
    State& s = S();
    std::lock_guard lock(s.mu);
    int id = s.nextId++;
    s.callbacks.push_back({id, false, std::make_shared<Callback>(std::move(cb))});
    return id;
}

int Logger::AddThreadedCallback(Callback cb) {
    State& s = S();
    std::lock_guard lock(s.mu);
    int id = s.nextId++;
    s.callbacks.push_back({id, true, std::make_shared<Callback>(std::move(cb))});
    return id;
}

void Logger::RemoveCallback(int id) {
    State& s = S();
    std::lock_guard lock(s.mu);
    std::erase_if(s.callbacks, [id](const Entry& e) { return e.id == id; });
}

void Logger::RemoveAllCallbacks() {
    State& s = S();
    std::lock_guard lock(s.mu);
    s.callbacks.clear();
}

void Logger::SetOutputEnabled(bool on) {
    gOutput = on;
}
bool Logger::IsOutputEnabled() {
    return gOutput;
}

void Logger::SetStderrEnabled(bool on) {
    std::lock_guard lock(S().mu);
    S().toStderr = on;
}

bool Logger::IsStderrEnabled() {
    std::lock_guard lock(S().mu);
    return S().toStderr;
}

void Logger::SetLogFile(const std::string& path) {
    State& s = S();
    std::lock_guard lock(s.mu);
    if (s.file) fclose(s.file);
    s.file = path.empty() ? nullptr : fopen(path.c_str(), "a");
}

void Logger::SetMinimumType(LogType lowestShown) {
    std::lock_guard lock(S().mu);
    S().minimum = lowestShown;
}

void Logger::SetMainThread(std::thread::id id) {
    std::lock_guard lock(S().mu);
    S().mainThread = id;
}

bool Logger::OnMainThread() {
    std::lock_guard lock(S().mu);
    return std::this_thread::get_id() == S().mainThread;
}

namespace {

// "file(mangled+0x2a) [0x55...]" as "function +0x2a (file name)": C++ names demangled, the file
// without its folders; a frame without a symbol keeps its address.
std::string ReadableFrame(const char* symbol) {
    std::string s(symbol);
    size_t open = s.find('('), plus = s.find('+', open == std::string::npos ? 0 : open),
           close = s.find(')', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos) return s;
    std::string file = s.substr(0, open);
    if (size_t slash = file.rfind('/'); slash != std::string::npos) file = file.substr(slash + 1);
    if (plus == std::string::npos || plus > close || plus == open + 1) {
        size_t bracket = s.find('[', close);
        return (bracket == std::string::npos ? std::string("?") : s.substr(bracket)) + " (" + file + ")";
    }
    std::string mangled = s.substr(open + 1, plus - open - 1);
    std::string offset = s.substr(plus, close - plus);
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return name + " " + offset + " (" + file + ")";
}

}  // namespace

std::string Logger::DescribeException(std::string_view where) {
    std::string text;
    if (!where.empty()) text.append("  at ").append(where).append("\n");
    void* frames[24];
    int n = backtrace(frames, 24);
    char** names = backtrace_symbols(frames, n);
    if (names) {
        for (int i = 1; i < n; ++i) {
            std::string frame = ReadableFrame(names[i]);
            text.append("  ").append(frame).append("\n");
            if (frame.rfind("main ", 0) == 0) break;  // what lies below main is the C library's
        }
        free(names);
    }
    return text;
}

void Debug::LogException(std::string_view message, std::string_view where) {
    Logger::Write(LogType::Exception, message, Logger::DescribeException(where));
}

void Debug::LogException(const std::exception& e, std::string_view where) { LogException(e.what(), where); }

void Debug::LogCurrentException(std::string_view where) {
    std::string message = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
    }
    LogException(message, where);
}

}  // namespace vessa
