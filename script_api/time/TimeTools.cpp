#include "script_api/time/TimeTools.h"

#include <cmath>

#include "script_api/base/ScriptError.h"
#include "script_api/base/Utf16.h"
#include "script_api/time/DateText.h"
#include "script_api/time/LocalClock.h"

namespace Game::Vek {

DateTime TimeTools::ParseDate(std::string_view date) {
    std::optional<DateTime> value = DateText::Parse(date);
    if (!value)
        throw ScriptError("String '" + Utf16::Sanitize(date) + "' was not recognized as a valid DateTime.");
    return *value;
}

double TimeTools::DateToTime(std::string_view date) {
    // nearbyint rounds halves to even in the default rounding mode.
    return std::nearbyint(ParseDate(date).SecondsSince(localZeroDate));
}

std::string TimeTools::DateToUtcDate(std::string_view date, const std::optional<std::string>& format) {
    const DateTime utc = LocalClock::ToUtc(ParseDate(date));
    const std::string_view pattern =
        format && !format->empty() ? std::string_view(*format) : DateText::kDefaultPattern;
    return DateText::Format(utc, pattern);
}

std::int32_t TimeTools::DateDisDays(std::string_view date1, std::string_view date2) {
    return static_cast<std::int32_t>(ParseDate(date1).TicksSince(ParseDate(date2)) / DateTime::kTicksPerDay);
}

double TimeTools::DateDisSceonds(std::string_view date1, std::string_view date2) {
    return std::nearbyint(ParseDate(date1).SecondsSince(ParseDate(date2)));
}

double TimeTools::GetCurrentTimeStamp() {
    return static_cast<double>(LocalClock::UnixTicksNow() / DateTime::kTicksPerSecond);
}

double TimeTools::GetCurrentTimeStampMillseconds() {
    return static_cast<double>(LocalClock::UnixTicksNow()) /
           static_cast<double>(DateTime::kTicksPerMillisecond);
}

}  // namespace Game::Vek
