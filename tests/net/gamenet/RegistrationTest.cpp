// RegisterNet's surface for the pool, the codec, the packet buffer and the transport: the script
// names, ByteArrayHelper.write choosing its form by the Lua type, byte arrays shared with C++, the
// wire settings as static fields of TcpLuaSocket, and script functions as client handlers.
#include "tests/net/gamenet/GameNetFixture.h"

#include "net/bytes/ByteMemoryCache.h"
#include "net/bytes/WireSettings.h"

namespace {

using gamenet_test::GameNetFixture;

std::string ErrorOf(lua::State& s, const std::string& chunk) {
    try {
        s.DoString(chunk, "@registration.lua");
    } catch (const lua::Exception& e) {
        return e.message();
    }
    return "";
}

// Guards the form ByteArrayHelper.write picks for each Lua type, and the error for the others.
TEST_F(GameNetFixture, ByteArrayHelperWriteByLuaType) {
    struct Row {
        const char* value;
        const char* bytes;  // the array's first 8 bytes afterwards, as ByteToString shows them
    } rows[] = {
        {"true", "01 00 00 00 00 00 00 00 "},
        {"false", "00 00 00 00 00 00 00 00 "},
        {"258", "00 00 01 02 00 00 00 00 "},
        {"-1", "FF FF FF FF 00 00 00 00 "},
        {"2.9", "00 00 00 02 00 00 00 00 "},
        {"int64.new(-2)", "FF FF FF FF FF FF FF FE "},
        {"uint64.new('0x0102030405060708')", "01 02 03 04 05 06 07 08 "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        Run(std::string("a = ByteArray.New(8) ByteArrayHelper.write(a, ") + r.value + ")");
        EXPECT_EQ(Eval("ByteArrayHelper.ByteToString(a)").AsString(), r.bytes);
    }
    for (const char* bad : {"'7'", "nil", "{}"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(ErrorOf(*state, std::string("ByteArrayHelper.write(ByteArray.New(8), ") + bad + ")")
                      .find("invalid arguments to method: ByteArrayHelper.write"),
                  std::string::npos);
    }
    EXPECT_NE(ErrorOf(*state, "ByteArrayHelper.write(ByteArray.New(2), 1)"), "") << "out of the array";
    EXPECT_TRUE(
        True("ByteArrayHelper.toShort('\\255\\254', 0) == -2 and ByteArrayHelper.toUShort('\\255\\254', 0) "
             "== 65534"));
    EXPECT_TRUE(True(
        "ByteArrayHelper.toInt('\\128\\0\\0\\0', 0) == -2147483648 and ByteArrayHelper.toBool('\\2', 0)"));
    EXPECT_TRUE(
        True("tostring(ByteArrayHelper.toULong(string.rep('\\255', 8), 0)) == '18446744073709551615'"));
}

// Guards ByteBuffer from scripts: both New forms, writers and readers, nil texts, and byte arrays
// that are the buffer's own arrays rather than copies.
TEST_F(GameNetFixture, ByteBufferFromScripts) {
    Run("local B = Game.Vek.ByteBuffer\n"
        "w = B.New(300, 0)\n"
        "w:WriteUShort(513) w:WriteInt(-1) w:WriteString(nil) w:WriteString('\\195\\169') "
        "w:WriteBytes('xy')\n"
        "w:WriteLong(int64.new(-2)) w:WriteULong(uint64.new('18446744073709551615')) w:WriteBuffBytes('zz', "
        "1, 1)\n"
        "stream = w:GetStreamBytes()\n"
        "r = B.New(7, 3, 'abc')\n");
    EXPECT_TRUE(True("w.BufferType == 2 and w.intCmd == 300 and w.intWriteIndex == 33 and #stream == 4096"));
    EXPECT_TRUE(
        True("stream[1] == 2 and stream[2] == 1 and stream[3] == 255 and stream[7] == 0 and stream[8] == 0"));
    EXPECT_TRUE(True("r.BufferType == 1 and r.intReadDataSize == 3 and r:ReadByte() == 97"));
    EXPECT_TRUE(True("r:CanReadShort() and r:ReadShort() == 25187 and r.isReadEnd"));
    EXPECT_TRUE(True("r:ReadInt() == 0")) << "a read past the end gives 0";
    EXPECT_TRUE(True("Game.Vek.ByteBuffer.New(1, 2, '\\0\\2'):ReadBytes():AsString() == ''"));
    // Texts reach scripts straight from the packet when valid, repaired when not; 64-bit reads are boxes.
    Run("t = Game.Vek.ByteBuffer.New(8, 32, '\\0\\3abc\\0\\3\\195\\255z\\0\\2\\195\\169\\0\\0' .. "
        "'\\255\\255\\255\\255\\255\\255\\255\\254\\0\\0\\0\\0\\0\\0\\0\\1')");
    EXPECT_TRUE(True("t:ReadString() == 'abc' and t:ReadString() == '\\239\\191\\189\\239\\191\\189z'"));
    EXPECT_TRUE(True("t:ReadString() == '\\195\\169' and t:ReadString() == '' and t.intReadIndex == 16"));
    EXPECT_TRUE(
        True("(function() local v = t:ReadLong() return type(v) == 'userdata' and v == int64.new(-2) "
             "end)()"));
    EXPECT_TRUE(True("(function() local v = t:ReadLong() return tostring(v) == '1' and t.isReadEnd end)()"));
    Run("stream[1] = 9");
    EXPECT_TRUE(True("w:GetStreamBytes()[1] == 9")) << "the same array, not a copy";
    Run("w:Release()");
    EXPECT_TRUE(True("w.BufferType == 0 and w:GetStreamBytes() == nil"));
    EXPECT_TRUE(True("Game.Vek.ByteMemoryCache.size1k == 1024 and Game.Vek.ByteMemoryCache.max1k == 4096"));
    EXPECT_TRUE(
        True("#Game.Vek.ByteMemoryCache.GetBytes(1025) == 2048 and Game.Vek.ByteMemoryCache.useCache"));
}

// Guards the transport's script surface: wire settings as TcpLuaSocket statics (read-only
// _converIPv6), the state enumerations and codes, named clients, and script functions as handlers.
TEST_F(GameNetFixture, TransportFromScripts) {
    EXPECT_TRUE(
        True("Game.Vek.TcpLuaSocket.intRecvHeadLen == 7 and Game.Vek.TcpLuaSocket.intThreadSleepTime == 2"));
    Run("Game.Vek.TcpLuaSocket.maxReceivePerFrame = 3");
    EXPECT_EQ(Game::Vek::WireSettings::maxReceivePerFrame.load(), 3);
    EXPECT_NE(ErrorOf(*state, "Game.Vek.TcpLuaSocket._converIPv6 = false"), "");
    Run("Game.Vek.TcpLuaSocket.SetConverIPv6(false)");
    EXPECT_TRUE(True("Game.Vek.TcpLuaSocket._converIPv6 == false"));
    EXPECT_TRUE(True(
        "Game.Vek.TcpLuaSocket.ConnectState.Connnecting == 1 and Game.Vek.TcpLuaSocket.DisType.Failed == 2"));
    EXPECT_TRUE(True("Game.Vek.Protocal.Exception == 102 and Game.Vek.Protocal.Disconnect == 103"));
    EXPECT_TRUE(
        True("select(1, Game.Vek.IPv6SupportMidleware.getIPType('host', '80')) == 'host'"
             " and select(2, Game.Vek.IPv6SupportMidleware.getIPType('host', '80')) == 2"));
    Run("c = Game.Vek.TcpSocketClient.New('mine')\n"
        "t = Game.Vek.TcpThreadSocketClient.New()\n"
        "events = {}\n"
        "c.onMessage = function(cmd, buffer) end\n"
        "c.onStateHandler = function(code, msg) events[#events + 1] = code .. ' ' .. msg end\n"
        "c:DoDisconnect('bye')");
    EXPECT_TRUE(True(
        "c.strSocketName == 'mine' and c.connectState == 5 and c.bConnected == false and c.socketId >= 1"));
    EXPECT_TRUE(True("events[1] == '103 bye'"));
    EXPECT_TRUE(True(
        "t.bValid == false and t.intConnectState == 0 and tostring(t):find('TcpThreadSocketClient') ~= nil"));
    Run("t:Close() t = nil c = nil collectgarbage()");
    Game::Vek::ByteMemoryCache::set_useLock(false);
}

}  // namespace
