// TimeTools: date texts (the forms DateText reads), differences between dates, and the current Unix
// time. Date texts are local wall-clock times; a text with its own zone or offset is converted to
// the local wall clock first. A text that cannot be read throws ScriptError.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "script_api/time/DateTime.h"

namespace Game::Vek {

class TimeTools {
public:
    // 1970-01-01 00:00:00 on the local wall clock, and in UTC: the same wall-clock value.
    static constexpr DateTime localZeroDate = DateTime::UnixEpoch();
    static constexpr DateTime utcZeroDate = DateTime::UnixEpoch();

    // Seconds from localZeroDate to the date, rounded to the nearest second (halves to even).
    static double DateToTime(std::string_view date);
    // The date converted from local time to UTC and written with the pattern (DateText::Format);
    // none or empty: DateText::kDefaultPattern.
    static std::string DateToUtcDate(std::string_view date, const std::optional<std::string>& format);
    // Whole days of (date1 - date2), truncated toward zero.
    static std::int32_t DateDisDays(std::string_view date1, std::string_view date2);
    // Seconds of (date1 - date2), rounded to the nearest second (halves to even).
    static double DateDisSceonds(std::string_view date1, std::string_view date2);
    static double GetCurrentTimeStamp();
    static double GetCurrentTimeStampMillseconds();

    // DateText::Parse or ScriptError.
    static DateTime ParseDate(std::string_view date);
};

}  // namespace Game::Vek
