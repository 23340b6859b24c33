// DateTime calendar arithmetic and the date texts DateText reads and writes.
#include <gtest/gtest.h>

#include <cmath>

#include "script_api/base/ScriptError.h"
#include "script_api/time/DateText.h"
#include "script_api/time/DateTime.h"
#include "tests/script_api/cstools/HelperTestSupport.h"

namespace Game::Vek {
namespace {

DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, std::int64_t sub = 0) {
    return DateTime::FromParts(y, mo, d, h, mi, s, sub);
}

// Guards against off-by-one errors in the day count at the ends of the range and around leap days.
TEST(DateTimeTest, FieldsRoundTripTable) {
    struct Case {
        int y, m, d, h, mi, s, dow;
    } cases[] = {{1, 1, 1, 0, 0, 0, 1},        {1969, 12, 31, 23, 59, 59, 3}, {1970, 1, 1, 0, 0, 0, 4},
                 {2000, 2, 29, 12, 30, 45, 2}, {2024, 3, 5, 9, 7, 2, 2},      {2100, 3, 1, 0, 0, 0, 1},
                 {9999, 12, 31, 23, 59, 59, 5}};
    for (const auto& c : cases) {
        const DateTime t = At(c.y, c.m, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.m);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(t.DayOfWeek(), c.dow) << c.y << "-" << c.m << "-" << c.d;
    }
    EXPECT_EQ(At(1970, 1, 1).Ticks(), DateTime::kUnixEpochTicks);
    EXPECT_EQ(At(9999, 12, 31, 23, 59, 59, 9999999).Ticks(), DateTime::kMaxTicks);
}

// Guards against month and year steps that overflow the day of month instead of clamping it.
TEST(DateTimeTest, CalendarSteps) {
    EXPECT_EQ(At(2024, 2, 29).AddYears(1), At(2025, 2, 28));
    EXPECT_EQ(At(2024, 2, 29).AddYears(4), At(2028, 2, 29));
    EXPECT_EQ(At(2024, 1, 31, 5).AddMonths(1), At(2024, 2, 29, 5));
    EXPECT_EQ(At(2024, 3, 31).AddMonths(-1), At(2024, 2, 29));
    EXPECT_EQ(At(2024, 12, 15).AddMonths(1), At(2025, 1, 15));
    EXPECT_EQ(At(2024, 1, 15).AddMonths(-13), At(2022, 12, 15));
    EXPECT_EQ(At(2024, 2, 28).AddDays(1), At(2024, 2, 29));
    EXPECT_EQ(At(2024, 2, 28).AddHours(36.5), At(2024, 2, 29, 12, 30));
    EXPECT_EQ(At(2024, 1, 1).AddSeconds(-0.5), At(2023, 12, 31, 23, 59, 59, 5000000));
    EXPECT_EQ(At(2024, 1, 2).TicksSince(At(2024, 1, 1)), DateTime::kTicksPerDay);
}

// Guards against values silently wrapping past the ends of the calendar.
TEST(DateTimeTest, OutOfRangeRaises) {
    EXPECT_THROW(At(9999, 12, 31).AddDays(1), ScriptError);
    EXPECT_THROW(At(1, 1, 1).AddSeconds(-1), ScriptError);
    EXPECT_THROW(At(9000, 1, 1).AddYears(1000), ScriptError);
    EXPECT_THROW(At(2000, 1, 1).AddSeconds(std::nan("")), ScriptError);
    EXPECT_THROW(At(2023, 2, 29), ScriptError);
    EXPECT_THROW(At(2023, 13, 1), ScriptError);
    EXPECT_THROW(At(2023, 1, 1, 24), ScriptError);
    EXPECT_THROW(DateTime::FromTicks(-1), ScriptError);
}

struct ParseCase {
    const char* text;
    std::optional<DateTime> value;
};

// Guards against accepted forms being misread and malformed texts being accepted.
TEST(DateTextTest, ParseLocalTextsTable) {
    const ParseCase cases[] = {
        {"2024-03-05 09:07:02", At(2024, 3, 5, 9, 7, 2)},
        {"2024/3/5", At(2024, 3, 5)},
        {"2024.03.05 9:07", At(2024, 3, 5, 9, 7)},
        {"2024-03-05T09:07:02.5", At(2024, 3, 5, 9, 7, 2, 5000000)},
        {"2024-03-05 09:07:02.1234567", At(2024, 3, 5, 9, 7, 2, 1234567)},
        {"2024-03-05 9:07 PM", At(2024, 3, 5, 21, 7)},
        {"2024-03-05 12:00:00 am", At(2024, 3, 5, 0, 0)},
        {"  2024-03-05  ", At(2024, 3, 5)},
        {"2024-02-30", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"2024-03-05 25:00", std::nullopt},
        {"2024-03-05 13:00 PM", std::nullopt},
        {"2024-03/05", std::nullopt},
        {"24-03-05", std::nullopt},
        {"2024-03-05 09:07:02.12345678", std::nullopt},
        {"2024-03-05 junk", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DateText::Parse(c.text), c.value) << c.text;
}

// Guards against a zone in the text being ignored or applied in the wrong direction.
TEST(DateTextTest, TextsWithZonesBecomeLocal) {
    {
        Testing::ScopedTimeZone zone("<+08>-8");
        EXPECT_EQ(DateText::Parse("1970-01-01T00:00:00Z"), At(1970, 1, 1, 8));
        EXPECT_EQ(DateText::Parse("2024-03-05 09:00:00+09:00"), At(2024, 3, 5, 8));
        EXPECT_EQ(DateText::Parse("2024-03-05 09:00:00 -0130"), At(2024, 3, 5, 18, 30));
        EXPECT_EQ(DateText::Parse("2024-03-05 09:00 GMT"), At(2024, 3, 5, 17));
    }
    {
        Testing::ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
        EXPECT_EQ(DateText::Parse("2024-01-15T12:00:00Z"), At(2024, 1, 15, 7));
        EXPECT_EQ(DateText::Parse("2024-07-15T12:00:00Z"), At(2024, 7, 15, 8));
    }
}

// Guards against wrong padding, 12-hour clock errors and literal text being interpreted.
TEST(DateTextTest, FormatTable) {
    const DateTime t = At(2024, 3, 5, 21, 7, 2, 1230000);
    struct Case {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2024-03-05 21:07:02"},
        {"yy/M/d H:m:s", "24/3/5 21:7:2"},
        {"h:mm tt", "9:07 PM"},
        {"hh t", "09 P"},
        {"ddd, MMM d", "Tue, Mar 5"},
        {"dddd MMMM", "Tuesday March"},
        {"ss.fff|ss.FFFFFFF|ss.FFF", "02.123|02.123|02.123"},
        {"'yyyy' \"MM\" \\d", "yyyy MM d"},
        {"s", "2024-03-05T21:07:02"},
        {"u", "2024-03-05 21:07:02Z"},
        {"o", "2024-03-05T21:07:02.1230000"},
        {"G", "03/05/2024 21:07:02"},
    };
    for (const auto& c : cases) EXPECT_EQ(DateText::Format(t, c.pattern), c.text) << c.pattern;
    EXPECT_EQ(DateText::Format(At(2024, 3, 5, 0, 0, 0), "ss.FFF"), "00");
    EXPECT_THROW(DateText::Format(t, "q"), ScriptError);
}

}  // namespace
}  // namespace Game::Vek
