// ServerTimeTools: the server's clock as set at login, its time zone offset, and the arithmetic of
// the server's opening day and of times of day on the server's wall clock. A Unix time t is the
// server wall-clock value serverZeroTime + t seconds. Every field is script read/write state.
// The server time runs on from the moment SetServerTime was called by the application's own clock
// (Time.realtimeSinceStartup), kept in double precision so that it does not lose whole seconds after
// a long session. Calendar results outside the date range throw ScriptError.
#pragma once

#include "script_api/time/DateTime.h"

namespace Game::Vek {

class ServerTimeTools {
public:
    static inline double m_appTimeBeforeLogin = 0;  // seconds since start at the last SetServerTime
    static inline double createRoleTime = 0;        // kept for the scripts only
    static inline double serverTime = 0;            // Unix seconds given to the last SetServerTime
    static inline double serverOpenTime = 0;        // opening moment, Unix seconds
    static inline double serverUtcDisTime = 0;      // zone offset, seconds east of UTC
    static inline DateTime utcZeroTime = DateTime::UnixEpoch();
    static inline DateTime serverZeroTime = DateTime::UnixEpoch();
    static inline DateTime serverOpenDate = DateTime::UnixEpoch();
    static inline DateTime serverOpenDateZeroTime = DateTime::UnixEpoch();

    static void SetServerTime(double time);
    // serverTime plus the seconds since SetServerTime, truncated toward zero to whole seconds.
    static double GetServerTime();
    static void SetServerOpenTime(double time, double utcDisTime);
    static double GetServerOpenTime() { return serverOpenTime; }
    static double GetServerUtcDisTime() { return serverUtcDisTime; }
    // The server's wall-clock date-time now.
    static DateTime GetServerDateTime();
    // 1 on the opening date, 2 from the next server midnight on.
    static int GetServerOpenDay();
    // Unix time of the server midnight that starts day `day` (day 1 is the opening date) ...
    static double GetServerDayStartTime(int day);
    // ... and of the one that ends it.
    static double GetServerDayEndTime(int day);
    // Unix time of a time of day today on the server's wall clock (fields beyond their ranges carry).
    static double MakeServerTime(int hour, int minute, int second);
    // Unix time of a server wall-clock date and time.
    static double MakeServerTime2(int year, int month, int day, int hour, int minute, int second);

    // Back to the initial values (tests).
    static void Reset();

private:
    static double SecondsSinceStart();
    static double MidnightOf(const DateTime& date);
};

}  // namespace Game::Vek
