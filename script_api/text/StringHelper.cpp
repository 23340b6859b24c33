#include "script_api/text/StringHelper.h"

#include <algorithm>

#include "script_api/base/ScriptError.h"
#include "script_api/base/Utf16.h"
#include "script_api/text/ScriptRegex.h"

namespace Game::Vek {

namespace {

using U16 = std::u16string;

[[noreturn]] void OutOfRange(const char* what) {
    throw ScriptError(std::string(what));
}

void CheckIndex(const U16& text, int index, const char* what) {
    if (index < 0 || static_cast<std::size_t>(index) > text.size()) OutOfRange(what);
}

enum class Ends { Both, Start, End };

std::string TrimWith(std::string_view str, const std::optional<std::string>& characters, Ends ends) {
    const U16 text = Utf16::FromUtf8(str);
    const U16 set = characters ? Utf16::FromUtf8(*characters) : U16();
    auto trimmed = [&](char16_t c) {
        return set.empty() ? Utf16::IsWhiteSpace(c) : set.find(c) != U16::npos;
    };
    std::size_t begin = 0, end = text.size();
    if (ends != Ends::End)
        while (begin < end && trimmed(text[begin])) ++begin;
    if (ends != Ends::Start)
        while (end > begin && trimmed(text[end - 1])) --end;
    return Utf16::ToUtf8(std::u16string_view(text).substr(begin, end - begin));
}

std::vector<std::string> SplitAt(const U16& text, const std::vector<U16>& separators) {
    std::vector<std::string> pieces;
    std::size_t pieceStart = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t matched = 0;
        if (separators.empty()) {
            matched = Utf16::IsWhiteSpace(text[i]) ? 1 : 0;
        } else {
            for (const U16& separator : separators) {
                if (text.compare(i, separator.size(), separator) == 0) {
                    matched = separator.size();
                    break;
                }
            }
        }
        if (matched == 0) {
            ++i;
            continue;
        }
        pieces.push_back(Utf16::ToUtf8(std::u16string_view(text).substr(pieceStart, i - pieceStart)));
        i += matched;
        pieceStart = i;
    }
    pieces.push_back(Utf16::ToUtf8(std::u16string_view(text).substr(pieceStart)));
    return pieces;
}

int Find(const U16& text, const U16& pattern, int start) {
    CheckIndex(text, start,
               "Index was out of range. Must be non-negative and less than the size of the collection.");
    const std::size_t at = text.find(pattern, static_cast<std::size_t>(start));
    return at == U16::npos ? -1 : static_cast<int>(at);
}

int FindLast(const U16& text, const U16& pattern, std::optional<int> start) {
    std::size_t from = text.size();
    if (start) {
        if (*start < 0 || static_cast<std::size_t>(*start) > text.size())
            OutOfRange(
                "Index was out of range. Must be non-negative and less than the size of the collection.");
        from = static_cast<std::size_t>(*start);
    }
    const std::size_t at = text.rfind(pattern, from);
    return at == U16::npos ? -1 : static_cast<int>(at);
}

}  // namespace

U16 StringHelper::Slice(const U16& text, int start, int len) {
    if (start < 0 || len < 0 || static_cast<std::size_t>(start) > text.size() ||
        static_cast<std::size_t>(len) > text.size() - static_cast<std::size_t>(start))
        OutOfRange("Index and length must refer to a location within the string.");
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(len));
}

int StringHelper::Length(std::string_view str) {
    return static_cast<int>(Utf16::Length(str));
}

int StringHelper::CharInString(std::string_view str, int index) {
    if (index < 0) OutOfRange("Index was out of range. Must be non-negative.");
    const U16 text = Utf16::FromUtf8(str);
    return static_cast<std::size_t>(index) < text.size() ? text[static_cast<std::size_t>(index)] : 0;
}

std::vector<std::uint16_t> StringHelper::ToCharArray(std::string_view str) {
    const U16 text = Utf16::FromUtf8(str);
    return std::vector<std::uint16_t>(text.begin(), text.end());
}

std::string StringHelper::Trim(std::string_view str, const std::optional<std::string>& characters) {
    return TrimWith(str, characters, Ends::Both);
}

std::string StringHelper::TrimStart(std::string_view str, const std::optional<std::string>& characters) {
    return TrimWith(str, characters, Ends::Start);
}

std::string StringHelper::TrimEnd(std::string_view str, const std::optional<std::string>& characters) {
    return TrimWith(str, characters, Ends::End);
}

std::vector<std::string> StringHelper::Split(std::string_view str, std::string_view separatorChars) {
    std::vector<U16> separators;
    for (char16_t c : Utf16::FromUtf8(separatorChars)) separators.emplace_back(1, c);
    return SplitAt(Utf16::FromUtf8(str), separators);
}

std::vector<std::string> StringHelper::Split(std::string_view str,
                                             const std::vector<std::string>& separators) {
    std::vector<U16> texts;
    for (const std::string& s : separators)
        if (!s.empty()) texts.push_back(Utf16::FromUtf8(s));
    return SplitAt(Utf16::FromUtf8(str), texts);
}

std::string StringHelper::Insert(std::string_view str, int index, std::string_view addStr) {
    U16 text = Utf16::FromUtf8(str);
    CheckIndex(
        text, index,
        "Index was out of range. Must be non-negative and less than or equal to the size of the string.");
    text.insert(static_cast<std::size_t>(index), Utf16::FromUtf8(addStr));
    return Utf16::ToUtf8(text);
}

std::string StringHelper::Remove(std::string_view str, int index) {
    U16 text = Utf16::FromUtf8(str);
    if (index < 0 || static_cast<std::size_t>(index) > text.size())
        OutOfRange("startIndex must be less than length of string.");
    text.erase(static_cast<std::size_t>(index));
    return Utf16::ToUtf8(text);
}

std::string StringHelper::Remove(std::string_view str, int index, int len) {
    U16 text = Utf16::FromUtf8(str);
    Slice(text, index, len);  // range check
    text.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(len));
    return Utf16::ToUtf8(text);
}

std::string StringHelper::Replace(std::string_view str, std::string_view oldValue,
                                  std::string_view newValue) {
    const U16 text = Utf16::FromUtf8(str), from = Utf16::FromUtf8(oldValue), to = Utf16::FromUtf8(newValue);
    if (from.empty()) throw ScriptError("String cannot be of zero length. (Parameter 'oldValue')");
    U16 out;
    std::size_t pos = 0;
    for (std::size_t at; (at = text.find(from, pos)) != U16::npos; pos = at + from.size()) {
        out.append(text, pos, at - pos);
        out += to;
    }
    out.append(text, pos, U16::npos);
    return Utf16::ToUtf8(out);
}

std::string StringHelper::Replace(std::string_view str, char16_t oldChar, char16_t newChar) {
    U16 text = Utf16::FromUtf8(str);
    std::replace(text.begin(), text.end(), oldChar, newChar);
    return Utf16::ToUtf8(text);
}

int StringHelper::IndexOf(std::string_view str, std::string_view pattern, int start) {
    return Find(Utf16::FromUtf8(str), Utf16::FromUtf8(pattern), start);
}

int StringHelper::IndexOf(std::string_view str, char16_t pattern, int start) {
    return Find(Utf16::FromUtf8(str), U16(1, pattern), start);
}

int StringHelper::LastIndexOf(std::string_view str, std::string_view pattern, std::optional<int> start) {
    return FindLast(Utf16::FromUtf8(str), Utf16::FromUtf8(pattern), start);
}

int StringHelper::LastIndexOf(std::string_view str, char16_t pattern, std::optional<int> start) {
    return FindLast(Utf16::FromUtf8(str), U16(1, pattern), start);
}

bool StringHelper::StartsWith(std::string_view str, std::string_view pattern) {
    const U16 text = Utf16::FromUtf8(str), p = Utf16::FromUtf8(pattern);
    return text.size() >= p.size() && text.compare(0, p.size(), p) == 0;
}

bool StringHelper::EndsWith(std::string_view str, std::string_view pattern) {
    const U16 text = Utf16::FromUtf8(str), p = Utf16::FromUtf8(pattern);
    return text.size() >= p.size() && text.compare(text.size() - p.size(), p.size(), p) == 0;
}

std::string StringHelper::SubString(std::string_view str, int start) {
    const U16 text = Utf16::FromUtf8(str);
    if (start < 0 || static_cast<std::size_t>(start) > text.size())
        OutOfRange("startIndex cannot be larger than length of string.");
    return Utf16::ToUtf8(std::u16string_view(text).substr(static_cast<std::size_t>(start)));
}

std::string StringHelper::SubString(std::string_view str, int start, int len) {
    return Utf16::ToUtf8(Slice(Utf16::FromUtf8(str), start, len));
}

std::vector<std::string> StringHelper::RegexSplit(std::string_view str, std::string_view pattern) {
    return ScriptRegex::Split(str, pattern);
}

std::string StringHelper::RegexReplace(std::string_view str, std::string_view pattern,
                                       std::string_view replace) {
    return ScriptRegex::Replace(str, pattern, replace);
}

bool StringHelper::RegexMatch(std::string_view str, std::string_view pattern) {
    return ScriptRegex::IsMatch(str, pattern);
}

}  // namespace Game::Vek
