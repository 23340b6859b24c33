// The manager's connection against the loopback game server: connect, CheckConnect before and
// after, a second ConnectGame over the live connection, and Disconnect; for both client kinds.
#include "tests/net/gamenet/GameNetFixture.h"

#include "tests/net/fixture/GameServerFixture.h"

namespace {

using gamenet_test::GameNetFixture;
using vessa::test::GameServerFixture;

class Connection : public GameNetFixture, public ::testing::WithParamInterface<bool> {};

// Guards CheckConnect (false while no connect has completed, true once one has, false after
// Disconnect), the connected callback, and that ConnectGame over a live connection first reports
// 103 with its text, then connects anew.
TEST_P(Connection, ConnectReplaceDisconnect) {
    GameServerFixture server, refused;
    ASSERT_TRUE(server.ok() && refused.ok());
    refused.StopListening();
    Run(std::string("GNW.useThread = ") + (GetParam() ? "true" : "false") +
        "\n"
        "events = {} connected = 0\n"
        "GNW.onLuaTcpStateHandler = function(code, msg) events[#events + 1] = code .. ' ' .. msg end\n"
        "function connect(port) GNW:ConnectGame('127.0.0.1', port, function() connected = connected + 1 end) "
        "end\n");
    EXPECT_FALSE(net().CheckConnect()) << "no client";
    Run("connect(" + std::to_string(refused.port()) + ")");
    ASSERT_TRUE(Pump([&] { return True("#events == 1"); }));
    EXPECT_TRUE(True("events[1]:sub(1, 4) == '102 ' and connected == 0"));
    EXPECT_FALSE(net().CheckConnect()) << "the connect never completed";

    Run("connect(" + std::to_string(server.port()) + ")");
    EXPECT_TRUE(True("events[2] == '103 Socket connecting, disconnect to build a new socket'"));
    auto first = server.Accept();
    ASSERT_TRUE(first);
    ASSERT_TRUE(Pump([&] { return True("connected == 1"); }));
    EXPECT_TRUE(net().CheckConnect());
    EXPECT_TRUE(True("GNW:CheckConnect() and GNW.gameSocket.strSocketName == 'game'"));
    EXPECT_TRUE(True(GetParam() ? "GNW.gameSocket.bValid ~= nil" : "GNW.gameSocket.bValid == nil"));

    Run("connect(" + std::to_string(server.port()) + ")");
    EXPECT_TRUE(True("events[3] == '103 Socket connecting, disconnect to build a new socket'"));
    auto second = server.Accept();
    ASSERT_TRUE(second);
    ASSERT_TRUE(Pump([&] { return True("connected == 2"); }));
    EXPECT_TRUE(first->WaitPeerClosed());

    Run("GNW:Disconnect('bye')");
    EXPECT_TRUE(True("events[4] == '103 bye' and #events == 4"));
    EXPECT_FALSE(net().CheckConnect());
    EXPECT_TRUE(True("GNW.gameSocket == nil"));
    EXPECT_TRUE(second->WaitPeerClosed());
}

// A bad frame after good ones: the script receives every good packet, in order, then 103; a script
// that tears down on 103 receives no packet after it.
TEST_P(Connection, PacketsBeforeABadFrameThen103) {
    GameServerFixture server;
    ASSERT_TRUE(server.ok());
    Run(std::string("GNW.useThread = ") + (GetParam() ? "true" : "false") +
        "\n"
        "seq = {} connected = false\n"
        "GNW.onLuaMessage = function(list) for i = 1, #list do seq[#seq + 1] = 'p' .. list[i].cmd end end\n"
        "GNW.onLuaTcpStateHandler = function(code, msg)\n"
        "  seq[#seq + 1] = 'e' .. code\n"
        "  GNW:Disconnect('teardown')\n"
        "end\n"
        "GNW:ConnectGame('127.0.0.1', " +
        std::to_string(server.port()) + ", function() connected = true end)\n");
    auto conn = server.Accept();
    ASSERT_TRUE(conn);
    ASSERT_TRUE(Pump([&] { return True("connected"); }));
    std::vector<uint8_t> bytes;
    for (uint32_t cmd : {51u, 52u, 53u}) {
        auto f = vessa::test::ServerFrame(cmd, {1, 2});
        bytes.insert(bytes.end(), f.begin(), f.end());
    }
    auto bad = vessa::test::ServerHeader(2, 5, 0);
    bytes.insert(bytes.end(), bad.begin(), bad.end());
    ASSERT_TRUE(conn->Send(bytes));
    ASSERT_TRUE(Pump([&] { return True("seq[#seq] == 'e103'"); }));
    Pump([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(True("table.concat(seq, ' ') == 'p51 p52 p53 e103'")) << Eval("table.concat(seq, ' ')").AsString();
    EXPECT_TRUE(Logged("bad frame length 2"));
    EXPECT_TRUE(conn->WaitPeerClosed());
}

INSTANTIATE_TEST_SUITE_P(Clients, Connection, ::testing::Bool(), [](const auto& info) {
    return info.param ? std::string("Threaded") : std::string("Polled");
});

}  // namespace
