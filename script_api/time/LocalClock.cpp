#include "script_api/time/LocalClock.h"

#include <time.h>

#include <chrono>

#include "script_api/base/ScriptError.h"

namespace Game::Vek {

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// Whole Unix seconds of a UTC wall-clock value, and the ticks left over.
std::int64_t UnixSeconds(const DateTime& utc, std::int64_t& subTicks) {
    const std::int64_t ticks = utc.Ticks() - DateTime::kUnixEpochTicks;
    const std::int64_t seconds = FloorDiv(ticks, DateTime::kTicksPerSecond);
    subTicks = ticks - seconds * DateTime::kTicksPerSecond;
    return seconds;
}

}  // namespace

std::int64_t LocalClock::UnixTicksNow() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
}

DateTime LocalClock::UtcNow() {
    return DateTime::UnixEpoch().AddTicks(UnixTicksNow());
}

DateTime LocalClock::Now() {
    return ToLocal(UtcNow());
}

std::int64_t LocalClock::UtcOffsetSecondsAt(const DateTime& utc) {
    std::int64_t subTicks = 0;
    const time_t seconds = static_cast<time_t>(UnixSeconds(utc, subTicks));
    tzset();
    tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

DateTime LocalClock::ToLocal(const DateTime& utc) {
    return utc.AddTicks(UtcOffsetSecondsAt(utc) * DateTime::kTicksPerSecond);
}

DateTime LocalClock::ToUtc(const DateTime& local) {
    tm fields{};
    fields.tm_year = local.Year() - 1900;
    fields.tm_mon = local.Month() - 1;
    fields.tm_mday = local.Day();
    fields.tm_hour = local.Hour();
    fields.tm_min = local.Minute();
    fields.tm_sec = local.Second();
    fields.tm_isdst = -1;
    fields.tm_wday = -1;
    tzset();
    const time_t seconds = mktime(&fields);
    // -1 is also a valid instant (one second before 1970 UTC); mktime then fills the fields in.
    if (seconds == static_cast<time_t>(-1) && fields.tm_wday < 0)
        throw ScriptError("The local time cannot be converted to UTC.");
    return DateTime::UnixEpoch()
        .AddTicks(static_cast<std::int64_t>(seconds) * DateTime::kTicksPerSecond)
        .AddTicks(local.SubSecondTicks());
}

}  // namespace Game::Vek
