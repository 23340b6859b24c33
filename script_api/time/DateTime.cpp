#include "script_api/time/DateTime.h"

#include <cmath>
#include <string>

#include "script_api/base/ScriptError.h"

namespace Game::Vek {

namespace {

// Days from 0001-01-01 to the date (proleptic Gregorian), after the well-known era arithmetic.
std::int64_t DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = y / 400;  // y >= 0 throughout our range
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 0000-03-01 is day 0 of era 0; 0001-01-01 lies 306 days later.
    return era * 146097 + doe - 306;
}

[[noreturn]] void OutOfRange() {
    throw ScriptError("The added or subtracted value results in an un-representable DateTime.");
}

}  // namespace

DateTime DateTime::FromTicks(std::int64_t ticks) {
    if (ticks < 0 || ticks > kMaxTicks)
        throw ScriptError("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    return DateTime(ticks);
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             std::int64_t subSecondTicks) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw ScriptError("Year, Month, and Day parameters describe an un-representable DateTime.");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        subSecondTicks < 0 || subSecondTicks >= kTicksPerSecond)
        throw ScriptError("Hour, Minute, and Second parameters describe an un-representable DateTime.");
    return DateTime(DaysFromCivil(year, month, day) * kTicksPerDay + hour * kTicksPerHour +
                    minute * kTicksPerMinute + second * kTicksPerSecond + subSecondTicks);
}

void DateTime::Civil(int& year, int& month, int& day) const {
    const std::int64_t z = ticks_ / kTicksPerDay + 306;
    const std::int64_t era = z / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int DateTime::Year() const {
    int y, m, d;
    Civil(y, m, d);
    return y;
}

int DateTime::Month() const {
    int y, m, d;
    Civil(y, m, d);
    return m;
}

int DateTime::Day() const {
    int y, m, d;
    Civil(y, m, d);
    return d;
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    if (ticks > kMaxTicks - ticks_ || ticks < -ticks_) OutOfRange();
    return DateTime(ticks_ + ticks);
}

DateTime DateTime::AddSeconds(double seconds) const {
    const double ticks = std::nearbyint(seconds * static_cast<double>(kTicksPerSecond));
    // Also rejects NaN: every comparison with it is false.
    if (!(ticks >= -static_cast<double>(kMaxTicks) && ticks <= static_cast<double>(kMaxTicks))) OutOfRange();
    return AddTicks(static_cast<std::int64_t>(ticks));
}

DateTime DateTime::AddMonths(int months) const {
    if (months < -120000 || months > 120000) OutOfRange();
    int y, m, d;
    Civil(y, m, d);
    const int index = y * 12 + (m - 1) + months;
    const int year = index / 12;
    const int month = index % 12 + 1;
    if (index < 12 || year > 9999) OutOfRange();
    const int day = d < DaysInMonth(year, month) ? d : DaysInMonth(year, month);
    return DateTime(DaysFromCivil(year, month, day) * kTicksPerDay + ticks_ % kTicksPerDay);
}

DateTime DateTime::AddYears(int years) const {
    if (years < -10000 || years > 10000) OutOfRange();
    return AddMonths(years * 12);
}

bool DateTime::IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace Game::Vek
