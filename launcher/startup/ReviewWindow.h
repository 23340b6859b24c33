// ReviewWindow: the date test shared by the launcher and the review start component. A review build
// names a date ("verifyDate", local wall-clock time) and a number of days ("verifyTimeout"); the
// window is open while the whole days between now and that date, truncated toward zero, are at most
// the timeout in either direction. Times are wall-clock milliseconds: the local date and time fields
// counted as if they were UTC, so the difference is the one a calendar on the wall shows, without
// time-zone or daylight-saving shifts. The current time has a test seam. Static, any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class ReviewWindow {
public:
    static constexpr int64_t kMsPerDay = 86'400'000;

    // "YYYY-MM-DD" or "YYYY/MM/DD", optionally followed by " " or "T" and "HH:MM" or "HH:MM:SS";
    // surrounding blanks allowed. None for anything else, including an impossible date.
    static std::optional<int64_t> ParseLocalDate(std::string_view text);
    // The local wall-clock time now (or the test clock's).
    static int64_t NowWallClockMs();
    // Whole days of (now - date), truncated toward zero.
    static int64_t WholeDaysBetween(int64_t nowMs, int64_t dateMs);
    static bool IsInside(int64_t dateMs, int64_t timeoutDays, int64_t nowMs) {
        int64_t d = WholeDaysBetween(nowMs, dateMs);
        return (d < 0 ? -d : d) <= timeoutDays;
    }
    // Wall-clock milliseconds of a calendar date and time (no validation).
    static int64_t WallClockMs(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    // Replaces the clock (none: the system clock again).
    static void SetNowForTests(std::function<int64_t()> now);
};
