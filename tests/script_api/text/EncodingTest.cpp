// CsEncode and TextEncoding: the seven shared instances, code pages and names through ICU, malformed
// input, preambles, ranges.
#include <gtest/gtest.h>

#include "script_api/base/ScriptError.h"
#include "script_api/text/CsEncode.h"

namespace Game::Vek {
namespace {

using B = std::vector<std::uint8_t>;

const std::string kSample = "A\xC3\xA9\xF0\x9F\x8E\xAE";  // "A", U+00E9, U+1F3AE (a surrogate pair)

struct EncodeCase {
    const char* name;
    std::shared_ptr<CsEncode> encode;
    B bytes;
    B preamble;
};

// Guards against wrong byte orders, a pair encoded as two characters, or a preamble written by
// GetBytes.
TEST(EncodingTest, SharedInstancesTable) {
    const EncodeCase cases[] = {
        {"UTF8", CsEncode::UTF8, {0x41, 0xC3, 0xA9, 0xF0, 0x9F, 0x8E, 0xAE}, {0xEF, 0xBB, 0xBF}},
        {"UTF8NoBOM", CsEncode::UTF8NoBOM, {0x41, 0xC3, 0xA9, 0xF0, 0x9F, 0x8E, 0xAE}, {}},
        {"Default", CsEncode::Default, {0x41, 0xC3, 0xA9, 0xF0, 0x9F, 0x8E, 0xAE}, {}},
        {"ASCII", CsEncode::ASCII, {0x41, '?', '?'}, {}},
        {"Unicode", CsEncode::Unicode, {0x41, 0, 0xE9, 0, 0x3C, 0xD8, 0xAE, 0xDF}, {0xFF, 0xFE}},
        {"BigEndianUnicode",
         CsEncode::BigEndianUnicode,
         {0, 0x41, 0, 0xE9, 0xD8, 0x3C, 0xDF, 0xAE},
         {0xFE, 0xFF}},
        {"UTF32", CsEncode::UTF32, {0x41, 0, 0, 0, 0xE9, 0, 0, 0, 0xAE, 0xF3, 0x01, 0}, {0xFF, 0xFE, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.encode->GetBytes(kSample), c.bytes) << c.name;
        EXPECT_EQ(c.encode->GetByteCount(kSample), static_cast<int>(c.bytes.size())) << c.name;
        EXPECT_EQ(c.encode->GetEncode()->Preamble(), c.preamble) << c.name;
        if (c.encode != CsEncode::ASCII) {
            EXPECT_EQ(c.encode->GetString(c.bytes), kSample) << c.name;
        }
    }
    EXPECT_EQ(CsEncode::ASCII->GetString(B{0x41, 0xC3, 0xA9}), "A??");
}

struct DecodeCase {
    const char* name;
    std::shared_ptr<CsEncode> encode;
    B bytes;
    std::string text;
};

// Guards against malformed input being dropped, crashing, or decoding to something other than
// U+FFFD, and against a leading byte-order mark being eaten.
TEST(EncodingTest, MalformedInputTable) {
    const std::string fffd = "\xEF\xBF\xBD";
    const DecodeCase cases[] = {
        {"utf8 stray", CsEncode::UTF8, {0x41, 0xFF, 0x42}, "A" + fffd + "B"},
        {"utf8 bom kept",
         CsEncode::UTF8,
         {0xEF, 0xBB, 0xBF, 0x41},
         "\xEF\xBB\xBF"
         "A"},
        {"utf16 odd length", CsEncode::Unicode, {0x41, 0x00, 0x42}, "A" + fffd},
        {"utf16 lone high", CsEncode::Unicode, {0x3C, 0xD8, 0x41, 0x00}, fffd + "A"},
        {"utf16 lone low", CsEncode::BigEndianUnicode, {0xDF, 0xAE}, fffd},
        {"utf32 beyond range", CsEncode::UTF32, {0x00, 0x00, 0x11, 0x00}, fffd},
        {"utf32 surrogate", CsEncode::UTF32, {0x00, 0xD8, 0x00, 0x00}, fffd},
        {"utf32 cut", CsEncode::UTF32, {0x41, 0, 0, 0, 0x42}, "A" + fffd},
    };
    for (const auto& c : cases) EXPECT_EQ(c.encode->GetString(c.bytes), c.text) << c.name;
}

// Guards against code pages mapped to the wrong converter (ICU reads "cp1200" as big-endian UTF-16),
// and against unknown ones passing silently.
TEST(EncodingTest, CodePagesAndNames) {
    const std::string zhongwen = "\xE4\xB8\xAD\xE6\x96\x87";
    EXPECT_EQ(CsEncode(936).GetBytes(zhongwen), (B{0xD6, 0xD0, 0xCE, 0xC4}));
    EXPECT_EQ(CsEncode("gb2312").GetBytes(zhongwen), (B{0xD6, 0xD0, 0xCE, 0xC4}));
    EXPECT_EQ(CsEncode(936).GetString(B{0xD6, 0xD0, 0xCE, 0xC4}), zhongwen);
    EXPECT_EQ(CsEncode(54936).GetBytes("\xF0\x9F\x8E\xAE"), (B{0x94, 0x39, 0xC1, 0x32}));
    EXPECT_EQ(CsEncode(1252).GetBytes("\xC3\xA9\xE2\x82\xAC"), (B{0xE9, 0x80}));
    EXPECT_EQ(CsEncode(1252).GetBytes(zhongwen), (B{'?', '?'}));
    EXPECT_EQ(CsEncode(1200).GetBytes("A"), (B{0x41, 0x00}));
    EXPECT_EQ(CsEncode(1201).GetBytes("A"), (B{0x00, 0x41}));
    EXPECT_EQ(CsEncode(65001).GetBytes("\xC3\xA9"), (B{0xC3, 0xA9}));
    EXPECT_EQ(CsEncode("UTF-16").GetBytes("A"), (B{0x41, 0x00}));
    EXPECT_EQ(CsEncode("Shift_JIS").GetBytes("\xE3\x81\x82"), (B{0x82, 0xA0}));
    EXPECT_EQ(CsEncode().GetBytes("\xC3\xA9"), (B{0xC3, 0xA9}));
    EXPECT_THROW(CsEncode(12345), ScriptError);
    EXPECT_THROW(CsEncode(-1), ScriptError);
    EXPECT_THROW(CsEncode("no-such-encoding"), ScriptError);
    EXPECT_THROW(CsEncode(""), ScriptError);
}

// Guards against unchecked ranges and a null encoding crashing instead of giving none.
TEST(EncodingTest, RangesConvertAndNullEncoding) {
    const B bytes{0x41, 0x42, 0x43, 0x44};
    EXPECT_EQ(CsEncode::UTF8->GetString(bytes, 1, 2), "BC");
    EXPECT_EQ(CsEncode::UTF8->GetString(bytes, 4, 0), "");
    EXPECT_THROW(CsEncode::UTF8->GetString(bytes, 3, 2), ScriptError);
    EXPECT_THROW(CsEncode::UTF8->GetString(bytes, -1, 1), ScriptError);
    EXPECT_EQ(CsEncode::Convert(*CsEncode::UTF8, *CsEncode::Unicode, B{0xC3, 0xA9}), (B{0xE9, 0x00}));
    EXPECT_EQ(CsEncode::Convert(*CsEncode::Unicode, *CsEncode::UTF8, B{0x41, 0, 0x42, 0, 0x43, 0}, 2, 4),
              (B{'B', 'C'}));
    CsEncode none(std::shared_ptr<const TextEncoding>{});
    EXPECT_EQ(none.GetBytes("a"), std::nullopt);
    EXPECT_EQ(none.GetString(bytes), std::nullopt);
    EXPECT_EQ(none.GetByteCount("a"), 0);
    EXPECT_THROW(CsEncode::Convert(none, *CsEncode::UTF8, bytes), ScriptError);
}

// Guards against a script's replacement of a shared instance not being seen by later readers.
TEST(EncodingTest, SharedInstancesAreReplaceable) {
    auto saved = CsEncode::Default;
    CsEncode::Default = std::make_shared<CsEncode>(TextEncoding::Utf16(false));
    EXPECT_EQ(CsEncode::Default->GetBytes("A"), (B{0x41, 0x00}));
    CsEncode::Default = saved;
    EXPECT_EQ(CsEncode::Default->GetBytes("A"), (B{0x41}));
}

}  // namespace
}  // namespace Game::Vek
