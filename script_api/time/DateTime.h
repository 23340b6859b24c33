// DateTime: the scripts' date-time value - a calendar date and wall-clock time of day from
// 0001-01-01 to 9999-12-31 with a resolution of 100 nanoseconds (ticks), carrying no time zone.
// Calendar arithmetic as the scripts expect it: adding years keeps month and day (29 February
// becomes 28 February in a common year), adding months keeps the day but clamps it to the length of
// the resulting month, adding days or smaller units moves the instant. Results outside the range
// throw ScriptError, so a script asking for the year 10000 gets an error rather than a wrapped value.
// The difference of two values is a span in ticks (TicksBetween) with day and second views.
#pragma once

#include <compare>
#include <cstdint>

namespace Game::Vek {

class DateTime {
public:
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01

    constexpr DateTime() = default;
    // Throws ScriptError outside the range.
    static DateTime FromTicks(std::int64_t ticks);
    // Throws ScriptError for fields outside their ranges (month 1-12, day within the month, ...).
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              std::int64_t subSecondTicks = 0);
    // 1970-01-01 00:00:00, the epoch of the scripts' time stamps.
    static constexpr DateTime UnixEpoch() { return DateTime(kUnixEpochTicks); }

    constexpr std::int64_t Ticks() const { return ticks_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000); }
    // Ticks within the second (0 to 9999999).
    std::int64_t SubSecondTicks() const { return ticks_ % kTicksPerSecond; }
    // 0 Sunday to 6 Saturday.
    int DayOfWeek() const { return static_cast<int>((ticks_ / kTicksPerDay + 1) % 7); }
    // Midnight of the same date.
    DateTime Date() const { return DateTime(ticks_ - ticks_ % kTicksPerDay); }

    DateTime AddTicks(std::int64_t ticks) const;
    // Fractions are rounded to the nearest tick.
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const { return AddSeconds(minutes * 60.0); }
    DateTime AddHours(double hours) const { return AddSeconds(hours * 3600.0); }
    DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    // this - other, in ticks.
    constexpr std::int64_t TicksSince(const DateTime& other) const { return ticks_ - other.ticks_; }
    // Seconds with fraction from `earlier` to this.
    double SecondsSince(const DateTime& earlier) const {
        return static_cast<double>(TicksSince(earlier)) / static_cast<double>(kTicksPerSecond);
    }

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    constexpr auto operator<=>(const DateTime&) const = default;

private:
    constexpr explicit DateTime(std::int64_t ticks) : ticks_(ticks) {}
    void Civil(int& year, int& month, int& day) const;

    std::int64_t ticks_ = 0;
};

}  // namespace Game::Vek
