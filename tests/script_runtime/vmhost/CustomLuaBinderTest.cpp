// The hand-kept registrations, through scripts: the on-screen keyboard and its status values, the
// packet decoder's entry before and after the networking library hands it over, the text encodings,
// big integers and file streams.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/script_runtime/vmhost/VmHostTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using vmhosttest::StartedVm;

class CustomLuaBinderTest : public ::testing::Test {
protected:
    void SetUp() override { vm.Start(); }
    void TearDown() override {
        if (!scratch.empty()) fs::remove_all(scratch);
    }
    std::string Scratch() {
        if (scratch.empty()) {
            scratch = (fs::temp_directory_path() / ("vmhost-streams-" + std::to_string(::getpid()))).string();
            fs::create_directories(scratch);
        }
        return scratch;
    }
    static std::string ReadText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    lua::Value Eval(const std::string& expr) { return vm.Run("return " + expr).front(); }

    vessa::test::LogCapture log;
    StartedVm vm;
    std::string scratch;
};

// Guards the keyboard class and its nested status enumeration, and the cost line of the binder.
TEST_F(CustomLuaBinderTest, KeyboardAndStatus) {
    auto r = vm.Run(R"(
        local K = VessaEngine.TouchScreenKeyboard
        local kb = K.Open("hello", 0, true, false, false, false, "", 3)
        local first, status = kb.text, kb.status
        kb.active = false
        return first, status == K.Status.Visible, kb.status == K.Status.LostFocus, K.Status.Canceled,
               K.isSupported
    )");
    EXPECT_EQ(r[0].AsString(), "hel");
    EXPECT_TRUE(r[1].AsBool());
    EXPECT_TRUE(r[2].AsBool());
    EXPECT_EQ(r[3].AsInteger(), 2);
    EXPECT_TRUE(r[4].AsBool());
    vmhosttest::StartedVm other;  // a new VM logs its registration cost
    other.Start();
    EXPECT_TRUE(log.Has(vessa::LogType::Log, "Register custom lua type cost time: "));
}

// Guards the decoder's hook point: a script error until the decoder is handed over, then the call
// goes straight to it with the script's arguments.
TEST_F(CustomLuaBinderTest, ProtoParserHookPoint) {
    EXPECT_NE(vm.ErrorOf("Game.Vek.LuaProtoDataOptimal.ParserProto(1, nil)").find("not available"),
              std::string::npos);
    CustomLuaBinder::SetProtoParser([](lua_State* L) {
        lua_pushinteger(L, lua_gettop(L) * 100 + luaL_checkinteger(L, 1));
        return 1;
    });
    EXPECT_EQ(Eval("Game.Vek.LuaProtoDataOptimal.ParserProto(7, 'x')").AsInteger(), 207);
}

// Guards the encodings: bytes of each shared encoding, the preamble kept out of GetBytes, ranges,
// code pages and names, and errors for unknown encodings and bad ranges.
TEST_F(CustomLuaBinderTest, Encodings) {
    auto r = vm.Run(R"(
        local E = System.Text.Encoding
        local function hex(b)
            return (b:AsString():gsub(".", function(c) return string.format("%02X", c:byte()) end))
        end
        return hex(E.UTF8:GetBytes("é")), hex(E.UTF8:GetPreamble()), hex(E.Unicode:GetBytes("A")),
               hex(E.BigEndianUnicode:GetBytes("A")), hex(E.UTF32:GetBytes("A")), hex(E.ASCII:GetBytes("é")),
               E.UTF8:GetString("\xC3\xA9"), E.Unicode:GetString("xA\0B\0", 1, 2),
               E.UTF8:GetByteCount("中文"),
               E.GetEncoding(65001):GetString("ok"), E.GetEncoding("utf-16BE"):GetString("\0Z"),
               E.UTF8:GetString("\xFF")
    )");
    ASSERT_EQ(r.size(), 12u);
    EXPECT_EQ(r[0].AsString(), "C3A9");
    EXPECT_EQ(r[1].AsString(), "EFBBBF");
    EXPECT_EQ(r[2].AsString(), "4100");
    EXPECT_EQ(r[3].AsString(), "0041");
    EXPECT_EQ(r[4].AsString(), "41000000");
    EXPECT_EQ(r[5].AsString(), "3F");
    EXPECT_EQ(r[6].AsString(), "é");
    EXPECT_EQ(r[7].AsString(), "A");
    EXPECT_EQ(r[8].AsInteger(), 6);
    EXPECT_EQ(r[9].AsString(), "ok");
    EXPECT_EQ(r[10].AsString(), "Z");
    EXPECT_EQ(r[11].AsString(), "\xEF\xBF\xBD");
    EXPECT_NE(vm.ErrorOf("System.Text.Encoding.GetEncoding('no-such-thing')").find("unknown"),
              std::string::npos);
    EXPECT_NE(vm.ErrorOf("System.Text.Encoding.UTF8:GetString('abc', 2, 5)").find("within"),
              std::string::npos);
}

// Guards big-integer arithmetic past 64 bits, truncating division with the dividend's sign on the
// remainder, mixed operands, comparisons, and the errors.
TEST_F(CustomLuaBinderTest, BigIntegers) {
    auto r = vm.Run(R"(
        local B = System.Numerics.BigInteger
        local big = B.Parse(" 123456789012345678901234567890 ")
        local x = big * 3 + 1
        local q, m = B.New(-7) / 2, B.New(-7) % 2
        return tostring(x), tostring(q), tostring(m), tostring(B.Pow(2, 100)), tostring(B.Pow(-3, 3)),
               big > 5, B.New(5) == B.New(5), B.Compare(1, B.New(2)), tostring(B.New(2.9)), tostring(-big),
               tostring(B.New(int64.new("-9223372036854775808")) - 1), B.New("0").IsZero, B.New(12).Sign,
               tostring(B.Add(B.One, "41")), x:ToString() == tostring(x)
    )");
    ASSERT_EQ(r.size(), 15u);
    EXPECT_EQ(r[0].AsString(), "370370367037037036703703703671");
    EXPECT_EQ(r[1].AsString(), "-3");
    EXPECT_EQ(r[2].AsString(), "-1");
    EXPECT_EQ(r[3].AsString(), "1267650600228229401496703205376");
    EXPECT_EQ(r[4].AsString(), "-27");
    EXPECT_TRUE(r[5].AsBool());
    EXPECT_TRUE(r[6].AsBool());
    EXPECT_EQ(r[7].AsInteger(), -1);
    EXPECT_EQ(r[8].AsString(), "2");
    EXPECT_EQ(r[9].AsString(), "-123456789012345678901234567890");
    EXPECT_EQ(r[10].AsString(), "-9223372036854775809");
    EXPECT_TRUE(r[11].AsBool());
    EXPECT_EQ(r[12].AsInteger(), 1);
    EXPECT_EQ(r[13].AsString(), "42");
    EXPECT_TRUE(r[14].AsBool());
    EXPECT_NE(vm.ErrorOf("return System.Numerics.BigInteger.New(1) / 0").find("division by zero"),
              std::string::npos);
    EXPECT_NE(vm.ErrorOf("return System.Numerics.BigInteger.Parse('12x')").find("not an integer"),
              std::string::npos);
    EXPECT_NE(vm.ErrorOf("return System.Numerics.BigInteger.New(0/0)").find("not finite"), std::string::npos);
    EXPECT_NE(vm.ErrorOf("return System.Numerics.BigInteger.New({})").find("bad argument"),
              std::string::npos);
}

// Guards the zlib stream forms from scripts: CompressStream gives a stream at its end (a read
// without rewinding gives nothing) that inflates back to the source; DecompressStream of bytes that
// are not zlib and any closed source give nil; DecompressStreamToFile writes the file and closes
// the given stream.
TEST_F(CustomLuaBinderTest, ZlibStreamForms) {
    const std::string src = Scratch() + "/plain.txt", out = Scratch() + "/out.txt";
    std::string text;
    for (int i = 0; i < 500; ++i) text += "line " + std::to_string(i) + "\n";
    { std::ofstream(src, std::ios::binary) << text; }
    vm.Run("FS = System.IO.FileStream; SRC = '" + src + "'; OUT = '" + out + "'");
    auto r = vm.Run(R"(
        local function len(s) return tonumber(tostring(s.Length)) end
        local function readAll(s)
            s:Seek(0, 0)
            local buf = ByteArray.New(len(s))
            s:Read(buf, 0, len(s))
            return buf:AsString()
        end
        local f = FS.New(SRC, 3, 1)
        local z = ZlibCompress.CompressStream(f)
        f:Close()
        local atEnd = z:ReadByte() == -1 and tostring(z.Position) == tostring(z.Length)
        local packedLen = len(z)
        z:Seek(0, 0)
        local d = ZlibCompress.DecompressStream(z)
        local again = readAll(d)
        z:Seek(0, 0)
        local ok = ZlibCompress.DecompressStreamToFile(z, OUT)
        local junk = FS.New(SRC, 3, 1)
        local notZlib = ZlibCompress.DecompressStream(junk) == nil
        junk:Close()
        local closedGivesNil = ZlibCompress.CompressStream(junk) == nil
        return atEnd, packedLen, again, ok, z.CanRead, notZlib, closedGivesNil
    )");
    EXPECT_TRUE(r[0].AsBool());
    EXPECT_GT(r[1].AsInteger(), 0);
    EXPECT_LT(r[1].AsInteger(), static_cast<long long>(text.size()) / 4);
    EXPECT_EQ(r[2].AsString(), text);
    EXPECT_TRUE(r[3].AsBool());
    EXPECT_FALSE(r[4].AsBool());  // the stream handed to DecompressStreamToFile is closed
    EXPECT_TRUE(r[5].AsBool());
    EXPECT_TRUE(r[6].AsBool());
    EXPECT_EQ(ReadText(out), text);
}

// Guards the file stream: writes reach the file only when the stream is closed (the old content
// stays until then), reads, seeks and lengths work, the modes keep or cut what was there, and the
// refusals are script errors.
TEST_F(CustomLuaBinderTest, FileStreamsWriteThroughAWorkingCopy) {
    const std::string path = Scratch() + "/save.bin";
    { std::ofstream(path) << "old"; }
    vm.Run("FS = System.IO.FileStream; PATH = '" + path + "'");
    vm.Run(R"(
        S = FS.New(PATH, 2)         -- Create: cut, read and write
        S:Write("hello world", 0, 11)
        S.Position = 6
        S:WriteByte(87)
    )");
    EXPECT_EQ(ReadText(path), "old");  // not yet published
    auto r = vm.Run(R"(
        local len = S.Length
        S:Seek(0, 0)
        local buf = ByteArray.New(5)
        local n = S:Read(buf, 0, 5)
        S:Close()
        return tostring(len), n, buf:AsString(), S.CanRead
    )");
    EXPECT_EQ(r[0].AsString(), "11");
    EXPECT_EQ(r[1].AsInteger(), 5);
    EXPECT_EQ(r[2].AsString(), "hello");
    EXPECT_FALSE(r[3].AsBool());
    EXPECT_EQ(ReadText(path), "hello World");

    vm.Run(R"(
        local a = FS.New(PATH, 6)   -- Append: write only, after the old end
        a:Write("!!", 0, 2)
        a:Close()
        local o = FS.New(PATH, 3, 1) -- Open, read only
        o:Seek(-2, 2)
        TAIL = string.char(o:ReadByte(), o:ReadByte(), o:ReadByte() + 256)
        o:Close()
    )");
    EXPECT_EQ(ReadText(path), "hello World!!");
    EXPECT_EQ(vm.Run("return TAIL")[0].AsString(), "!!\xff");

    EXPECT_NE(vm.ErrorOf("FS.New(PATH, 1)").find("already exists"), std::string::npos);
    EXPECT_NE(vm.ErrorOf("FS.New(PATH .. '.missing', 3)").find("does not exist"), std::string::npos);
    EXPECT_NE(vm.ErrorOf("local a = FS.New(PATH, 6); a:Seek(0, 0)").find("old end"), std::string::npos);
    EXPECT_NE(vm.ErrorOf("local o = FS.New(PATH, 3, 1); o:Write('x', 0, 1)").find("read-only"),
              std::string::npos);
    EXPECT_NE(vm.ErrorOf("local o = FS.New(PATH, 3); o:Write('x', 0, 2)").find("within"), std::string::npos);
    EXPECT_NE(vm.ErrorOf("local o = FS.New(PATH, 3); o:Close(); o:ReadByte()").find("closed"),
              std::string::npos);
    // Once the streams left open are collected, nothing but the file itself is in its folder.
    vm.Run("collectgarbage(); collectgarbage()");
    vm.player->Step(1.0 / 30);
    size_t files = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(Scratch())) ++files;
    EXPECT_EQ(files, 1u);
}

}  // namespace
