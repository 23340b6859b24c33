// The helpers as scripts see them, through a real VM: module paths, overloads by argument type,
// plain-integer time stamps, boxed 64-bit results, byte arrays, JSON tables, and bad arguments
// arriving as script errors.
#include <gtest/gtest.h>

#include <memory>

#include "HelperTestSupport.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Logger.h"
#include "engine/player/Player.h"
#include "engine/serialize/FieldRegistry.h"
#include "lua/Binding.h"
#include "script_api/cstools/CsTools.h"
#include "script_api/cstools/CsToolsRegistration.h"
#include "script_api/files/FilesRegistration.h"
#include "script_api/numbers/NumbersRegistration.h"
#include "script_api/text/CsEncode.h"
#include "script_api/text/TextRegistration.h"
#include "script_api/time/ServerTimeTools.h"
#include "script_api/time/TimeRegistration.h"

namespace Game::Vek {
namespace {

// An engine type with serialized fields of its own, below Behaviour (which has "m_Enabled").
class FieldsProbe : public vessa::Behaviour {
    VESSA_OBJECT(FieldsProbe, vessa::Behaviour)
public:
    float speed = 0;
    int count = 0;
};

class ScriptBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        lua::FileHook::Install(nullptr);
        player_ = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
        state_ = std::make_unique<lua::State>();
        state_->Start();
        lua::Registry reg(*state_);
        RegisterScriptApiText(reg);
        RegisterScriptApiTime(reg);
        RegisterScriptApiNumbers(reg);
        RegisterScriptApiFiles(reg);
        RegisterScriptApiCsTools(reg);
    }
    void TearDown() override {
        state_.reset();
        player_.reset();
        lua::FileHook::Install(nullptr);
    }
    lua::Value Eval(const std::string& expr) {
        auto results = state_->DoString("return " + expr, "@helpers.lua");
        return results.empty() ? lua::Value() : results.front();
    }
    // The message of a chunk that must fail; empty when it did not.
    std::string ErrorOf(const std::string& code) {
        try {
            state_->DoString(code, "@helpers.lua");
        } catch (const lua::Exception& e) {
            return e.message();
        }
        return {};
    }

    std::unique_ptr<vessa::Player> player_;
    std::unique_ptr<lua::State> state_;
};

struct ExprCase {
    const char* expr;
    const char* result;  // tostring of the value
};

// Guards against wrong module paths, overloads picked by convertibility instead of Lua type, and
// values crossing in the wrong form (a boxed stamp where scripts compare numbers, a copy where a
// byte array must be shared).
TEST_F(ScriptBindingTest, ExpressionsTable) {
    const ExprCase cases[] = {
        {"Game.Vek.StringHelper.Length('a\\u{1F3AE}')", "3"},
        {"Game.Vek.StringHelper.IndexOf('abcabc', 'c', 3)", "5"},
        {"Game.Vek.StringHelper.IndexOf('abcabc', 99)", "2"},  // a code unit number
        {"Game.Vek.StringHelper.Replace('a-b', '-', '+')", "a+b"},
        {"Game.Vek.StringHelper.Split('a,b;c', ',;')[3]", "c"},
        {"Game.Vek.StringHelper.Split('a--b', {'--'})[2]", "b"},
        {"Game.Vek.StringHelper.Trim('xxaxx', 'x')", "a"},
        {"Game.Vek.StringHelper.fullSpace", "12288"},
        {"Game.Vek.StringHelper.RegexReplace('a=1', '(?<k>\\\\w)=(?<v>\\\\d)', '${v}${k}')", "1a"},
        {"Game.Vek.CsTools.GetSubString('abcdef', 2, 3)", "cde"},
        {"Game.Vek.CsTools.GetSubString('', 0, 0)", "nil"},
        {"Game.Vek.CsTools.GetTimeStr(3725, 'mm-ss')", "62:05"},
        {"Game.Vek.CsTools.GetTimeStr(Game.Vek.CsTools.GetTime('1709629622'), 'hh-mm-ss')", "09:07:02"},
        {"Game.Vek.CsTools.GetTime('1709629622').Year", "2024"},
        {"math.type(Game.Vek.CsTools.NowTime())", "integer"},
        {"Game.Vek.CsTools.GetJsonData({a = 1, s = 'x', b = false, t = {1}}, 's')", "x"},
        {"Game.Vek.CsTools.GetJsonData({a = 1}, 'a')", "1"},
        {"Game.Vek.CsTools.GetJsonData({b = false}, 'b')", "False"},
        {"Game.Vek.CsTools.GetJsonData({}, 'missing')", "0"},
        {"Game.Vek.CsTools.GetJsonData('not a table', 'a', 'd')", "d"},
        {"Game.Vek.CsTools.IsJsonProperyExist({a = 1}, 'a')", "true"},
        {"Game.Vek.CsTools.JsonToStrDic('{\"k\":2.5}').k", "2.5"},
        {"Game.Vek.CsTools.UrlEncode('a b/')", "a+b%2F"},
        {"Game.Vek.CsTools.HtmlDecode('&eacute;')", "\xC3\xA9"},
        {"Game.Vek.CsTools.GetMD5('abc')", "900150983cd24fb0d6963f7d28e17f72"},
        {"Game.Vek.CsTools.CloneBytes(Game.Vek.CsTools.NewBytes(0))", "nil"},
        {"Game.Vek.CsTools.NewBytes(3).Length", "3"},
        {"Game.Vek.CsTools.BytesToString(Game.Vek.CsTools.ZlibDecode(Game.Vek.CsTools.ZlibEncode('zz')))",
         "zz"},
        {"Game.Vek.CsEncode.New(936):GetBytes('\xE4\xB8\xAD\xE6\x96\x87').Length", "4"},
        {"Game.Vek.CsEncode.Unicode:GetByteCount('ab')", "4"},
        {"Game.Vek.CsEncode.UTF8:GetString('abcd', 1, 2)", "bc"},
        {"Game.Vek.CryptTools.XorString(Game.Vek.CryptTools.XorString('abc', 'k'), 'k')", "abc"},
        {"Game.Vek.CryptTools.XorString(Game.Vek.CsTools.StringToBytes('abc'), 'k'):ToLuaString()",
         "\x0a\x09\x08"},
        {"Game.Vek.CryptTools.AesCBCDecode_Base64(Game.Vek.CryptTools.AesCBCEncode_Base64('hi', "
         "'k32-0123456789abcdefghijklmnopqr', 'iv16-0123456789a'), 'k32-0123456789abcdefghijklmnopqr', "
         "'iv16-0123456789a')",
         "hi"},
        {"tostring(Game.Vek.Int64Helper.GetUInt64Add2(0, -1))", "18446744073709551615"},
        {"Game.Vek.Int64Helper.GetInt64Div(7, 2)", "3.5"},
        {"Game.Vek.Int64Helper.GetInt64Div01Value4(0, 5, 0, 0)", "1.0"},
        {"Game.Vek.TimeTools.DateDisDays('2024-03-05', '2024-03-01')", "4"},
        {"Game.Vek.TimeTools.localZeroDate.Year", "1970"},
        {"Game.Vek.FileTools.isFileExists('/no/such/file')", "false"},
        {"Game.Vek.FileTools.Instance == Game.Vek.FileTools.Instance", "true"},
    };
    for (const auto& c : cases) {
        std::string text;
        try {
            text = state_->DoString(std::string("return tostring(") + c.expr + ")", "@helpers.lua")
                       .front()
                       .AsString();
        } catch (const lua::Exception& e) {
            text = std::string("error: ") + e.message();
        }
        EXPECT_EQ(text, c.result) << c.expr;
    }
}

// Guards against C++ failures escaping as crashes instead of script errors with the helper's text.
TEST_F(ScriptBindingTest, BadArgumentsRaiseScriptErrors) {
    EXPECT_NE(ErrorOf("Game.Vek.CsTools.Base64Decode('@@')").find("not a valid Base-64"), std::string::npos);
    EXPECT_NE(ErrorOf("Game.Vek.CsTools.GetSubString('abc', 2, 5)").find("within the string"),
              std::string::npos);
    EXPECT_NE(ErrorOf("Game.Vek.Int64Helper.GetInt64Div(1, 0)").find("divide by zero"), std::string::npos);
    EXPECT_NE(ErrorOf("Game.Vek.CsEncode.New(12345)").find("12345"), std::string::npos);
    EXPECT_NE(ErrorOf("Game.Vek.FileTools.ReadAllFileBytes('/no/such/file')").find("Could not find file"),
              std::string::npos);
    EXPECT_NE(ErrorOf("Game.Vek.StringHelper.RegexMatch('a', '(')").find("parsing"), std::string::npos);
    // The error names the script position of the call.
    EXPECT_NE(ErrorOf("Game.Vek.CsTools.GetTime('1.5')").find("helpers.lua:1:"), std::string::npos);
}

// Guards against the script-writable statics not reaching the C++ side (and back).
TEST_F(ScriptBindingTest, StaticsAreReadWrite) {
    state_->DoString(
        "local S = Game.Vek.ServerTimeTools\n"
        "S.SetServerOpenTime(1709603200, 28800)\n"
        "S.createRoleTime = 42\n"
        "Game.Vek.CsTools.startTime = Game.Vek.CsTools.GetTime('86400')\n");
    EXPECT_EQ(ServerTimeTools::createRoleTime, 42);
    EXPECT_EQ(Eval("Game.Vek.ServerTimeTools.GetServerDayStartTime(1)").AsNumber(), 1709568000.0);
    EXPECT_EQ(Eval("Game.Vek.ServerTimeTools.serverOpenDate.Hour").AsInteger(), 9);
    EXPECT_EQ(CsTools::startTime, DateTime::FromParts(1970, 1, 2));
    EXPECT_EQ(Eval("Game.Vek.CsTools.GetTime(1).Day").AsInteger(), 2);
    CsTools::startTime = DateTime::UnixEpoch();
    ServerTimeTools::Reset();
    state_->DoString("Game.Vek.CsEncode.Default = Game.Vek.CsEncode.Unicode");
    EXPECT_EQ(CsEncode::Default, CsEncode::Unicode);
    CsEncode::Default = std::make_shared<CsEncode>(TextEncoding::Utf8(false));
}

// Guards against a byte array given as the copy target being copied instead of written in place.
TEST_F(ScriptBindingTest, CopyBytesToBufferWritesTheScriptsArray) {
    EXPECT_EQ(Eval("(function() local b = Game.Vek.CsTools.NewBytes(4)\n"
                   "Game.Vek.CsTools.CopyBytesToBuffer('xyz', 1, b, 0, 2)\n"
                   "return b:ToLuaString() end)()")
                  .AsString(),
              std::string("yz\0\0", 4));
}

// Guards the match accessors' producer: Regex.Matches gives a list the accessors read (index from 0,
// positions in UTF-16 units, past the end null, negative an error), and a bad pattern is a script error.
TEST_F(ScriptBindingTest, MatchAccessorsReadRegexMatches) {
    state_->DoString(
        "local T, R = Game.Vek.CsTools, System.Text.RegularExpressions.Regex\n"
        "local m = R.Matches('\\u{1F3AE}x12y345', '\\\\d+')\n"
        "local second = T.GetMatchCollectionMatch(m, 1)\n"
        "local past = T.GetMatchCollectionMatch(m, 2)\n"
        "got = {m.Count, T.GetMatchIndex(second), T.GetMatchLength(second), T.GetMatchValue(second),\n"
        "       second.Index, second.Value, T.GetMatchValue(T.GetMatchCollectionMatch(m, 0)),\n"
        "       past == nil, T.GetMatchIndex(past), T.GetMatchLength(past), T.GetMatchValue(past) == nil,\n"
        "       R.Matches('abc', '\\\\d').Count}\n");
    EXPECT_EQ(Eval("table.concat(got, ',', 1, 7)").AsString(), "2,6,3,345,6,345,12");
    EXPECT_EQ(
        Eval("tostring(got[8]) .. ',' .. got[9] .. ',' .. got[10] .. ',' .. tostring(got[11])").AsString(),
        "true,-1,-1,true");
    EXPECT_EQ(Eval("got[12]").AsInteger(), 0);
    EXPECT_NE(ErrorOf("Game.Vek.CsTools.GetMatchCollectionMatch("
                      "System.Text.RegularExpressions.Regex.Matches('a', 'a'), -1)")
                  .find("Must be non-negative"),
              std::string::npos);
    EXPECT_NE(ErrorOf("System.Text.RegularExpressions.Regex.Matches('a', '(')").find("parsing"),
              std::string::npos);
}

// Guards GetPropertyInfoArray: the engine field registry's fields of a type and its bases, reached by
// class table or by name, and every bad type answered by the error line and nil, never a raise.
TEST_F(ScriptBindingTest, PropertyInfoArrayListsRegisteredFields) {
    vessa::TypeRegistry::Register<FieldsProbe>();
    vessa::FieldRegistry::Register<FieldsProbe>("m_Speed", &FieldsProbe::speed);
    vessa::FieldRegistry::Register<FieldsProbe>("m_Count", &FieldsProbe::count);
    {
        lua::Registry reg(*state_);
        reg.Class<FieldsProbe>("Probe.FieldsProbe");
    }
    state_->DoString(
        "function describe(t)\n"
        "  local fields = Game.Vek.CsTools.GetPropertyInfoArray(t)\n"
        "  if fields == nil then return 'nil' end\n"
        "  local out = {}\n"
        "  for i, f in ipairs(fields) do out[i] = f.DeclaringType .. '.' .. f.Name end\n"
        "  return table.concat(out, ' ')\n"
        "end\n");
    const std::string all = "FieldsProbe.m_Count FieldsProbe.m_Speed Behaviour.m_Enabled";
    EXPECT_EQ(Eval("describe(Probe.FieldsProbe)").AsString(), all);
    EXPECT_EQ(Eval("describe('FieldsProbe')").AsString(), all);
    EXPECT_EQ(Eval("describe('Probe.FieldsProbe')").AsString(), all);
    EXPECT_EQ(Eval("describe('Behaviour')").AsString(), "Behaviour.m_Enabled");

    std::vector<std::string> errors;
    const int id = vessa::Logger::AddMainThreadCallback(
        [&](const std::string& text, const std::string&, vessa::LogType type) {
            if (type == vessa::LogType::Error) errors.push_back(text);
        });
    for (const char* bad : {"nil", "'NoSuchType'", "Game.Vek.CsTools", "42"})
        EXPECT_EQ(Eval(std::string("describe(") + bad + ")").AsString(), "nil") << bad;
    vessa::Logger::RemoveCallback(id);
    ASSERT_EQ(errors.size(), 4u);
    for (const std::string& line : errors)
        EXPECT_EQ(line.rfind("Tools.GetPropertyInfoArray error: ", 0), 0u) << line;
    EXPECT_EQ(errors[0], "Tools.GetPropertyInfoArray error: Value cannot be null. (Parameter 'type')");
    EXPECT_NE(errors[1].find("NoSuchType"), std::string::npos);
}

// Guards against the file helpers' script forms dropping encodings or listings.
TEST_F(ScriptBindingTest, FileHelpersFromScripts) {
    Testing::ScratchDir dir;
    state_->SetGlobal("dir", dir.path().string());
    state_->DoString(
        "local F = Game.Vek.FileTools\n"
        "F.saveFile(dir .. '\\\\sub/a.bin', 'bytes')\n"
        "F.WriteFileTextsWithEncode(dir .. '/t.txt', 'A', Game.Vek.CsEncode.Unicode)\n"
        "lock = F.LockFile(dir .. '/lock')\n");
    EXPECT_EQ(Testing::ReadText(dir / "sub/a.bin"), "bytes");
    EXPECT_EQ(Testing::ReadText(dir / "t.txt"), std::string("\xFF\xFE"
                                                            "A\0",
                                                            4));
    EXPECT_EQ(Eval("Game.Vek.FileTools.ReadAllFileTexts(dir .. '/t.txt')").AsString(), "A");
    EXPECT_EQ(Eval("#Game.Vek.FileTools.getDirectorieFiles(dir, '*.txt')").AsInteger(), 1);
    EXPECT_EQ(Eval("Game.Vek.FileTools.getDirectories(dir .. '/missing', nil)").type(),
              lua::Value::Type::Nil);
    EXPECT_TRUE(Eval("Game.Vek.FileTools.IsFileLock(dir .. '/lock')").AsBool());
    state_->DoString("Game.Vek.FileTools.UnlockFile(lock)");
    EXPECT_FALSE(Eval("Game.Vek.FileTools.IsFileLock(dir .. '/lock')").AsBool());
}

}  // namespace
}  // namespace Game::Vek
