// URL form encoding and HTML entity encoding, in both directions.
#include <gtest/gtest.h>

#include "script_api/cstools/CsTools.h"
#include "script_api/text/WebText.h"

namespace Game::Vek {
namespace {

struct Pair {
    const char* plain;
    const char* encoded;
};

// Guards against the wrong safe set, lower-case hex digits, "%20" for spaces, or characters encoded
// per UTF-16 unit instead of per UTF-8 byte.
TEST(WebTextTest, UrlEncodeTable) {
    const Pair cases[] = {
        {"abcXYZ019", "abcXYZ019"},
        {"a b", "a+b"},
        {"a/b?c=d&e", "a%2Fb%3Fc%3Dd%26e"},
        {"!()*-._", "!()*-._"},
        {"~'+%", "%7E%27%2B%25"},
        {"\xE4\xB8\xAD", "%E4%B8%AD"},
        {"\xF0\x9F\x8E\xAE", "%F0%9F%8E%AE"},
        {"\xFF", "%EF%BF%BD"},  // invalid UTF-8 is U+FFFD first
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WebText::UrlEncode(c.plain), c.encoded) << c.plain;
    EXPECT_EQ(CsTools::UrlEncode(std::nullopt), std::nullopt);
    EXPECT_EQ(CsTools::UrlEncode(std::string("a b/")), "a+b%2F");
}

// Guards against incomplete escapes being eaten or decoded as garbage, and lower-case hex refused.
TEST(WebTextTest, UrlDecodeTable) {
    const Pair cases[] = {
        {"a b", "a+b"},          {"a/b", "a%2fb"}, {"\xE4\xB8\xAD", "%E4%B8%AD"},
        {"100%", "100%"},        {"%4", "%4"},     {"%zz", "%zz"},
        {"%A", "%%41"},           // the first "%" has no hex pair after it; the second one has
        {"\xEF\xBF\xBD", "%FF"},  // a stray byte decodes to U+FFFD
    };
    for (const auto& c : cases) EXPECT_EQ(WebText::UrlDecode(c.encoded), c.plain) << c.encoded;
    EXPECT_EQ(CsTools::UrlDecode(std::nullopt), std::nullopt);
}

// Guards against a missing entity, the wrong apostrophe form, or characters beyond U+FFFF being
// written as two surrogate entities.
TEST(WebTextTest, HtmlEncodeTable) {
    const Pair cases[] = {
        {"<a href=\"x\">Tom & Jerry's</a>", "&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&#39;s&lt;/a&gt;"},
        {"\xC2\xA0\xC3\xA9\xC3\xBF", "&#160;&#233;&#255;"},
        {"\xC4\x80\xE4\xB8\xAD", "\xC4\x80\xE4\xB8\xAD"},  // U+0100 and CJK stay
        {"\xF0\x9F\x8E\xAE", "&#127918;"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(WebText::HtmlEncode(c.plain), c.encoded) << c.plain;
    EXPECT_EQ(CsTools::HtmlEncode(std::nullopt), std::nullopt);
}

// Guards against named or numeric entities not being decoded, and against invalid ones changing.
TEST(WebTextTest, HtmlDecodeTable) {
    const Pair cases[] = {
        {"<b>&", "&lt;b&gt;&amp;"},
        {"\xC3\xA9\xC3\x89", "&eacute;&Eacute;"},
        {"\xE2\x99\xA5\xE2\x82\xAC", "&hearts;&euro;"},
        {"AB", "&#65;&#x42;"},
        {"\xF0\x9F\x8E\xAE", "&#127918;"},
        {"\xC2\xA0", "&nbsp;"},
        {"&nosuch;", "&nosuch;"},
        {"&amp", "&amp"},
        {"&#xD800;", "&#xD800;"},
        {"&#1114112;", "&#1114112;"},
        {"&#;", "&#;"},
        {"a & b", "a & b"},
        {"&<", "&&lt;"},
    };
    for (const auto& c : cases) EXPECT_EQ(WebText::HtmlDecode(c.encoded), c.plain) << c.encoded;
    EXPECT_EQ(CsTools::HtmlDecode(std::nullopt), std::nullopt);
}

// Guards against encode and decode disagreeing on any character of the mixed text.
TEST(WebTextTest, RoundTrips) {
    const std::string text = "x=1&y=<\"\xC3\xA9\xF0\x9F\x8E\xAE\" 'z'/";
    EXPECT_EQ(WebText::UrlDecode(WebText::UrlEncode(text)), text);
    EXPECT_EQ(WebText::HtmlDecode(WebText::HtmlEncode(text)), text);
}

}  // namespace
}  // namespace Game::Vek
