// Time stamps go to scripts as plain integers (they were 32-bit numbers before they became 64-bit).
#include "script_api/time/TimeRegistration.h"

#include "lua/Binding.h"
#include "script_api/time/DateTime.h"
#include "script_api/time/ServerTimeTools.h"
#include "script_api/time/TimeTools.h"

namespace Game::Vek {

namespace {

using Int = lua_Integer;  // pushed as a plain script integer, unlike int64_t (boxed)

void RegisterValueTypes(lua::Registry& reg) {
    reg.Class<DateTime>("Game.Vek.DateTime")
        .Property("Year", &DateTime::Year)
        .Property("Month", &DateTime::Month)
        .Property("Day", &DateTime::Day)
        .Property("Hour", &DateTime::Hour)
        .Property("Minute", &DateTime::Minute)
        .Property("Second", &DateTime::Second)
        .Property("Millisecond", &DateTime::Millisecond)
        .Property("Ticks", &DateTime::Ticks);
}

void RegisterTimeTools(lua::Registry& reg) {
    using T = TimeTools;
    reg.Class<T>("Game.Vek.TimeTools")
        .StaticField("localZeroDate", &T::localZeroDate)
        .StaticField("utcZeroDate", &T::utcZeroDate)
        .StaticMethod("DateToTime", &T::DateToTime)
        .StaticMethod("DateToUtcDate", &T::DateToUtcDate)
        .StaticMethod("DateDisDays", &T::DateDisDays)
        .StaticMethod("DateDisSceonds", &T::DateDisSceonds)
        .StaticMethod("GetCurrentTimeStamp", &T::GetCurrentTimeStamp)
        .StaticMethod("GetCurrentTimeStampMillseconds", &T::GetCurrentTimeStampMillseconds);
    using S = ServerTimeTools;
    reg.Class<S>("Game.Vek.ServerTimeTools")
        .StaticField("m_appTimeBeforeLogin", &S::m_appTimeBeforeLogin)
        .StaticField("createRoleTime", &S::createRoleTime)
        .StaticField("serverTime", &S::serverTime)
        .StaticField("serverOpenTime", &S::serverOpenTime)
        .StaticField("serverUtcDisTime", &S::serverUtcDisTime)
        .StaticField("utcZeroTime", &S::utcZeroTime)
        .StaticField("serverZeroTime", &S::serverZeroTime)
        .StaticField("serverOpenDate", &S::serverOpenDate)
        .StaticField("serverOpenDateZeroTime", &S::serverOpenDateZeroTime)
        .StaticMethod("SetServerTime", &S::SetServerTime)
        .StaticMethod("GetServerTime", &S::GetServerTime)
        .StaticMethod("SetServerOpenTime", &S::SetServerOpenTime)
        .StaticMethod("GetServerOpenTime", &S::GetServerOpenTime)
        .StaticMethod("GetServerUtcDisTime", &S::GetServerUtcDisTime)
        .StaticMethod("GetServerDateTime", &S::GetServerDateTime)
        .StaticMethod("GetServerOpenDay", &S::GetServerOpenDay)
        .StaticMethod("GetServerDayStartTime", &S::GetServerDayStartTime)
        .StaticMethod("GetServerDayEndTime", &S::GetServerDayEndTime)
        .StaticMethod("MakeServerTime", &S::MakeServerTime)
        .StaticMethod("MakeServerTime2", &S::MakeServerTime2);
}

}  // namespace

void RegisterScriptApiTime(lua::Registry& reg) {
    RegisterValueTypes(reg);
    RegisterTimeTools(reg);
}

}  // namespace Game::Vek
