#include "script_api/cstools/CsTools.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "engine/log/Debug.h"
#include "engine/serialize/FieldRegistry.h"
#include "launcher/crypto/Md5.h"
#include "script_api/base/ScriptError.h"
#include "script_api/base/Utf16.h"
#include "script_api/text/StringHelper.h"
#include "script_api/text/WebText.h"
#include "script_api/time/LocalClock.h"

namespace Game::Vek {

namespace {

std::string TwoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// The duration fields are padded when at most 9, negative values included, as the scripts expect.
std::string Padded(std::int64_t value) {
    return (value <= 9 ? "0" : "") + std::to_string(value);
}

int Hex(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

char16_t ReadHex(const std::u16string& text, std::size_t& i, int digits) {
    if (text.size() - i < static_cast<std::size_t>(digits)) throw ScriptError("Insufficient hex digits.");
    int value = 0;
    for (int d = 0; d < digits; ++d) {
        const int h = Hex(text[i++]);
        if (h < 0) throw ScriptError("Insufficient hex digits.");
        value = value * 16 + h;
    }
    return static_cast<char16_t>(value);
}

// One escape after a backslash at text[i - 1].
char16_t ReadEscape(const std::u16string& text, std::size_t& i) {
    const char16_t c = text[i++];
    if (c >= u'0' && c <= u'7') {
        int value = c - u'0';
        for (int d = 1; d < 3 && i < text.size() && text[i] >= u'0' && text[i] <= u'7'; ++d)
            value = value * 8 + (text[i++] - u'0');
        return static_cast<char16_t>(value & 0xFF);
    }
    switch (c) {
        case u'x':
            return ReadHex(text, i, 2);
        case u'u':
            return ReadHex(text, i, 4);
        case u'a':
            return u'\a';
        case u'b':
            return u'\b';
        case u'e':
            return u'\x1B';
        case u'f':
            return u'\f';
        case u'n':
            return u'\n';
        case u'r':
            return u'\r';
        case u't':
            return u'\t';
        case u'v':
            return u'\v';
        case u'c': {
            if (i >= text.size()) throw ScriptError("Missing control character.");
            char16_t ctl = text[i++];
            if (ctl >= u'a' && ctl <= u'z') ctl = static_cast<char16_t>(ctl - u'a' + u'A');
            if (ctl < u'@' || ctl > u'_') throw ScriptError("Unrecognized control character.");
            return static_cast<char16_t>(ctl - u'@');
        }
        default:
            return c;
    }
}

}  // namespace

// ---- time ----

std::int64_t CsTools::NowTime() {
    return LocalClock::Now().TicksSince(startTime) / DateTime::kTicksPerSecond;
}

double CsTools::ConvertDateTimeInt(const DateTime& time) {
    return time.SecondsSince(startTime);
}

DateTime CsTools::GetTime(std::string_view timeStamp) {
    // The text with seven zeros appended, read as a signed 64-bit count of ticks.
    const std::string text = std::string(timeStamp) + "0000000";
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
    if (i == text.size() - 7) throw ScriptError("Input string was not in a correct format.");
    unsigned __int128 magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') throw ScriptError("Input string was not in a correct format.");
        magnitude = magnitude * 10 + static_cast<unsigned>(text[i] - '0');
        if (magnitude > (static_cast<unsigned __int128>(INT64_MAX) + 1))
            throw ScriptError("Value was either too large or too small for an Int64.");
    }
    if (!negative && magnitude > INT64_MAX)
        throw ScriptError("Value was either too large or too small for an Int64.");
    const std::int64_t ticks = negative ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(magnitude))
                                        : static_cast<std::int64_t>(magnitude);
    return DateTime::UnixEpoch().AddTicks(ticks);
}

DateTime CsTools::GetTime(std::int64_t value) {
    if (value == 0) return LocalClock::Now();
    if (value > DateTime::kMaxTicks / DateTime::kTicksPerSecond ||
        value < -DateTime::kMaxTicks / DateTime::kTicksPerSecond)
        throw ScriptError("The added or subtracted value results in an un-representable DateTime.");
    return startTime.AddTicks(value * DateTime::kTicksPerSecond);
}

std::string CsTools::GetTimeStr(const DateTime& time, std::string_view format) {
    const std::string hh = TwoDigits(time.Hour()), mm = TwoDigits(time.Minute()),
                      ss = TwoDigits(time.Second());
    const std::string month = std::to_string(time.Month()), day = std::to_string(time.Day());
    if (format == "hh-mm") return hh + ":" + mm;
    if (format == "hh-mm-ss") return hh + ":" + mm + ":" + ss;
    if (format == "mm-dd-hh-mm") return month + "\u6708" + day + "\u65e5 " + hh + ":" + mm;
    if (format == "mm-dd") return month + "\u6708" + day + "\u65e5";
    return {};
}

std::string CsTools::GetNowTimeStr() {
    return GetTimeStr(LocalClock::Now(), "hh-mm-ss");
}

std::string CsTools::GetTimeStr(std::int64_t seconds, std::string_view format) {
    const std::int64_t h = seconds / 3600, m = seconds % 3600 / 60, s = seconds % 3600 % 60;
    if (format == "hh-mm-ss") return Padded(h) + ":" + Padded(m) + ":" + Padded(s);
    if (format == "hh-mm") return Padded(h) + ":" + Padded(m);
    if (format == "mm-ss") return Padded(h * 60 + m) + ":" + Padded(s);
    if (format == "mm") return std::to_string(h * 60 + m);
    return {};
}

int CsTools::Get_day_remain_second(const DateTime& time) {
    return 86400 - time.Hour() * 3600 - time.Minute() * 60 - time.Second();
}

// ---- text ----

int CsTools::GetStrLength(std::string_view str) {
    return static_cast<int>(Utf16::Sanitize(str).size());
}

std::string CsTools::GetMD5(std::string_view str) {
    return Crypto::Md5::HexOf(Utf16::Sanitize(str));
}

std::string CsTools::GetBytesMD5(ByteView bytes) {
    return Crypto::Md5::HexOf(bytes);
}

std::vector<std::string> CsTools::GetStrSplice(std::string_view str, std::string_view splitStr) {
    return ScriptRegex::Split(str, splitStr);
}

bool CsTools::GetMatchResult(std::string_view pattern, std::string_view str) {
    return ScriptRegex::IsMatch(str, pattern);
}

std::optional<CsTools::Match> CsTools::GetMatchCollectionMatch(const MatchList& matches, int index) {
    if (index < 0) throw ScriptError("Index was out of range. Must be non-negative.");
    if (static_cast<std::size_t>(index) >= matches.size()) return std::nullopt;
    return matches[static_cast<std::size_t>(index)];
}

std::optional<std::string> CsTools::GetMatchValue(const std::optional<Match>& match) {
    if (!match) return std::nullopt;
    return match->value;
}

std::optional<std::vector<CsTools::FieldDescription>> CsTools::GetPropertyInfoArray(
    const vessa::TypeInfo* type, std::string_view whyNone) {
    if (!type) {
        vessa::Debug::LogError("Tools.GetPropertyInfoArray error: " + std::string(whyNone));
        return std::nullopt;
    }
    std::vector<FieldDescription> fields;
    for (const vessa::TypeInfo* t = type; t; t = t->base)
        for (std::string& name : vessa::FieldRegistry::Names(*t))
            fields.push_back({std::move(name), t->name});
    return fields;
}

std::optional<std::string> CsTools::GetSubString(const std::optional<std::string>& str, int start,
                                                 int length) {
    if (!str || str->empty()) return std::nullopt;
    return Utf16::ToUtf8(StringHelper::Slice(Utf16::FromUtf8(*str), start, length));
}

std::string CsTools::UnicodeToString(std::string_view str) {
    const std::u16string text = Utf16::FromUtf8(str);
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char16_t c = text[i++];
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (i >= text.size()) throw ScriptError("Illegal \\ at end of pattern.");
        out += ReadEscape(text, i);
    }
    return Utf16::ToUtf8(out);
}

// ---- JSON ----

std::optional<std::string> CsTools::JsonText(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return std::nullopt;
        case Json::value_t::string:
            return value.get<std::string>();
        case Json::value_t::boolean:
            return value.get<bool>() ? "True" : "False";
        case Json::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case Json::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case Json::value_t::number_float: {
            // Shortest text that reads back as the same double.
            char buffer[32];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.get<double>());
            return std::string(buffer, result.ptr);
        }
        case Json::value_t::object:
            return std::string(kJsonObjectText);
        case Json::value_t::array:
            return std::string(kJsonArrayText);
        default:
            return std::string();
    }
}

std::string CsTools::GetJsonData(const Json* jd, std::string_view key, std::string_view def) {
    if (jd == nullptr || !jd->is_object()) return std::string(def);
    auto it = jd->find(key);
    if (it == jd->end()) return std::string(def);
    return JsonText(*it).value_or(std::string(def));
}

bool CsTools::IsJsonProperyExist(const Json* jd, std::string_view key) {
    return jd != nullptr && jd->is_object() && jd->contains(key);
}

std::vector<std::pair<std::string, std::string>> CsTools::JsonToStrDic(std::string_view jsonStr) {
    Json parsed = Json::parse(jsonStr, nullptr, false);
    if (parsed.is_discarded()) throw ScriptError("Invalid JSON text.");
    if (!parsed.is_object()) throw ScriptError("The JSON text is not an object.");
    std::vector<std::pair<std::string, std::string>> map;
    for (auto& [name, value] : parsed.items()) {
        std::optional<std::string> text = JsonText(value);
        if (!text) throw ScriptError("Member '" + name + "' is null.");
        map.emplace_back(name, std::move(*text));
    }
    return map;
}

// ---- vectors ----

vessa::Vector2 CsTools::GetLineHeader(const vessa::Vector2& startP, const vessa::Vector2& endP) {
    const vessa::Vector2 d(endP.x - startP.x, endP.y - startP.y);
    const float length = d.magnitude();
    return {d.x / length, d.y / length};
}

vessa::Vector2 CsTools::GetPositionToLine(const vessa::Vector2& point1, const vessa::Vector2& point2,
                                          float r) {
    const vessa::Vector2 d(point2.x - point1.x, point2.y - point1.y);
    const float k = r / d.magnitude();
    return {point1.x + d.x * k, point1.y + d.y * k};
}

// ---- misc ----

std::optional<std::string> CsTools::UrlEncode(const std::optional<std::string>& str) {
    if (!str) return std::nullopt;
    return WebText::UrlEncode(*str);
}

std::optional<std::string> CsTools::UrlDecode(const std::optional<std::string>& str) {
    if (!str) return std::nullopt;
    return WebText::UrlDecode(*str);
}

std::optional<std::string> CsTools::HtmlEncode(const std::optional<std::string>& str) {
    if (!str) return std::nullopt;
    return WebText::HtmlEncode(*str);
}

std::optional<std::string> CsTools::HtmlDecode(const std::optional<std::string>& str) {
    if (!str) return std::nullopt;
    return WebText::HtmlDecode(*str);
}

void CsTools::TestForceCrash(int crashCategory) {
    vessa::Debug::Log("TestForceCrash:" + std::to_string(crashCategory));
    std::fflush(nullptr);
    switch (crashCategory) {
        case 0:
            std::raise(SIGSEGV);
            std::abort();  // the signal was ignored
        case 1:
            std::fputs("Fatal error: TestForceCrash\n", stderr);
            std::abort();
        case 2:
            std::abort();
        case 3:
            std::fputs("pure virtual method called\n", stderr);
            std::terminate();
        default:
            break;
    }
}

}  // namespace Game::Vek
