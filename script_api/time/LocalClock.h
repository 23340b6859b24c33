// LocalClock: the device's clocks and its local time zone, as the time helpers need them: the
// current local and UTC wall-clock times, and conversions between a UTC wall-clock value and the
// local one. The zone is the C library's (the TZ variable or the system zone), read again on every
// call, so a test can switch it with setenv("TZ") and tzset(). A local time that a daylight-saving
// change skips or repeats is resolved as mktime() resolves it. Thread-safe.
#pragma once

#include <cstdint>

#include "script_api/time/DateTime.h"

namespace Game::Vek {

class LocalClock {
public:
    // 100-nanosecond ticks since 1970-01-01 00:00:00 UTC, now.
    static std::int64_t UnixTicksNow();
    static DateTime UtcNow();
    static DateTime Now();
    // The local wall-clock value of a UTC wall-clock value.
    static DateTime ToLocal(const DateTime& utc);
    // The UTC wall-clock value of a local one.
    static DateTime ToUtc(const DateTime& local);
    // Seconds east of UTC of the local zone at that UTC instant.
    static std::int64_t UtcOffsetSecondsAt(const DateTime& utc);
};

}  // namespace Game::Vek
