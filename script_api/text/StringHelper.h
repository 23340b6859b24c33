// StringHelper: string operations for the scripts with positions and lengths in UTF-16 code units,
// as the scripts count them (a character beyond U+FFFF counts two). Texts are UTF-8 on the C++ side
// and converted at each call; a result that cuts a surrogate pair carries U+FFFD for the lone half.
// Searches and comparisons are ordinal (code unit by code unit); -1 means not found. Positions and
// lengths outside the text throw ScriptError, as do empty search texts where they make no sense.
// The regular-expression forms follow ScriptRegex. Thread-safe; no state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Game::Vek {

class StringHelper {
public:
    static constexpr char16_t noBrekingSpace = u'\u00A0';
    static constexpr char16_t halfSpace = u' ';
    static constexpr char16_t fullSpace = u'\u3000';

    static int Length(std::string_view str);
    // The code unit at index, 0 at or past the end; a negative index throws.
    static int CharInString(std::string_view str, int index);
    static std::vector<std::uint16_t> ToCharArray(std::string_view str);

    // White space (Unicode White_Space), or the code units of `characters` when given and not empty.
    static std::string Trim(std::string_view str,
                            const std::optional<std::string>& characters = std::nullopt);
    static std::string TrimStart(std::string_view str,
                                 const std::optional<std::string>& characters = std::nullopt);
    static std::string TrimEnd(std::string_view str,
                               const std::optional<std::string>& characters = std::nullopt);

    // Splits at every code unit of `separatorChars` (white space when empty); empty pieces included.
    static std::vector<std::string> Split(std::string_view str, std::string_view separatorChars);
    // Splits at every separator text, the first listed winning where several match; empty
    // separators are ignored (white space when none is left).
    static std::vector<std::string> Split(std::string_view str, const std::vector<std::string>& separators);

    static std::string Insert(std::string_view str, int index, std::string_view addStr);
    static std::string Remove(std::string_view str, int index);
    static std::string Remove(std::string_view str, int index, int len);
    // Every occurrence; an empty `oldValue` throws.
    static std::string Replace(std::string_view str, std::string_view oldValue, std::string_view newValue);
    static std::string Replace(std::string_view str, char16_t oldChar, char16_t newChar);

    // First occurrence at or after start.
    static int IndexOf(std::string_view str, std::string_view pattern, int start = 0);
    static int IndexOf(std::string_view str, char16_t pattern, int start = 0);
    // Last occurrence beginning at or before start (none: the whole text).
    static int LastIndexOf(std::string_view str, std::string_view pattern,
                           std::optional<int> start = std::nullopt);
    static int LastIndexOf(std::string_view str, char16_t pattern, std::optional<int> start = std::nullopt);
    static bool StartsWith(std::string_view str, std::string_view pattern);
    static bool EndsWith(std::string_view str, std::string_view pattern);
    static std::string SubString(std::string_view str, int start);
    static std::string SubString(std::string_view str, int start, int len);

    static std::vector<std::string> RegexSplit(std::string_view str, std::string_view pattern);
    static std::string RegexReplace(std::string_view str, std::string_view pattern, std::string_view replace);
    static bool RegexMatch(std::string_view str, std::string_view pattern);

    // The checked substring shared with CsTools.GetSubString.
    static std::u16string Slice(const std::u16string& text, int start, int len);
};

}  // namespace Game::Vek
