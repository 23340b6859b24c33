// Regular expressions of the script helpers: the usual syntax, UTF-16 positions, named groups in
// replacements, captured separators in splits, and the CsTools match accessors.
#include <gtest/gtest.h>

#include "script_api/base/ScriptError.h"
#include "script_api/cstools/CsTools.h"
#include "script_api/text/ScriptRegex.h"
#include "script_api/text/StringHelper.h"

namespace Game::Vek {
namespace {

using V = std::vector<std::string>;
const std::string kGamepad = "\xF0\x9F\x8E\xAE";

struct MatchCase {
    const char* pattern;
    const char* input;
    bool matches;
};

// Guards against an engine or option choice that changes the common syntax the scripts rely on.
TEST(RegexTest, SyntaxTable) {
    const MatchCase cases[] = {
        {"^\\d{3}-\\d{4}$", "555-1234", true},
        {"^\\d{3}-\\d{4}$", "555-12345", false},
        {"cat|dog", "hotdog", true},
        {"[A-Z][a-z]+", "hello World", true},
        {"^[a-z]+$", "abc\ndef", false},  // ^ and $ anchor the whole text
        {"a.c", "a\nc", false},           // "." stops at line breaks
        {"(?i)HELLO", "say hello", true},
        {"\\bword\\b", "a word here", true},
        {"\\bword\\b", "swordfish", false},
        {"(ab){2,}", "xababx", true},
        {"\\p{Han}+", "\xE4\xB8\xAD\xE6\x96\x87", true},
        {"^.$", kGamepad.c_str(), true},  // one character, though two code units
        {"(?<year>\\d{4})-(?<month>\\d\\d)", "on 2024-03", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptRegex::IsMatch(c.input, c.pattern), c.matches) << c.pattern << " / " << c.input;
        EXPECT_EQ(StringHelper::RegexMatch(c.input, c.pattern), c.matches) << c.pattern;
        EXPECT_EQ(CsTools::GetMatchResult(c.pattern, c.input), c.matches) << c.pattern;
    }
}

// Guards against byte or code point positions in matches.
TEST(RegexTest, MatchPositionsAreUtf16Units) {
    const auto matches = ScriptRegex::Matches(kGamepad + "ab" + kGamepad + "ab", "ab");
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].index, 2);
    EXPECT_EQ(matches[1].index, 6);
    EXPECT_EQ(matches[1].length, 2);
    EXPECT_EQ(matches[1].value, "ab");
}

// Guards against named groups being unreachable from replacement texts or numbered wrongly, and
// against "$" forms that are not group references being lost.
TEST(RegexTest, ReplacementTable) {
    const std::string pattern = "(?<key>\\w+)=(?<value>\\d+)";
    struct Case {
        const char* replacement;
        const char* output;
    } cases[] = {
        {"${value}:${key}", "1:a, 22:bb"},
        {"$2:$1", "1:a, 22:bb"},
        {"[$0]", "[a=1], [bb=22]"},
        {"[$&]", "[a=1], [bb=22]"},
        {"$$1", "$1, $1"},
        {"$9", "$9, $9"},
        {"${nope}", "${nope}, ${nope}"},
        {"${2}", "1, 22"},
        {"\\n", "\\n, \\n"},  // a backslash is an ordinary character
        {"cost $", "cost $, cost $"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringHelper::RegexReplace("a=1, bb=22", pattern, c.replacement), c.output)
            << c.replacement;
    EXPECT_EQ(ScriptRegex::GroupNumber(pattern, "value"), 2);
    EXPECT_EQ(ScriptRegex::GroupNumber(pattern, "nope"), -1);
    const auto matches = ScriptRegex::Matches("a=1, bb=22", pattern);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[1].groups, (std::vector<std::optional<std::string>>{"bb", "22"}));
    // Replacement keeps surrogate pairs whole around and inside matches.
    EXPECT_EQ(StringHelper::RegexReplace(kGamepad + "x" + kGamepad, "x", "<$0>"),
              kGamepad + "<x>" + kGamepad);
}

// Guards against captured separators being dropped from splits (or groups that did not take part
// being added as empty pieces).
TEST(RegexTest, SplitTable) {
    EXPECT_EQ(StringHelper::RegexSplit("a,b;c", "[,;]"), (V{"a", "b", "c"}));
    EXPECT_EQ(StringHelper::RegexSplit("a,b;c", "([,;])"), (V{"a", ",", "b", ";", "c"}));
    EXPECT_EQ(StringHelper::RegexSplit("a-b", "(x)?-"), (V{"a", "b"}));
    EXPECT_EQ(StringHelper::RegexSplit("abc", ""), (V{"", "a", "b", "c", ""}));
    EXPECT_EQ(StringHelper::RegexSplit(",a,", ","), (V{"", "a", ""}));
    EXPECT_EQ(CsTools::GetStrSplice("1|2||3", "\\|"), (V{"1", "2", "", "3"}));
}

// Guards against a bad pattern crashing or passing as "no match".
TEST(RegexTest, InvalidPatternsRaise) {
    for (const char* bad : {"(", "[a", "a{2,1}", "(?<n>a)(?<n>b)", "*"}) {
        EXPECT_THROW(ScriptRegex::IsMatch("a", bad), ScriptError) << bad;
        EXPECT_THROW(StringHelper::RegexSplit("a", bad), ScriptError) << bad;
    }
}

// Guards against out-of-range indexes crashing and null matches not giving the documented values.
TEST(RegexTest, MatchAccessors) {
    const CsTools::MatchList matches = ScriptRegex::Matches("x12y345", "\\d+");
    const auto second = CsTools::GetMatchCollectionMatch(matches, 1);
    EXPECT_EQ(CsTools::GetMatchIndex(second), 4);
    EXPECT_EQ(CsTools::GetMatchLength(second), 3);
    EXPECT_EQ(CsTools::GetMatchValue(second), "345");
    const auto none = CsTools::GetMatchCollectionMatch(matches, 2);
    EXPECT_EQ(none, std::nullopt);
    EXPECT_EQ(CsTools::GetMatchIndex(none), -1);
    EXPECT_EQ(CsTools::GetMatchLength(none), -1);
    EXPECT_EQ(CsTools::GetMatchValue(none), std::nullopt);
    EXPECT_THROW(CsTools::GetMatchCollectionMatch(matches, -1), ScriptError);
}

}  // namespace
}  // namespace Game::Vek
