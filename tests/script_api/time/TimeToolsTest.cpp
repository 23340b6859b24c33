// Time helpers in two time zones set through TZ: CsTools' time stamps and time texts, TimeTools'
// date texts, and ServerTimeTools' server clock and opening-day arithmetic on a manual clock.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <type_traits>

#include "engine/player/Player.h"
#include "engine/time/Clock.h"
#include "script_api/base/ScriptError.h"
#include "script_api/cstools/CsTools.h"
#include "script_api/time/LocalClock.h"
#include "script_api/time/ServerTimeTools.h"
#include "script_api/time/TimeTools.h"
#include "tests/script_api/cstools/HelperTestSupport.h"

namespace Game::Vek {
namespace {

using Testing::ScopedTimeZone;

DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime::FromParts(y, mo, d, h, mi, s);
}

constexpr const char* kUtc = "UTC0";
constexpr const char* kPlus8 = "<+08>-8";
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

// Guards against NowTime ignoring the local zone (it counts from local 1970, so it leads the Unix
// time by the zone offset) and against a 32-bit result.
TEST(CsToolsTimeTest, NowTimeFollowsTheLocalZone) {
    static_assert(std::is_same_v<decltype(CsTools::NowTime()), std::int64_t>);
    for (auto [zone, offset] : {std::pair{kUtc, 0}, std::pair{kPlus8, 28800}}) {
        ScopedTimeZone tz(zone);
        const std::int64_t before = std::time(nullptr);
        const std::int64_t now = CsTools::NowTime();
        const std::int64_t after = std::time(nullptr);
        EXPECT_GE(now - offset, before) << zone;
        EXPECT_LE(now - offset, after) << zone;
    }
}

// Guards against the 2038 overflow: stamps past 2^31 seconds must round-trip.
TEST(CsToolsTimeTest, StampsPast2038) {
    ScopedTimeZone tz(kPlus8);
    const std::int64_t y2100 = 4102444800;  // 2100-01-01 00:00:00 from local 1970
    EXPECT_EQ(CsTools::GetTime(y2100), At(2100, 1, 1));
    EXPECT_EQ(CsTools::ConvertDateTimeInt(CsTools::GetTime(y2100)), 4102444800.0);
    EXPECT_EQ(CsTools::GetTime(std::int64_t{2147483648}), At(2038, 1, 19, 3, 14, 8));
    EXPECT_THROW(CsTools::GetTime(std::int64_t{400000000000}), ScriptError);
}

// Guards against the text form applying a zone, accepting non-integers, or wrapping on overflow.
TEST(CsToolsTimeTest, GetTimeFromTextTable) {
    for (const char* zone : {kUtc, kPlus8}) {
        ScopedTimeZone tz(zone);
        EXPECT_EQ(CsTools::GetTime("0"), At(1970, 1, 1)) << zone;
        EXPECT_EQ(CsTools::GetTime("1709629622"), At(2024, 3, 5, 9, 7, 2)) << zone;
        EXPECT_EQ(CsTools::GetTime("-1"), At(1969, 12, 31, 23, 59, 59)) << zone;
        EXPECT_EQ(CsTools::GetTime("+60"), At(1970, 1, 1, 0, 1)) << zone;
    }
    for (const char* bad : {"", "-", "1.5", "12a", " 1", "abc", "99999999999999", "900000000000"})
        EXPECT_THROW(CsTools::GetTime(std::string_view(bad)), ScriptError) << bad;
}

// Guards against 0 not meaning "now" and other numbers not counting from startTime.
TEST(CsToolsTimeTest, GetTimeFromNumber) {
    ScopedTimeZone tz(kPlus8);
    EXPECT_EQ(CsTools::GetTime(std::int64_t{1}), At(1970, 1, 1, 0, 0, 1));
    const DateTime before = LocalClock::Now();
    const DateTime now = CsTools::GetTime(std::int64_t{0});
    EXPECT_GE(now, before);
    EXPECT_LE(now, LocalClock::Now());
    // Local now and UTC now differ by the zone offset.
    EXPECT_NEAR(static_cast<double>(LocalClock::Now().TicksSince(LocalClock::UtcNow())) / 1e7, 28800.0, 2.0);
    const DateTime saved = CsTools::startTime;
    CsTools::startTime = At(2000, 1, 1);
    EXPECT_EQ(CsTools::GetTime(std::int64_t{86400}), At(2000, 1, 2));
    EXPECT_EQ(CsTools::ConvertDateTimeInt(At(2000, 1, 1, 0, 0, 1)), 1.0);
    CsTools::startTime = saved;
}

// Guards against padding mistakes and the wrong field order in the time texts.
TEST(CsToolsTimeTest, TimeTextsTable) {
    const DateTime t = At(2024, 3, 5, 9, 7, 2);
    EXPECT_EQ(CsTools::GetTimeStr(t, "hh-mm"), "09:07");
    EXPECT_EQ(CsTools::GetTimeStr(t, "hh-mm-ss"), "09:07:02");
    EXPECT_EQ(CsTools::GetTimeStr(t, "mm-dd-hh-mm"),
              "3\xE6\x9C\x88"
              "5\xE6\x97\xA5 09:07");
    EXPECT_EQ(CsTools::GetTimeStr(t, "mm-dd"),
              "3\xE6\x9C\x88"
              "5\xE6\x97\xA5");
    EXPECT_EQ(CsTools::GetTimeStr(t, "yyyy"), "");
    EXPECT_EQ(CsTools::GetTimeStr(std::int64_t{3725}, "hh-mm-ss"), "01:02:05");
    EXPECT_EQ(CsTools::GetTimeStr(std::int64_t{3725}, "mm-ss"), "62:05");
    EXPECT_EQ(CsTools::GetTimeStr(std::int64_t{3725}, "mm"), "62");
    EXPECT_EQ(CsTools::GetTimeStr(std::int64_t{3725}, "hh-mm"), "01:02");
    EXPECT_EQ(CsTools::GetTimeStr(std::int64_t{59}, "mm-ss"), "00:59");
    EXPECT_EQ(CsTools::GetTimeStr(std::int64_t{360000}, "hh-mm-ss"), "100:00:00");
    EXPECT_EQ(CsTools::GetTimeStr(std::int64_t{59}, "ss"), "");
    EXPECT_EQ(CsTools::Get_day_remain_second(At(2024, 3, 5, 23, 59, 59)), 1);
    EXPECT_EQ(CsTools::Get_day_remain_second(At(2024, 3, 5)), 86400);
    const std::string now = CsTools::GetNowTimeStr();
    ASSERT_EQ(now.size(), 8u);
    EXPECT_EQ(now[2], ':');
    EXPECT_EQ(now[5], ':');
}

// Guards against DateToTime measuring from UTC instead of local 1970, and against the wrong rounding.
TEST(TimeToolsTest, DateToTimeInEveryZone) {
    for (const char* zone : {kUtc, kPlus8, kNewYork}) {
        ScopedTimeZone tz(zone);
        EXPECT_EQ(TimeTools::DateToTime("1970-01-02 00:00:00"), 86400.0) << zone;
        EXPECT_EQ(TimeTools::DateToTime("1970-01-01 00:00:00.5"), 0.0) << zone;  // halves to even
        EXPECT_EQ(TimeTools::DateToTime("1970-01-01 00:00:01.5"), 2.0) << zone;
        EXPECT_EQ(TimeTools::DateToTime("2024-03-05 09:07:02"), 1709629622.0) << zone;
    }
    EXPECT_THROW(TimeTools::DateToTime("not a date"), ScriptError);
}

// Guards against the local-to-UTC conversion going the wrong way or ignoring daylight saving.
TEST(TimeToolsTest, DateToUtcDate) {
    {
        ScopedTimeZone tz(kPlus8);
        EXPECT_EQ(TimeTools::DateToUtcDate("2024-03-05 09:07:02", std::string("yyyy-MM-dd HH:mm:ss")),
                  "2024-03-05 01:07:02");
        EXPECT_EQ(TimeTools::DateToUtcDate("2024-03-05 01:00", std::nullopt), "2024-03-04 17:00:00");
        EXPECT_EQ(TimeTools::DateToUtcDate("2024-03-05 01:00", std::string("")), "2024-03-04 17:00:00");
    }
    {
        ScopedTimeZone tz(kNewYork);
        EXPECT_EQ(TimeTools::DateToUtcDate("2024-01-15 12:00", std::string("HH:mm")), "17:00");
        EXPECT_EQ(TimeTools::DateToUtcDate("2024-07-15 12:00", std::string("HH:mm")), "16:00");
    }
}

// Guards against day differences rounding instead of truncating, and the second one not rounding.
TEST(TimeToolsTest, Differences) {
    EXPECT_EQ(TimeTools::DateDisDays("2024-03-05", "2024-03-01 12:00"), 3);
    EXPECT_EQ(TimeTools::DateDisDays("2024-03-01 12:00", "2024-03-05"), -3);
    EXPECT_EQ(TimeTools::DateDisDays("2025-03-01", "2024-03-01"), 365);
    EXPECT_EQ(TimeTools::DateDisSceonds("2024-03-05 00:00:01.5", "2024-03-05"), 2.0);
    EXPECT_EQ(TimeTools::DateDisSceonds("2024-03-05 00:00:02.5", "2024-03-05"), 2.0);
    EXPECT_EQ(TimeTools::DateDisSceonds("2024-03-05", "2024-03-05 00:01"), -60.0);
    EXPECT_THROW(TimeTools::DateDisDays("2024-03-05", "?"), ScriptError);
}

// Guards against the current stamps using local time or the wrong unit.
TEST(TimeToolsTest, CurrentStamps) {
    ScopedTimeZone tz(kPlus8);
    const double before = static_cast<double>(std::time(nullptr));
    const double stamp = TimeTools::GetCurrentTimeStamp();
    const double millis = TimeTools::GetCurrentTimeStampMillseconds();
    const double after = static_cast<double>(std::time(nullptr));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    EXPECT_EQ(stamp, std::trunc(stamp));
    EXPECT_GE(millis, stamp * 1000.0);
    EXPECT_LE(millis, (after + 1.0) * 1000.0);
}

class ServerTimeToolsTest : public ::testing::Test {
protected:
    void SetUp() override { ServerTimeTools::Reset(); }
    void TearDown() override { ServerTimeTools::Reset(); }
    vessa::ManualClock& clock() { return *player_.manualClock(); }

    vessa::Player player_{std::make_unique<vessa::ManualClock>()};
};

// Guards against the elapsed time losing whole seconds in single precision after a long session.
TEST_F(ServerTimeToolsTest, ElapsedTimeKeepsDoublePrecision) {
    clock().Advance(30000000.0);  // about a year of uptime: a float would step in 2 s
    ServerTimeTools::SetServerTime(1000.0);
    clock().Advance(1.0);
    EXPECT_EQ(ServerTimeTools::GetServerTime(), 1001.0);
    clock().Advance(0.75);
    EXPECT_EQ(ServerTimeTools::GetServerTime(), 1001.0);  // truncated
    ServerTimeTools::SetServerTime(1000.7);
    clock().Advance(0.5);
    EXPECT_EQ(ServerTimeTools::GetServerTime(), 1001.0);
}

// Guards against the opening-day arithmetic using UTC midnights or counting days from the opening
// moment instead of its midnight.
TEST_F(ServerTimeToolsTest, OpeningDayOnAPlus8Server) {
    const double opening = 1709603200;   // 2024-03-05 09:46:40 at UTC+8
    const double midnight = 1709568000;  // 2024-03-05 00:00 at UTC+8
    ServerTimeTools::SetServerOpenTime(opening, 28800);
    EXPECT_EQ(ServerTimeTools::GetServerOpenTime(), opening);
    EXPECT_EQ(ServerTimeTools::GetServerUtcDisTime(), 28800);
    EXPECT_EQ(ServerTimeTools::GetServerDayStartTime(1), midnight);
    EXPECT_EQ(ServerTimeTools::GetServerDayEndTime(1), midnight + 86400);
    EXPECT_EQ(ServerTimeTools::GetServerDayStartTime(3), midnight + 2 * 86400);
    EXPECT_EQ(ServerTimeTools::serverOpenDate, At(2024, 3, 5, 9, 46, 40));
    EXPECT_EQ(ServerTimeTools::serverOpenDateZeroTime, At(2024, 3, 5));

    ServerTimeTools::SetServerTime(midnight + 86400 - 1);
    EXPECT_EQ(ServerTimeTools::GetServerOpenDay(), 1);
    ServerTimeTools::SetServerTime(midnight + 86400);
    EXPECT_EQ(ServerTimeTools::GetServerOpenDay(), 2);
    EXPECT_EQ(ServerTimeTools::GetServerDateTime(), At(2024, 3, 6));

    ServerTimeTools::SetServerTime(opening);
    EXPECT_EQ(ServerTimeTools::GetServerDateTime(), At(2024, 3, 5, 9, 46, 40));
    EXPECT_EQ(ServerTimeTools::MakeServerTime(0, 0, 0), midnight);
    EXPECT_EQ(ServerTimeTools::MakeServerTime(9, 46, 40), opening);
    EXPECT_EQ(ServerTimeTools::MakeServerTime(25, 0, -1), midnight + 25 * 3600 - 1);
    EXPECT_EQ(ServerTimeTools::MakeServerTime2(2024, 3, 5, 9, 46, 40), opening);
    EXPECT_EQ(ServerTimeTools::MakeServerTime2(2024, 1, 31, 0, 0, 0), midnight - 34 * 86400);
    EXPECT_THROW(ServerTimeTools::MakeServerTime2(12000, 1, 1, 0, 0, 0), ScriptError);
}

// Guards against the open-day count before SetServerOpenTime not counting from 1970-01-01.
TEST_F(ServerTimeToolsTest, OpenDayBeforeOpeningCountsFrom1970) {
    ServerTimeTools::SetServerTime(2 * 86400 + 5);
    EXPECT_EQ(ServerTimeTools::GetServerOpenDay(), 3);
}

}  // namespace
}  // namespace Game::Vek
