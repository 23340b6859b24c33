// HttpStatusText: the name an HTTP status is reported by when a download ends on it: the standard
// reason phrase written without spaces ("NotFound" for 404, "InternalServerError" for 500); a code
// outside the table takes the server's own phrase without spaces, or its number when there is none.
#pragma once

#include <string>
#include <string_view>

namespace Game::Vek {

class HttpStatusText {
public:
    static std::string Of(long code, std::string_view phrase);
};

}  // namespace Game::Vek
