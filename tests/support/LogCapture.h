// Collects engine log messages for the lifetime of the object (from every thread), so tests can
// assert on what was logged. Thread-safe.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/LogType.h"

namespace vessa::test {

class LogCapture {
public:
    struct Entry {
        LogType type;
        std::string message;
        std::string stackTrace;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> entries() const;
    // Number of messages of `type` containing `text`.
    size_t Count(LogType type, std::string_view text) const;
    bool Has(LogType type, std::string_view text) const { return Count(type, text) > 0; }
    void Clear();

private:
    int id_;
    mutable std::mutex mu_;
    std::vector<Entry> entries_;
};

}  // namespace vessa::test
