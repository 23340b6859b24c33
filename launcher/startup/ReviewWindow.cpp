#include "launcher/startup/ReviewWindow.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace {

std::mutex gNowMu;
std::function<int64_t()> gNow;

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Reads minDigits to maxDigits decimal digits at `pos`.
bool Digits(std::string_view s, size_t& pos, size_t minDigits, size_t maxDigits, int& out) {
    size_t start = pos;
    out = 0;
    while (pos < s.size() && pos - start < maxDigits && s[pos] >= '0' && s[pos] <= '9')
        out = out * 10 + (s[pos++] - '0');
    return pos - start >= minDigits;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

int64_t ReviewWindow::WallClockMs(int year, int month, int day, int hour, int minute, int second) {
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return ((days * 24 + hour) * 60 + minute) * 60'000 + static_cast<int64_t>(second) * 1000;
}

std::optional<int64_t> ReviewWindow::ParseLocalDate(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (!Digits(text, pos, 4, 4, y) || pos >= text.size() || (text[pos] != '-' && text[pos] != '/'))
        return std::nullopt;
    char sep = text[pos++];
    if (!Digits(text, pos, 1, 2, mo) || pos >= text.size() || text[pos++] != sep) return std::nullopt;
    if (!Digits(text, pos, 1, 2, d)) return std::nullopt;
    if (pos < text.size()) {
        if (text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
        ++pos;
        if (!Digits(text, pos, 1, 2, h) || pos >= text.size() || text[pos++] != ':') return std::nullopt;
        if (!Digits(text, pos, 2, 2, mi)) return std::nullopt;
        if (pos < text.size()) {
            if (text[pos++] != ':' || !Digits(text, pos, 2, 2, sec)) return std::nullopt;
        }
        if (pos != text.size()) return std::nullopt;
    }
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || sec > 59)
        return std::nullopt;
    return WallClockMs(y, mo, d, h, mi, sec);
}

int64_t ReviewWindow::NowWallClockMs() {
    {
        std::lock_guard lock(gNowMu);
        if (gNow) return gNow();
    }
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    if (ms < 0) ms += 1000;
    return WallClockMs(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                       local.tm_sec) +
           ms;
}

int64_t ReviewWindow::WholeDaysBetween(int64_t nowMs, int64_t dateMs) {
    return (nowMs - dateMs) / kMsPerDay;  // C++ division truncates toward zero
}

void ReviewWindow::SetNowForTests(std::function<int64_t()> now) {
    std::lock_guard lock(gNowMu);
    gNow = std::move(now);
}
