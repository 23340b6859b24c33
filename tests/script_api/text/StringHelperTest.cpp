// StringHelper and the UTF-16 conversions under it: positions and lengths in UTF-16 code units,
// surrogate pairs counting two, invalid UTF-8 turning into U+FFFD.
#include <gtest/gtest.h>

#include "script_api/base/ScriptError.h"
#include "script_api/base/Utf16.h"
#include "script_api/text/StringHelper.h"

namespace Game::Vek {
namespace {

const std::string kGamepad = "\xF0\x9F\x8E\xAE";  // U+1F3AE, a surrogate pair in UTF-16
const std::string kFffd = "\xEF\xBF\xBD";

struct LengthCase {
    const char* name;
    std::string text;
    int units;
    std::string sanitized;
};

// Guards against counting bytes or code points instead of UTF-16 units, and against invalid input
// being dropped or counted differently by Length and the converter.
TEST(Utf16Test, LengthsTable) {
    const LengthCase cases[] = {
        {"empty", "", 0, ""},
        {"ascii", "abc", 3, "abc"},
        {"cjk", "\xE4\xB8\xAD\xE6\x96\x87", 2, "\xE4\xB8\xAD\xE6\x96\x87"},
        {"pair", kGamepad, 2, kGamepad},
        {"mixed", "a" + kGamepad + "b", 4, "a" + kGamepad + "b"},
        {"stray byte", "\xFF", 1, kFffd},
        {"cut 3-byte", "a\xE4\xB8", 2, "a" + kFffd},
        {"cut 4-byte", "\xF0\x9F\x8E", 1, kFffd},
        {"overlong", "\xC0\x80", 2, kFffd + kFffd},
        {"encoded surrogate", "\xED\xA0\x80", 3, kFffd + kFffd + kFffd},
        {"embedded nul", std::string("a\0b", 3), 3, std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringHelper::Length(c.text), c.units) << c.name;
        EXPECT_EQ(Utf16::FromUtf8(c.text).size(), static_cast<std::size_t>(c.units)) << c.name;
        EXPECT_EQ(Utf16::Sanitize(c.text), c.sanitized) << c.name;
    }
}

// Guards against a lone surrogate leaking into UTF-8 output (invalid UTF-8 for every reader after us).
TEST(Utf16Test, LoneSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ(Utf16::ToUtf8(u"a\xD83C"
                            u"b"),
              "a" + kFffd + "b");
    EXPECT_EQ(Utf16::ToUtf8(u"\xDFAE"), kFffd);
}

// Guards against byte-based indexing in the per-character operations.
TEST(StringHelperTest, CodeUnitAccess) {
    EXPECT_EQ(StringHelper::CharInString("ab", 1), 'b');
    EXPECT_EQ(StringHelper::CharInString("ab", 2), 0);
    EXPECT_EQ(StringHelper::CharInString("a" + kGamepad, 1), 0xD83C);
    EXPECT_EQ(StringHelper::CharInString("a" + kGamepad, 2), 0xDFAE);
    EXPECT_THROW(StringHelper::CharInString("ab", -1), ScriptError);
    EXPECT_EQ(StringHelper::ToCharArray("a" + kGamepad), (std::vector<std::uint16_t>{0x61, 0xD83C, 0xDFAE}));
    EXPECT_EQ(StringHelper::noBrekingSpace, u'\u00A0');
    EXPECT_EQ(StringHelper::halfSpace, u' ');
    EXPECT_EQ(StringHelper::fullSpace, u'\u3000');
}

// Guards against trimming only ASCII spaces, or trimming the given characters from the wrong end.
TEST(StringHelperTest, TrimTable) {
    EXPECT_EQ(StringHelper::Trim("  a b \t\n"), "a b");
    EXPECT_EQ(StringHelper::Trim("\xE3\x80\x80x\xC2\xA0"), "x");  // ideographic and no-break spaces
    EXPECT_EQ(StringHelper::TrimStart("  a  "), "a  ");
    EXPECT_EQ(StringHelper::TrimEnd("  a  "), "  a");
    EXPECT_EQ(StringHelper::Trim("xyaxy", std::string("yx")), "a");
    EXPECT_EQ(StringHelper::TrimStart("xxa x", std::string("x")), "a x");
    EXPECT_EQ(StringHelper::TrimEnd("xxa x", std::string("x")), "xxa ");
    EXPECT_EQ(StringHelper::Trim("  ", std::string("")), "");  // empty set: white space
}

// Guards against dropped empty pieces and against the wrong separator winning.
TEST(StringHelperTest, SplitTable) {
    using V = std::vector<std::string>;
    EXPECT_EQ(StringHelper::Split("a,b;;c", ",;"), (V{"a", "b", "", "c"}));
    EXPECT_EQ(StringHelper::Split(",", ","), (V{"", ""}));
    EXPECT_EQ(StringHelper::Split("a b", ""), (V{"a", "b"}));
    EXPECT_EQ(StringHelper::Split("one--two---three", V{"--"}), (V{"one", "two", "-three"}));
    EXPECT_EQ(StringHelper::Split("one--two---three", V{"---", "--"}), (V{"one", "two", "three"}));
    EXPECT_EQ(StringHelper::Split("a" + kGamepad + "b", V{kGamepad}), (V{"a", "b"}));
}

// Guards against byte offsets in the editing operations and against unchecked ranges.
TEST(StringHelperTest, EditingTable) {
    EXPECT_EQ(StringHelper::Insert("a" + kGamepad + "b", 3, "X"), "a" + kGamepad + "Xb");
    // Inserting between the halves of a pair leaves two lone halves: each becomes U+FFFD.
    EXPECT_EQ(StringHelper::Insert("a" + kGamepad + "b", 2, "X"), "a" + kFffd + "X" + kFffd + "b");
    EXPECT_THROW(StringHelper::Insert("ab", 3, "X"), ScriptError);
    EXPECT_EQ(StringHelper::Remove("abcdef", 2), "ab");
    EXPECT_EQ(StringHelper::Remove("abcdef", 2, 3), "abf");
    EXPECT_THROW(StringHelper::Remove("abc", 4), ScriptError);
    EXPECT_THROW(StringHelper::Remove("abc", 1, 3), ScriptError);
    EXPECT_EQ(StringHelper::Replace("a.b.c", ".", "::"), "a::b::c");
    EXPECT_EQ(StringHelper::Replace("aaa", "aa", "b"), "ba");
    EXPECT_THROW(StringHelper::Replace("abc", "", "x"), ScriptError);
    EXPECT_EQ(StringHelper::Replace("a-b-c", u'-', u'+'), "a+b+c");
    EXPECT_EQ(StringHelper::SubString("a" + kGamepad + "bc", 3), "bc");
    EXPECT_EQ(StringHelper::SubString("abcdef", 2, 3), "cde");
    EXPECT_EQ(StringHelper::SubString("abc", 3), "");
    EXPECT_THROW(StringHelper::SubString("abc", 4), ScriptError);
    EXPECT_THROW(StringHelper::SubString("abc", 2, 2), ScriptError);
    EXPECT_THROW(StringHelper::SubString("abc", -1, 1), ScriptError);
}

// Guards against searches that report byte positions or ignore their start position.
TEST(StringHelperTest, SearchTable) {
    EXPECT_EQ(StringHelper::IndexOf("abcabc", "c"), 2);
    EXPECT_EQ(StringHelper::IndexOf("abcabc", "c", 3), 5);
    EXPECT_EQ(StringHelper::IndexOf("a" + kGamepad + "c", "c"), 3);
    EXPECT_EQ(StringHelper::IndexOf("abc", "x"), -1);
    EXPECT_EQ(StringHelper::IndexOf("abc", "", 2), 2);
    EXPECT_EQ(StringHelper::IndexOf("abc", u'b'), 1);
    EXPECT_THROW(StringHelper::IndexOf("abc", "a", 4), ScriptError);
    EXPECT_EQ(StringHelper::LastIndexOf("abcabc", "bc"), 4);
    EXPECT_EQ(StringHelper::LastIndexOf("abcabc", "bc", 3), 1);
    EXPECT_EQ(StringHelper::LastIndexOf("abcabc", "bc", 4), 4);
    EXPECT_EQ(StringHelper::LastIndexOf("abcabc", u'a', 2), 0);
    EXPECT_EQ(StringHelper::LastIndexOf("abc", "x"), -1);
    EXPECT_THROW(StringHelper::LastIndexOf("abc", "a", -1), ScriptError);
    EXPECT_TRUE(StringHelper::StartsWith(kGamepad + "x", kGamepad));
    EXPECT_FALSE(StringHelper::StartsWith("ab", "abc"));
    EXPECT_TRUE(StringHelper::EndsWith("abc", "bc"));
    EXPECT_FALSE(StringHelper::EndsWith("abc", "ab"));
}

}  // namespace
}  // namespace Game::Vek
