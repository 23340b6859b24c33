#include "script_api/text/ScriptRegex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

#include "script_api/base/ScriptError.h"
#include "script_api/base/Utf16.h"

namespace Game::Vek {

namespace {

icu::UnicodeString ToIcu(const std::u16string& text) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()));
}

std::string ToUtf8(const icu::UnicodeString& text, int32_t start, int32_t length) {
    return Utf16::ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text.getBuffer()) + start,
                                             static_cast<std::size_t>(length)));
}

std::unique_ptr<icu::RegexPattern> Compile(std::string_view pattern) {
    UParseError where{};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(ToIcu(Utf16::FromUtf8(pattern)), 0, where, status));
    if (U_FAILURE(status) || !compiled) {
        throw ScriptError("parsing \"" + Utf16::Sanitize(pattern) + "\" - " + u_errorName(status) +
                          " at offset " + std::to_string(where.offset));
    }
    return compiled;
}

// One pass over the matches of a pattern in a text, shared by the operations below.
class Scan {
public:
    Scan(std::string_view input, std::string_view pattern)
        : pattern_(Compile(pattern)), text_(ToIcu(Utf16::FromUtf8(input))) {
        UErrorCode status = U_ZERO_ERROR;
        matcher_.reset(pattern_->matcher(text_, status));
        if (U_FAILURE(status)) throw ScriptError(std::string("regular expression: ") + u_errorName(status));
    }

    bool Next() {
        UErrorCode status = U_ZERO_ERROR;
        const bool found = matcher_->find(status);
        if (U_FAILURE(status)) throw ScriptError(std::string("regular expression: ") + u_errorName(status));
        return found;
    }
    int32_t Start(int32_t group = 0) const {
        UErrorCode status = U_ZERO_ERROR;
        return matcher_->start(group, status);
    }
    int32_t End(int32_t group = 0) const {
        UErrorCode status = U_ZERO_ERROR;
        return matcher_->end(group, status);
    }
    int32_t GroupCount() const { return matcher_->groupCount(); }
    const icu::UnicodeString& Text() const { return text_; }
    const icu::RegexPattern& Pattern() const { return *pattern_; }

    std::string Slice(int32_t start, int32_t end) const { return ToUtf8(text_, start, end - start); }

private:
    std::unique_ptr<icu::RegexPattern> pattern_;
    icu::UnicodeString text_;  // the matcher refers to it: declared before the matcher
    std::unique_ptr<icu::RegexMatcher> matcher_;
};

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Appends the substitution for one match, reading the replacement text as described in the header.
void AppendReplacement(const Scan& scan, const std::u16string& replacement, std::u16string& out) {
    const icu::UnicodeString& text = scan.Text();
    auto appendGroup = [&](int32_t group) {
        const int32_t start = scan.Start(group);
        if (start < 0) return;  // the group did not take part
        out.append(reinterpret_cast<const char16_t*>(text.getBuffer()) + start,
                   static_cast<std::size_t>(scan.End(group) - start));
    };
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        const char16_t c = replacement[i];
        if (c != u'$' || i + 1 == replacement.size()) {
            out += c;
            continue;
        }
        const char16_t next = replacement[i + 1];
        if (next == u'$') {
            out += u'$';
            ++i;
        } else if (next == u'&') {
            appendGroup(0);
            ++i;
        } else if (IsDigit(next)) {
            std::size_t end = i + 1;
            std::int64_t number = 0;
            while (end < replacement.size() && IsDigit(replacement[end])) {
                if (number < 100000) number = number * 10 + (replacement[end] - u'0');
                ++end;
            }
            if (number <= scan.GroupCount()) {
                appendGroup(static_cast<int32_t>(number));
            } else {
                out.append(replacement, i, end - i);
            }
            i = end - 1;
        } else if (next == u'{') {
            const std::size_t close = replacement.find(u'}', i + 2);
            if (close == std::u16string::npos) {
                out += c;
                continue;
            }
            const std::u16string name = replacement.substr(i + 2, close - i - 2);
            int32_t group = -1;
            if (!name.empty() && std::all_of(name.begin(), name.end(), IsDigit) && name.size() < 6) {
                group = std::stoi(Utf16::ToUtf8(name));
                if (group > scan.GroupCount()) group = -1;
            } else if (!name.empty()) {
                UErrorCode status = U_ZERO_ERROR;
                group = scan.Pattern().groupNumberFromName(ToIcu(name), status);
                if (U_FAILURE(status)) group = -1;
            }
            if (group >= 0) {
                appendGroup(group);
            } else {
                out.append(replacement, i, close - i + 1);
            }
            i = close;
        } else {
            out += c;
        }
    }
}

}  // namespace

bool ScriptRegex::IsMatch(std::string_view input, std::string_view pattern) {
    Scan scan(input, pattern);
    return scan.Next();
}

std::vector<ScriptRegex::Match> ScriptRegex::Matches(std::string_view input, std::string_view pattern) {
    Scan scan(input, pattern);
    std::vector<Match> matches;
    while (scan.Next()) {
        Match match;
        match.index = scan.Start();
        match.length = scan.End() - match.index;
        match.value = scan.Slice(scan.Start(), scan.End());
        for (int32_t g = 1; g <= scan.GroupCount(); ++g) {
            if (scan.Start(g) < 0) {
                match.groups.emplace_back();
            } else {
                match.groups.emplace_back(scan.Slice(scan.Start(g), scan.End(g)));
            }
        }
        matches.push_back(std::move(match));
    }
    return matches;
}

std::vector<std::string> ScriptRegex::Split(std::string_view input, std::string_view pattern) {
    Scan scan(input, pattern);
    std::vector<std::string> pieces;
    int32_t previous = 0;
    while (scan.Next()) {
        pieces.push_back(scan.Slice(previous, scan.Start()));
        for (int32_t g = 1; g <= scan.GroupCount(); ++g) {
            if (scan.Start(g) >= 0) pieces.push_back(scan.Slice(scan.Start(g), scan.End(g)));
        }
        previous = scan.End();
    }
    pieces.push_back(scan.Slice(previous, scan.Text().length()));
    return pieces;
}

std::string ScriptRegex::Replace(std::string_view input, std::string_view pattern,
                                 std::string_view replacement) {
    Scan scan(input, pattern);
    const std::u16string replace = Utf16::FromUtf8(replacement);
    const auto* text = reinterpret_cast<const char16_t*>(scan.Text().getBuffer());
    std::u16string out;
    int32_t previous = 0;
    while (scan.Next()) {
        out.append(text + previous, static_cast<std::size_t>(scan.Start() - previous));
        AppendReplacement(scan, replace, out);
        previous = scan.End();
    }
    out.append(text + previous, static_cast<std::size_t>(scan.Text().length() - previous));
    return Utf16::ToUtf8(out);
}

int ScriptRegex::GroupNumber(std::string_view pattern, std::string_view name) {
    auto compiled = Compile(pattern);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t number = compiled->groupNumberFromName(ToIcu(Utf16::FromUtf8(name)), status);
    return U_FAILURE(status) ? -1 : number;
}

}  // namespace Game::Vek
