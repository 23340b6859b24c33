// CsTools text helpers: byte lengths, MD5 texts, substrings, escape decoding, JSON member access and
// the two vector helpers.
#include <gtest/gtest.h>

#include "script_api/base/ScriptError.h"
#include "script_api/cstools/CsTools.h"

namespace Game::Vek {
namespace {

using Json = CsTools::Json;

// Guards against counting UTF-16 units (or raw invalid bytes) where UTF-8 bytes are wanted.
TEST(CsToolsTextTest, StrLengthCountsUtf8Bytes) {
    EXPECT_EQ(CsTools::GetStrLength(""), 0);
    EXPECT_EQ(CsTools::GetStrLength("abc"), 3);
    EXPECT_EQ(CsTools::GetStrLength("\xE4\xB8\xAD\xE6\x96\x87"), 6);
    EXPECT_EQ(CsTools::GetStrLength("\xF0\x9F\x8E\xAE"), 4);
    EXPECT_EQ(CsTools::GetStrLength("\xFF"), 3);  // one U+FFFD
}

// Guards against upper-case digits or a digest of something other than the UTF-8 bytes.
TEST(CsToolsTextTest, Md5Texts) {
    EXPECT_EQ(CsTools::GetMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(CsTools::GetMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    const std::vector<std::uint8_t> abc{'a', 'b', 'c'};
    EXPECT_EQ(CsTools::GetBytesMD5(abc), "900150983cd24fb0d6963f7d28e17f72");
}

// Guards against reading the second number as an end index, and against null/empty not giving null.
TEST(CsToolsTextTest, SubString) {
    EXPECT_EQ(CsTools::GetSubString(std::string("abcdef"), 2, 3), "cde");
    EXPECT_EQ(CsTools::GetSubString(std::string(""), 0, 0), std::nullopt);
    EXPECT_EQ(CsTools::GetSubString(std::nullopt, 0, 0), std::nullopt);
    EXPECT_THROW(CsTools::GetSubString(std::string("abc"), 2, 5), ScriptError);
}

struct UnescapeCase {
    const char* input;
    std::string output;
};

// Guards against escapes decoded wrongly or malformed ones passing silently.
TEST(CsToolsTextTest, UnicodeToStringTable) {
    const UnescapeCase cases[] = {
        {"\\u4e2d\\u6587", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"\\ud83c\\udfae", "\xF0\x9F\x8E\xAE"},  // a pair written as two escapes
        {"a\\tb\\nc", "a\tb\nc"},
        {"\\x41\\101\\0", std::string("AA\0", 3)},
        {"\\cA\\e", "\x01\x1B"},
        {"\\q\\\\\\.", "q\\."},
        {"plain", "plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(CsTools::UnicodeToString(c.input), c.output) << c.input;
    for (const char* bad : {"\\u12", "\\u12G4", "\\x4", "\\", "abc\\", "\\c1"})
        EXPECT_THROW(CsTools::UnicodeToString(bad), ScriptError) << bad;
}

// Guards against the JSON member helpers throwing, and against the wrong text forms.
TEST(CsToolsTextTest, JsonMemberTable) {
    const Json jd = Json::parse(R"({"s":"text","i":-12,"u":18446744073709551615,"f":1.5,"g":1e20,)"
                                R"("t":true,"n":null,"o":{"a":1},"a":[1]})");
    struct Case {
        const char* key;
        const char* expected;
    } cases[] = {{"s", "text"},      {"i", "-12"},         {"u", "18446744073709551615"},
                 {"f", "1.5"},       {"g", "1e+20"},       {"t", "True"},
                 {"n", "dflt"},      {"o", "JSON object"}, {"a", "JSON array"},
                 {"missing", "dflt"}};
    for (const auto& c : cases) EXPECT_EQ(CsTools::GetJsonData(&jd, c.key, "dflt"), c.expected) << c.key;
    EXPECT_EQ(CsTools::GetJsonData(&jd, "missing"), "0");
    EXPECT_EQ(CsTools::GetJsonData(nullptr, "s"), "0");
    const Json array = Json::parse("[1,2]");
    EXPECT_EQ(CsTools::GetJsonData(&array, "0", "d"), "d");
    EXPECT_TRUE(CsTools::IsJsonProperyExist(&jd, "n"));
    EXPECT_FALSE(CsTools::IsJsonProperyExist(&jd, "missing"));
    EXPECT_FALSE(CsTools::IsJsonProperyExist(nullptr, "s"));
    EXPECT_FALSE(CsTools::IsJsonProperyExist(&array, "0"));
}

// Guards against the map losing the object's member order or accepting non-objects and nulls.
TEST(CsToolsTextTest, JsonToStrDicKeepsOrder) {
    const auto map = CsTools::JsonToStrDic(R"({"zeta":1,"alpha":"x","mid":false})");
    const std::vector<std::pair<std::string, std::string>> expected{
        {"zeta", "1"}, {"alpha", "x"}, {"mid", "False"}};
    EXPECT_EQ(map, expected);
    for (const char* bad : {"[1,2]", "\"text\"", "{", "", R"({"a":null})"})
        EXPECT_THROW(CsTools::JsonToStrDic(bad), ScriptError) << bad;
}

// Guards against swapped operands or a missing normalisation in the line helpers.
TEST(CsToolsTextTest, LineHelpers) {
    const vessa::Vector2 dir = CsTools::GetLineHeader({1, 1}, {4, 5});
    EXPECT_FLOAT_EQ(dir.x, 0.6f);
    EXPECT_FLOAT_EQ(dir.y, 0.8f);
    const vessa::Vector2 p = CsTools::GetPositionToLine({1, 1}, {4, 5}, 2.5f);
    EXPECT_FLOAT_EQ(p.x, 2.5f);
    EXPECT_FLOAT_EQ(p.y, 3.0f);
}

}  // namespace
}  // namespace Game::Vek
