// DateText: reading and writing the date texts that scripts hand to the time helpers.
//
// Parse() reads, after trimming white space: a date "y-M-d" (also with "/" or "." between the
// fields, the same separator twice; a four-digit year), optionally followed by "T" or spaces and a
// time "H:mm", "H:mm:ss" or "H:mm:ss.fffffff" (1 to 7 fraction digits), optionally with "AM"/"PM",
// optionally followed by a zone: "Z", "UTC", "GMT", or an offset "+hh", "+hh:mm", "+hhmm" (or "-").
// A text without a zone is a local wall-clock time and is returned as it stands; a text with a zone
// names an instant, which is converted to the local wall clock. Anything else gives no value.
//
// Format() writes a value with a custom pattern: yyyy yy y, MMMM MMM MM M, dddd ddd dd d, HH H hh h,
// mm m, ss s, f to fffffff and F to FFFFFFF, tt t, text in '...' or "...", \c for a literal character;
// every other character stands for itself. A one-letter pattern is a standard form of the invariant
// culture (d D f F g G M O R s t T u Y). Names are English.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "script_api/time/DateTime.h"

namespace Game::Vek {

class DateText {
public:
    // The form used when a caller gives no pattern.
    static constexpr std::string_view kDefaultPattern = "yyyy-MM-dd HH:mm:ss";

    static std::optional<DateTime> Parse(std::string_view text);
    // Throws ScriptError for an unknown one-letter pattern.
    static std::string Format(const DateTime& value, std::string_view pattern);
};

}  // namespace Game::Vek
