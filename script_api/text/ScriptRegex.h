// ScriptRegex: the regular expressions of the script helpers, on ICU's engine over UTF-16, so match
// positions and lengths count UTF-16 code units. The pattern syntax is the common Perl-like one
// (classes, groups, named groups "(?<name>...)", quantifiers, anchors, alternation, escapes); "."
// does not match a line break and "^"/"$" anchor at the ends of the whole text, as usual.
// Replacement texts refer to groups as $0, $1 ... (all digits are read; a number with no group stays
// as written), ${name} or ${number}, $& for the whole match and $$ for a dollar sign; a backslash is
// an ordinary character there. Split puts the text of every group that took part in a match between
// the pieces around it. A pattern that does not compile throws ScriptError. Thread-safe. Scripts reach
// the matches through System.Text.RegularExpressions.Regex.Matches (docs/script-host.md).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Game::Vek {

class ScriptRegex {
public:
    struct Match {
        int index = 0;   // UTF-16 code units from the start of the text
        int length = 0;  // UTF-16 code units
        std::string value;
        // Groups 1..n in pattern order: their text, or none when the group did not take part.
        std::vector<std::optional<std::string>> groups;
    };
    // The matches of one search as scripts hold them (System.Text.RegularExpressions.MatchCollection):
    // what the match accessors of CsTools take.
    struct MatchCollection {
        std::vector<Match> matches;
        int Count() const { return static_cast<int>(matches.size()); }
    };

    static bool IsMatch(std::string_view input, std::string_view pattern);
    static std::vector<Match> Matches(std::string_view input, std::string_view pattern);
    static std::vector<std::string> Split(std::string_view input, std::string_view pattern);
    static std::string Replace(std::string_view input, std::string_view pattern,
                               std::string_view replacement);
    // The number of a named group of the pattern, -1 when it has none of that name.
    static int GroupNumber(std::string_view pattern, std::string_view name);
};

}  // namespace Game::Vek
