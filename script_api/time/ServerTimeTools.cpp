#include "script_api/time/ServerTimeTools.h"

#include <cmath>

#include "engine/time/Time.h"

namespace Game::Vek {

double ServerTimeTools::SecondsSinceStart() {
    return vessa::Time::realtimeSinceStartupAsDouble();
}

void ServerTimeTools::SetServerTime(double time) {
    serverTime = time;
    m_appTimeBeforeLogin = SecondsSinceStart();
}

double ServerTimeTools::GetServerTime() {
    return std::trunc(serverTime + (SecondsSinceStart() - m_appTimeBeforeLogin));
}

void ServerTimeTools::SetServerOpenTime(double time, double utcDisTime) {
    serverOpenTime = time;
    serverUtcDisTime = utcDisTime;
    serverZeroTime = utcZeroTime.AddSeconds(utcDisTime);
    serverOpenDate = utcZeroTime.AddSeconds(time + utcDisTime);
    const double start = GetServerDayStartTime(1);
    serverOpenDateZeroTime = utcZeroTime.AddSeconds(start + utcDisTime);
}

DateTime ServerTimeTools::GetServerDateTime() {
    return serverZeroTime.AddSeconds(GetServerTime());
}

// The instant at which a server wall-clock date begins, built by calendar steps from serverZeroTime
// (exact for zone offsets from 0 to under one day).
double ServerTimeTools::MidnightOf(const DateTime& date) {
    const DateTime midnight =
        serverZeroTime.AddYears(date.Year() - 1970).AddMonths(date.Month() - 1).AddDays(date.Day() - 1);
    return midnight.SecondsSince(serverZeroTime) - serverUtcDisTime;
}

double ServerTimeTools::GetServerDayStartTime(int day) {
    return MidnightOf(serverOpenDate.AddDays(day - 1.0));
}

double ServerTimeTools::GetServerDayEndTime(int day) {
    return MidnightOf(serverOpenDate.AddDays(day));
}

int ServerTimeTools::GetServerOpenDay() {
    const DateTime now = serverZeroTime.AddSeconds(GetServerTime());
    return static_cast<int>(now.TicksSince(serverOpenDateZeroTime) / DateTime::kTicksPerDay) + 1;
}

double ServerTimeTools::MakeServerTime(int hour, int minute, int second) {
    const DateTime today = serverZeroTime.AddSeconds(GetServerTime()).Date();
    const DateTime at = today.AddHours(hour).AddMinutes(minute).AddSeconds(second);
    return at.SecondsSince(utcZeroTime) - serverUtcDisTime;
}

double ServerTimeTools::MakeServerTime2(int year, int month, int day, int hour, int minute, int second) {
    const DateTime at = serverZeroTime.AddYears(year - 1970)
                            .AddMonths(month - 1)
                            .AddDays(day - 1.0)
                            .AddHours(hour)
                            .AddMinutes(minute)
                            .AddSeconds(second);
    return at.SecondsSince(serverZeroTime) - serverUtcDisTime;
}

void ServerTimeTools::Reset() {
    m_appTimeBeforeLogin = createRoleTime = serverTime = serverOpenTime = serverUtcDisTime = 0;
    utcZeroTime = serverZeroTime = serverOpenDate = serverOpenDateZeroTime = DateTime::UnixEpoch();
}

}  // namespace Game::Vek
