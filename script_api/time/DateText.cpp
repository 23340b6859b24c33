#include "script_api/time/DateText.h"

#include <cctype>
#include <cstdint>

#include "script_api/base/ScriptError.h"
#include "script_api/time/LocalClock.h"

namespace Game::Vek {

namespace {

constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
constexpr const char* kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++pos_;
        return true;
    }
    // Case-insensitive word.
    bool TakeWord(std::string_view word) {
        if (text_.size() - pos_ < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(text_[pos_ + i])) != word[i]) return false;
        pos_ += word.size();
        return true;
    }
    bool SkipSpaces() {
        std::size_t start = pos_;
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) ++pos_;
        return pos_ > start;
    }
    // Between minDigits and maxDigits decimal digits; their count in *count when asked.
    bool Number(int minDigits, int maxDigits, int& value, int* count = nullptr) {
        int n = 0;
        value = 0;
        while (n < maxDigits && !AtEnd() && std::isdigit(static_cast<unsigned char>(Peek()))) {
            value = value * 10 + (Peek() - '0');
            ++pos_;
            ++n;
        }
        if (count) *count = n;
        return n >= minDigits;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Reads an optional zone; false for a malformed one. *offsetSeconds is set when a zone is present.
bool ParseZone(Cursor& in, std::optional<int>& offsetSeconds) {
    in.SkipSpaces();
    if (in.AtEnd()) return true;
    if (in.TakeWord("Z") || in.TakeWord("UTC") || in.TakeWord("GMT")) {
        offsetSeconds = 0;
        if (in.AtEnd()) return true;
    }
    const char sign = in.Peek();
    if (sign != '+' && sign != '-') return false;
    in.Take(sign);
    int hours = 0, minutes = 0, digits = 0;
    if (!in.Number(1, 2, hours, &digits)) return false;
    if (in.Take(':')) {
        if (!in.Number(2, 2, minutes)) return false;
    } else if (digits == 2 && !in.AtEnd()) {
        if (!in.Number(2, 2, minutes)) return false;
    }
    if (hours > 14 || minutes > 59) return false;
    const int offset = hours * 3600 + minutes * 60;
    offsetSeconds = sign == '-' ? -offset : offset;
    return in.AtEnd();
}

void Pad(std::string& out, std::int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

std::string_view StandardPattern(char letter) {
    switch (letter) {
        case 'd':
            return "MM/dd/yyyy";
        case 'D':
            return "dddd, dd MMMM yyyy";
        case 'f':
            return "dddd, dd MMMM yyyy HH:mm";
        case 'F':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g':
            return "MM/dd/yyyy HH:mm";
        case 'G':
            return "MM/dd/yyyy HH:mm:ss";
        case 'M':
        case 'm':
            return "MMMM dd";
        case 'O':
        case 'o':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffff";
        case 'R':
        case 'r':
            return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't':
            return "HH:mm";
        case 'T':
            return "HH:mm:ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'Y':
        case 'y':
            return "yyyy MMMM";
        default:
            return {};
    }
}

}  // namespace

std::optional<DateTime> DateText::Parse(std::string_view text) {
    Cursor in(Trim(text));
    int year = 0, month = 0, day = 0, yearDigits = 0;
    if (!in.Number(4, 4, year, &yearDigits)) return std::nullopt;
    const char separator = in.Peek();
    if (separator != '-' && separator != '/' && separator != '.') return std::nullopt;
    in.Take(separator);
    if (!in.Number(1, 2, month) || !in.Take(separator) || !in.Number(1, 2, day)) return std::nullopt;

    int hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    std::optional<int> offset;
    const bool timeFollows = in.Take('T') || in.SkipSpaces();
    if (timeFollows && std::isdigit(static_cast<unsigned char>(in.Peek()))) {
        if (!in.Number(1, 2, hour) || !in.Take(':') || !in.Number(2, 2, minute)) return std::nullopt;
        if (in.Take(':')) {
            if (!in.Number(2, 2, second)) return std::nullopt;
            if (in.Take('.')) {
                int digits = 0, value = 0;
                if (!in.Number(1, 7, value, &digits)) return std::nullopt;
                fraction = value;
                for (int i = digits; i < 7; ++i) fraction *= 10;
            }
        }
        in.SkipSpaces();
        const bool pm = in.TakeWord("PM");
        if (pm || in.TakeWord("AM")) {
            if (hour < 1 || hour > 12) return std::nullopt;
            hour = hour % 12 + (pm ? 12 : 0);
        }
    }
    if (!ParseZone(in, offset) || !in.AtEnd()) return std::nullopt;
    try {
        DateTime value = DateTime::FromParts(year, month, day, hour, minute, second, fraction);
        if (offset)
            value = LocalClock::ToLocal(value.AddTicks(-std::int64_t{*offset} * DateTime::kTicksPerSecond));
        return value;
    } catch (const ScriptError&) {
        return std::nullopt;
    }
}

std::string DateText::Format(const DateTime& value, std::string_view pattern) {
    if (pattern.size() == 1) {
        std::string_view standard = StandardPattern(pattern[0]);
        if (standard.empty()) throw ScriptError("Input string was not in a correct format.");
        pattern = standard;
    }
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        const int n = static_cast<int>(run);
        switch (c) {
            case 'y':
                if (n == 2)
                    Pad(out, value.Year() % 100, 2);
                else if (n == 1)
                    out += std::to_string(value.Year() % 100);
                else
                    Pad(out, value.Year(), n);
                break;
            case 'M':
                if (n >= 4)
                    out += kMonthNames[value.Month() - 1];
                else if (n == 3)
                    out += std::string_view(kMonthNames[value.Month() - 1]).substr(0, 3);
                else
                    Pad(out, value.Month(), n);
                break;
            case 'd':
                if (n >= 4)
                    out += kDayNames[value.DayOfWeek()];
                else if (n == 3)
                    out += std::string_view(kDayNames[value.DayOfWeek()]).substr(0, 3);
                else
                    Pad(out, value.Day(), n);
                break;
            case 'H':
                Pad(out, value.Hour(), n > 2 ? 2 : n);
                break;
            case 'h':
                Pad(out, (value.Hour() + 11) % 12 + 1, n > 2 ? 2 : n);
                break;
            case 'm':
                Pad(out, value.Minute(), n > 2 ? 2 : n);
                break;
            case 's':
                Pad(out, value.Second(), n > 2 ? 2 : n);
                break;
            case 'f':
            case 'F': {
                const int digits = n > 7 ? 7 : n;
                std::string all;
                Pad(all, value.SubSecondTicks(), 7);
                std::string part = all.substr(0, static_cast<std::size_t>(digits));
                if (c == 'F') {
                    while (!part.empty() && part.back() == '0') part.pop_back();
                    if (part.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += part;
                break;
            }
            case 't': {
                const char* mark = value.Hour() < 12 ? "AM" : "PM";
                out += n == 1 ? std::string(1, mark[0]) : std::string(mark);
                break;
            }
            case '\'':
            case '"': {
                // Quoted literal: everything up to the matching quote (a missing one ends the pattern).
                std::size_t end = pattern.find(c, i + 1);
                if (end == std::string_view::npos) end = pattern.size();
                out.append(pattern.substr(i + 1, end - i - 1));
                i = end + 1;
                continue;
            }
            case '\\':
                if (i + 1 < pattern.size()) out += pattern[i + 1];
                i += 2;
                continue;
            default:
                out.append(run, c);
                break;
        }
        i += run;
    }
    return out;
}

}  // namespace Game::Vek
