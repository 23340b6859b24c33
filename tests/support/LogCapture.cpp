#include "tests/support/LogCapture.h"

#include "engine/log/Logger.h"

namespace vessa::test {

LogCapture::LogCapture() {
    id_ = Logger::AddThreadedCallback([this](const std::string& msg, const std::string& stack, LogType type) {
        std::lock_guard lock(mu_);
        entries_.push_back({type, msg, stack});
    });
}

LogCapture::~LogCapture() {
    Logger::RemoveCallback(id_);
}

std::vector<LogCapture::Entry> LogCapture::entries() const {
    std::lock_guard lock(mu_);
    return entries_;
}

size_t LogCapture::Count(LogType type, std::string_view text) const {
    std::lock_guard lock(mu_);
    size_t n = 0;
    for (auto& e : entries_)
        if (e.type == type && e.message.find(text) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mu_);
    entries_.clear();
}

}  // namespace vessa::test
